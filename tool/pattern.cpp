#include "pattern.h"

#include <stdexcept>
#include <string>

namespace lessons {

namespace {

// A pattern parsed: a set of bytes, an assertion, or parts in a row, one of several parts, or
// one part repeated.
struct Node {
    enum class Type { bytes, start, end, sequence, either, any, some, maybe };
    Type type = Type::sequence;
    std::bitset<256> bytes;
    std::vector<Node> parts;
};

// Deeper than this, a pattern is refused: each group and each repeat is a level of the parse
// (and of the node tree), and no teacher's pattern comes near it.
constexpr int deepest = 100;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Node whole() {
        Node node = either();
        if (at_ < text_.size()) {
            fail("a `)` without its `(`");
        }
        return node;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::invalid_argument(what + " in the pattern " + std::string(text_));
    }

    bool ahead(char c) const { return at_ < text_.size() && text_[at_] == c; }

    void deeper() {
        if (++depth_ > deepest) {
            fail("groups or repeats nested more than " + std::to_string(deepest) + " deep");
        }
    }

    Node either() {
        Node first = sequence();
        if (!ahead('|')) {
            return first;
        }
        Node node{Node::Type::either, {}, {first}};
        while (ahead('|')) {
            ++at_;
            node.parts.push_back(sequence());
        }
        return node;
    }

    Node sequence() {
        Node node;
        while (at_ < text_.size() && !ahead('|') && !ahead(')')) {
            node.parts.push_back(repeated());
        }
        return node;
    }

    Node repeated() {
        const int depth = depth_;
        Node node = atom();
        for (;;) {
            Node::Type type = Node::Type::any;
            if (ahead('*')) {
                type = Node::Type::any;
            } else if (ahead('+')) {
                type = Node::Type::some;
            } else if (ahead('?')) {
                type = Node::Type::maybe;
            } else {
                depth_ = depth;
                return node;
            }
            ++at_;
            deeper();
            node = Node{type, {}, {node}};
        }
    }

    Node atom() {
        const char c = text_[at_++];
        Node node{Node::Type::bytes, {}, {}};
        switch (c) {
        case '(': {
            deeper();
            Node inner = either();
            if (!ahead(')')) {
                fail("a `(` without its `)`");
            }
            ++at_;
            --depth_;
            return inner;
        }
        case '[': return set();
        case '.': node.bytes.set(); return node;
        case '^': return Node{Node::Type::start, {}, {}};
        case '$': return Node{Node::Type::end, {}, {}};
        case '\\':
            if (at_ < text_.size()) {
                node.bytes.set(escaped(text_[at_++]));
            } else {
                node.bytes.set(static_cast<unsigned char>(c));
            }
            return node;
        default: node.bytes.set(static_cast<unsigned char>(c)); return node;
        }
    }

    static unsigned char escaped(char c) {
        return static_cast<unsigned char>(c == 'n' ? '\n' : c == 't' ? '\t' : c);
    }

    // One byte listed in [...] at `at`, and how many bytes of the pattern it takes: \n and \t
    // are a line end and a tab, and any other backslash is itself.
    std::pair<unsigned char, std::size_t> member(std::size_t at) const {
        if (text_[at] == '\\' && at + 1 < text_.size() &&
            (text_[at + 1] == 'n' || text_[at + 1] == 't')) {
            return {escaped(text_[at + 1]), 2};
        }
        return {static_cast<unsigned char>(text_[at]), 1};
    }

