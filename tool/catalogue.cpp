#include "catalogue.h"

#include <stdexcept>

namespace lessons {

namespace {

std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '\\' || at + 1 == field.size()) {
            text += field[at];
            continue;
        }
        const char next = field[++at];
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return text;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = line.find('\t', begin);
        parts.push_back(unescaped(std::string_view(line).substr(begin, end - begin)));
        if (end == std::string::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

}  // namespace

std::vector<Entry> readCatalogue(std::istream& in) {
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        const auto part = fields(line);
        if (part.size() < 9) {
            continue;
        }
        entries.push_back({part[0], part[1] == "1", part[2] == "1", part[3], part[4], part[5],
                           part[6], part[7], part[8]});
    }
    return entries;
}

namespace {

// A pattern parsed: a set of bytes, an assertion, or parts in a row, one of several parts, or
// one part repeated.
struct Node {
    enum class Type { bytes, start, end, sequence, either, any, some, maybe };
    Type type = Type::sequence;
    std::bitset<256> bytes;
    std::vector<Node> parts;
};

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Node whole() {
        Node node = either();
        if (at_ < text_.size()) {
            throw std::invalid_argument("a `)` without its `(` in " + std::string(text_));
        }
        return node;
    }

private:
    bool ahead(char c) const { return at_ < text_.size() && text_[at_] == c; }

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
        Node node = atom();
        for (;;) {
            Node::Type type;
            if (ahead('*')) {
                type = Node::Type::any;
            } else if (ahead('+')) {
                type = Node::Type::some;
            } else if (ahead('?')) {
                type = Node::Type::maybe;
            } else {
                return node;
            }
            ++at_;
            node = Node{type, {}, {node}};
        }
    }

    Node atom() {
        const char c = text_[at_++];
        Node node{Node::Type::bytes, {}, {}};
        switch (c) {
        case '(': {
            Node inner = either();
            if (!ahead(')')) {
                throw std::invalid_argument("a `(` without its `)` in " + std::string(text_));
            }
            ++at_;
            return inner;
        }
        case '[': return set();
        case '.': node.bytes.set(); return node;
        case '^': return Node{Node::Type::start, {}, {}};
        case '$': return Node{Node::Type::end, {}, {}};
        case '\\':
            node.bytes.set(static_cast<unsigned char>(at_ < text_.size() ? text_[at_++] : c));
            return node;
        default: node.bytes.set(static_cast<unsigned char>(c)); return node;
        }
    }

    // After the `[`: a `^` first takes the bytes not listed; a `]` first, or right after that
    // `^`, is listed; a-z is a range; a backslash is itself.
    Node set() {
        Node node{Node::Type::bytes, {}, {}};
        const bool negated = ahead('^');
        if (negated) {
            ++at_;
        }
        bool first = true;
        for (;; first = false) {
            if (at_ >= text_.size()) {
                throw std::invalid_argument("a `[` without its `]` in " + std::string(text_));
            }
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == ']' && !first) {
                ++at_;
                break;
            }
            if (at_ + 2 < text_.size() && text_[at_ + 1] == '-' && text_[at_ + 2] != ']') {
                const auto last = static_cast<unsigned char>(text_[at_ + 2]);
                for (unsigned byte = c; byte <= last; ++byte) {
                    node.bytes.set(byte);
                }
                at_ += 3;
            } else {
                node.bytes.set(c);
                ++at_;
            }
        }
        if (negated) {
            node.bytes.flip();
        }
        return node;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

using Kind = PatternStep::Kind;

void emit(const Node& node, std::vector<PatternStep>& steps) {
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

}  // namespace

Pattern::Pattern(std::string_view cmake) {
    emit(Parser(cmake).whole(), steps_);
    steps_.push_back({Kind::match, {}, 0});
}

bool Pattern::foundIn(std::string_view text) const {
    // The steps that the ways alive stand at, before the byte at `at`; a way is added once for
    // each position (seen), however many ways lead to it.
    std::vector<std::size_t> alive;
    std::vector<std::size_t> next;
    std::vector<std::size_t> seen(steps_.size(), 0);
    std::vector<std::size_t> pending;
    std::size_t generation = 0;
    bool found = false;
    const auto follow = [&](std::vector<std::size_t>& list, std::size_t from, std::size_t at) {
        pending.push_back(from);
        while (!pending.empty() && !found) {
            const std::size_t step = pending.back();
            pending.pop_back();
            if (seen[step] == generation) {
                continue;
            }
            seen[step] = generation;
            switch (steps_[step].kind) {
            case Kind::byte: list.push_back(step); break;
            case Kind::match: found = true; break;
            case Kind::split:
                pending.push_back(steps_[step].next);
                pending.push_back(step + 1);
                break;
            case Kind::jump: pending.push_back(steps_[step].next); break;
            case Kind::start:
                if (at == 0) {
                    pending.push_back(step + 1);
                }
                break;
            case Kind::end:
                if (at == text.size()) {
                    pending.push_back(step + 1);
                }
                break;
            }
        }
        pending.clear();
    };
    // The bytes that a match begun after the text's first byte can begin with: where no way is
    // alive but those just begun, the bytes up to the next such one cannot begin a match.
    std::bitset<256> first;
    pending.push_back(0);
    std::vector<bool> reached(steps_.size(), false);
    while (!pending.empty()) {
        const std::size_t step = pending.back();
        pending.pop_back();
        if (reached[step]) {
            continue;
        }
        reached[step] = true;
        const PatternStep& one = steps_[step];
        if (one.kind == Kind::byte) {
            first |= one.bytes;
        } else if (one.kind == Kind::split || one.kind == Kind::jump) {
            pending.push_back(one.next);
            if (one.kind == Kind::split) {
                pending.push_back(step + 1);
            }
        } else if (one.kind == Kind::match) {
            first.set();  // the empty text matches: every byte may begin one
        }
    }
    generation = 1;
    follow(alive, 0, 0);
    bool fresh = false;  // alive holds only the ways begun at `at`, past the first byte
    for (std::size_t at = 0; at < text.size() && !found; ++at) {
        if (fresh) {
            while (at < text.size() && !first.test(static_cast<unsigned char>(text[at]))) {
                ++at;
            }
            if (at == text.size()) {
                ++generation;
                follow(next, 0, at);  // a match of nothing at the end, as of `$`
                break;
            }
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        ++generation;
        next.clear();
        bool moved = false;
        for (const std::size_t step : alive) {
            if (steps_[step].bytes.test(byte)) {
                follow(next, step + 1, at + 1);
                moved = true;
            }
        }
        follow(next, 0, at + 1);  // a match may begin at any byte
        alive.swap(next);
        fresh = !moved;
    }
    return found;
}

}  // namespace lessons