    // After the `[`: a `^` first takes the bytes not listed; a `]` first, or right after that
    // `^`, is listed; a-z is a range.
    Node set() {
        Node node{Node::Type::bytes, {}, {}};
        const bool negated = ahead('^');
        if (negated) {
            ++at_;
        }
        bool first = true;
        for (;; first = false) {
            if (at_ >= text_.size()) {
                fail("a `[` without its `]`");
            }
            if (text_[at_] == ']' && !first) {
                ++at_;
                break;
            }
            const auto [low, size] = member(at_);
            const std::size_t dash = at_ + size;
            if (dash + 1 < text_.size() && text_[dash] == '-' && text_[dash + 1] != ']') {
                const auto [high, highSize] = member(dash + 1);
                for (unsigned byte = low; byte <= high; ++byte) {
                    node.bytes.set(byte);
                }
                at_ = dash + 1 + highSize;
            } else {
                node.bytes.set(low);
                at_ += size;
            }
        }
        if (negated) {
            node.bytes.flip();
        }
        return node;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

using Kind = Pattern::Step::Kind;

void emit(const Node& node, std::vector<Pattern::Step>& steps) {
    const auto add = [&steps](Kind kind, std::size_t next = 0) {
        steps.push_back({kind, {}, next});
        return steps.size() - 1;
    };
    switch (node.type) {
    case Node::Type::bytes: steps.push_back({Kind::byte, node.bytes, 0}); break;
    case Node::Type::start: add(Kind::start); break;
    case Node::Type::end: add(Kind::end); break;
    case Node::Type::sequence:
        for (const Node& part : node.parts) {
            emit(part, steps);
        }
        break;
    case Node::Type::either: {
        std::vector<std::size_t> jumps;
        for (std::size_t at = 0; at + 1 < node.parts.size(); ++at) {
            const std::size_t split = add(Kind::split);
            emit(node.parts[at], steps);
            jumps.push_back(add(Kind::jump));
            steps[split].next = steps.size();
        }
        emit(node.parts.back(), steps);
        for (const std::size_t jump : jumps) {
            steps[jump].next = steps.size();
        }
        break;
    }
    case Node::Type::any: {
        const std::size_t split = add(Kind::split);
        emit(node.parts.front(), steps);
        add(Kind::jump, split);
        steps[split].next = steps.size();
        break;
    }
    case Node::Type::some: {
        const std::size_t begin = steps.size();
        emit(node.parts.front(), steps);
        add(Kind::split, begin);
        break;
    }
    case Node::Type::maybe: {
        const std::size_t split = add(Kind::split);
        emit(node.parts.front(), steps);
        steps[split].next = steps.size();
        break;
    }
    }
}

// The bytes that a match can begin with; every byte where the empty text matches.
std::bitset<256> firstBytes(const std::vector<Pattern::Step>& steps) {
    std::bitset<256> first;
    std::vector<std::size_t> pending = {0};
    std::vector<bool> reached(steps.size(), false);
    while (!pending.empty()) {
        const std::size_t step = pending.back();
        pending.pop_back();
        if (reached[step]) {
            continue;
        }
        reached[step] = true;
        const Pattern::Step& one = steps[step];
        if (one.kind == Kind::byte) {
            first |= one.bytes;
        } else if (one.kind == Kind::split || one.kind == Kind::jump) {
            pending.push_back(one.next);
            if (one.kind == Kind::split) {
                pending.push_back(step + 1);
            }
        } else if (one.kind == Kind::match) {
            first.set();
        } else {
            pending.push_back(step + 1);  // ^ and $: what follows them
        }
    }
    return first;
}

}  // namespace

Pattern::Pattern(std::string_view pattern) {
    emit(Parser(pattern).whole(), steps_);
    steps_.push_back({Kind::match, {}, 0});
    first_ = firstBytes(steps_);
}

namespace {

// The ways of the automaton through a text, all at once: the steps each stands at before a
// byte, each step once however many ways lead to it.
class Ways {
public:
    Ways(const std::vector<Pattern::Step>& steps, std::string_view text)
        : steps_(steps), text_(text), seen_(steps.size(), 0) {}

    bool found() const { return found_; }

    // A new byte: the steps reached from now on count afresh.
    void next() { ++generation_; }

    // The steps that `from` leads to without taking a byte, where the text's byte `at` is next:
    // those that take a byte go to `list`, and a match is found.
    void follow(std::vector<std::size_t>& list, std::size_t from, std::size_t at) {
        pending_.push_back(from);
        while (!pending_.empty() && !found_) {
            const std::size_t step = pending_.back();
            pending_.pop_back();
            if (seen_[step] == generation_) {
                continue;
            }
            seen_[step] = generation_;
            const Pattern::Step& one = steps_[step];
            switch (one.kind) {
            case Kind::byte: list.push_back(step); break;
            case Kind::match: found_ = true; break;
            case Kind::split:
                pending_.push_back(one.next);
                pending_.push_back(step + 1);
                break;
            case Kind::jump: pending_.push_back(one.next); break;
            case Kind::start:
            case Kind::end:
                if (at == (one.kind == Kind::start ? 0 : text_.size())) {
                    pending_.push_back(step + 1);
                }
                break;
            }
        }
        pending_.clear();
    }

private:
    const std::vector<Pattern::Step>& steps_;
    std::string_view text_;
    std::vector<std::size_t> seen_;
    std::vector<std::size_t> pending_;
    std::size_t generation_ = 1;
    bool found_ = false;
};

}  // namespace

bool Pattern::foundIn(std::string_view text) const {
    Ways ways(steps_, text);
    std::vector<std::size_t> alive;
    std::vector<std::size_t> next;
    ways.follow(alive, 0, 0);
    bool fresh = false;  // alive holds only the ways begun at `at`, past the first byte
    for (std::size_t at = 0; at < text.size() && !ways.found(); ++at) {
        if (fresh) {
            // No way is alive but those just begun: the bytes up to the next one that can
            // begin a match cannot.
            while (at < text.size() && !first_.test(static_cast<unsigned char>(text[at]))) {
                ++at;
            }
            if (at == text.size()) {
                ways.next();
                ways.follow(next, 0, at);  // a match of nothing at the end, as of `$`
                break;
            }
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        ways.next();
        next.clear();
        bool moved = false;
        for (const std::size_t step : alive) {
            if (steps_[step].bytes.test(byte)) {
                ways.follow(next, step + 1, at + 1);
                moved = true;
            }
        }
        ways.follow(next, 0, at + 1);  // a match may begin at any byte
        alive.swap(next);
        fresh = !moved;
    }
    return ways.found();
}

}  // namespace lessons
