/*
 * Makes random input for check sessions from an entry's template and rules, looks an entry over
 * for mistakes, and derives smaller inputs from a drawn one. generatedProblems belongs first:
 * drawing relies on an entry for which it reports nothing. Generator::draw then expands the
 * templates into a tree of Drawn nodes, which Sample::text flattens and shrinkings edits; value
 * and choice nodes keep the placeholder or rule they came from, so that the shrinking can look it
 * up again. Boundaries and alternatives come before random picks, and what is left of them is
 * carried from session to session in ahead_ and drawnFrom_.
 */
#include "tool/generate.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

namespace lessons {
namespace {

// The pointer leads into `entry`, so it holds only while the entry's rules stay unchanged. Null
// means that the name is no rule: it may still be a kind of value.
const std::vector<std::string>* ruleNamed(const Generated& entry, std::string_view name) {
    for (const auto& [rule, alternatives] : entry.rules) {
        if (rule == name) {
            return &alternatives;
        }
    }
    return nullptr;
}

// A template's parts: text as it stands, with {{ and }} for a brace, and each {placeholder}.
struct Part {
    // Where true, `text` is what stands between the braces, for readPlaceholder to read; where
    // false, it is literal text whose doubled braces are single already.
    bool placeholder = false;
    std::string text;
};

// Doubled braces are looked for before single ones, so "{{{n}}}" gives the text "{", the
// placeholder n and the text "}". A brace without its partner gives nullopt, with the reason in
// `problem` unless that is null. An empty text gives no parts, which is no failure.
std::optional<std::vector<Part>> partsOf(std::string_view text, std::string* problem) {
    std::vector<Part> parts;
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c) {
            plain += c;
            ++at;
        } else if (c == '{') {
            const std::size_t close = text.find('}', at);
            if (close == std::string_view::npos) {
                if (problem != nullptr) {
                    *problem = "a { that no } closes (write {{ for a brace itself)";
                }
                return std::nullopt;
            }
            // The text gathered so far goes in before the placeholder, to keep the parts in order,
            // and only where there is some: two placeholders side by side get no empty part
            // between them.
            if (!plain.empty()) {
                parts.push_back({false, plain});
                plain.clear();
            }
            parts.push_back({true, std::string(text.substr(at + 1, close - at - 1))});
            at = close;
        } else if (c == '}') {
            if (problem != nullptr) {
                *problem = "a } that no { opens (write }} for a brace itself)";
            }
            return std::nullopt;
        } else {
            plain += c;
        }
    }
    if (!plain.empty()) {
        parts.push_back({false, plain});
    }
    return parts;
}

// A template's parts as drawn: its text as it stands, each placeholder as `draw` draws it.
std::vector<Drawn> expanded(std::string_view text,
                            const std::function<Drawn(const std::string&)>& draw) {
    std::vector<Drawn> drawn;
    // A template that cannot be read expands to nothing here. value_or returns the vector itself,
    // which the loop keeps alive; a reference into the temporary optional could dangle.
    for (const Part& part : partsOf(text, nullptr).value_or(std::vector<Part>{})) {
        if (part.placeholder) {
            drawn.push_back(draw(part.text));
        } else {
            Drawn plain;
            plain.text = part.text;
            drawn.push_back(std::move(plain));
        }
    }
    return drawn;
}

// Text and value nodes carry their own text; a choice or a repetition has none that counts and is
// the text of its parts, joined in order with nothing between.
std::string textOf(const Drawn& drawn) {
    if (drawn.kind == Drawn::Kind::text || drawn.kind == Drawn::Kind::value) {
        return drawn.text;
    }
    std::string text;
    for (const Drawn& part : drawn.parts) {
        text += textOf(part);
    }
    return text;
}

// `at` is the offset in the text that textOf would give, carried through the whole walk, so this
// must visit the nodes in the same order as textOf. Starts are appended as met and may repeat: a
// value right after a newline is noted twice.
void collectStarts(const Drawn& drawn, std::size_t& at, std::vector<std::size_t>& starts) {
    // A value counts as one read whatever it holds, so a newline inside it adds no start.
    if (drawn.kind == Drawn::Kind::value) {
        starts.push_back(at);
        at += drawn.text.size();
        return;
    }
    if (drawn.kind == Drawn::Kind::text) {
        for (const char c : drawn.text) {
            ++at;
            if (c == '\n') {
                starts.push_back(at);
            }
        }
        return;
    }
    for (const Drawn& part : drawn.parts) {
        collectStarts(part, at, starts);
    }
}

// The simplest drawing of a template: each value at its simplest, each repetition at its
// fewest, each rule at its shortest alternative. The rules use no rule that uses them, so the
// depth is at most the number of rules.
std::vector<Drawn> simplestTemplate(const Generated& entry, std::string_view text,
                                    std::size_t depth);

// Mirrors Generator::drawPlaceholder without randomness and without touching what is still to be
// drawn, so shrinking never uses up a boundary.
Drawn simplestPlaceholder(const Generated& entry, const std::string& written, std::size_t depth) {
    const auto placeholder = readPlaceholder(written);
    Drawn drawn;
    drawn.source = written;
    // An unreadable placeholder gives a node with nothing but its source. The depth limit does the
    // same for a rule that reaches itself, which would otherwise recurse without end.
    if (!placeholder || depth > entry.rules.size() + 1) {
        return drawn;
    }
    if (const ValueKind* kind = valueKind(placeholder->name)) {
        drawn.kind = Drawn::Kind::value;
        const std::vector<std::string> boundaries = kind->boundaries(*placeholder);
        // The first boundary is only a valid value to start from; the first of what simpler()
        // offers for it is taken as the simplest. Where it offers nothing, the boundary stays.
        const std::string some = boundaries.empty() ? "" : boundaries.front();
        const std::vector<std::string> simpler = kind->simpler(*placeholder, some);
        drawn.text = simpler.empty() ? some : simpler.front();
        return drawn;
    }
    const std::vector<std::string>* alternatives = ruleNamed(entry, placeholder->name);
    if (alternatives == nullptr || alternatives->empty()) {
        return drawn;
    }
    Drawn shortest;
    std::size_t length = std::string::npos;
    for (const std::string& alternative : *alternatives) {
        Drawn one;
        one.kind = Drawn::Kind::choice;
        one.source = placeholder->name;
        one.parts = simplestTemplate(entry, alternative, depth + 1);
        const std::size_t size = textOf(one).size();
        // The first alternative is taken whatever its length, and a later one only where it is
        // strictly shorter, so a tie goes to the one listed first.
        if (length == std::string::npos || size < length) {
            shortest = std::move(one);
            length = size;
        }
    }
    if (!placeholder->range) {
        return shortest;
    }
    drawn.kind = Drawn::Kind::repeat;
    drawn.least = static_cast<std::size_t>(placeholder->range->first);
    drawn.parts.assign(drawn.least, shortest);
    return drawn;
}

std::vector<Drawn> simplestTemplate(const Generated& entry, std::string_view text,
                                    std::size_t depth) {
    return expanded(text, [&](const std::string& written) {
        return simplestPlaceholder(entry, written, depth);
    });
}

// Each smaller tree of one step, in the order the shrinking tries them: repetitions fewer
// (all the extra ones gone, then half of them, ..., then one), then a rule's other alternative
// at its simplest where that is shorter, then a simpler value; then the same within each part.
// `put` takes each and says whether it wants more; false from it, and from here, ends the walk.
bool collectShrinkings(const Drawn& node, const Generated& entry,
                       const std::function<bool(Drawn)>& put) {
    if (node.kind == Drawn::Kind::repeat && node.parts.size() > node.least) {
        // With 7 parts and a fewest of 2, `extra` is 5 and the chunks are 5, 2 and 1. No chunk
        // exceeds `extra`, so each candidate keeps at least the fewest. The windows of one size do
        // not overlap: size 5 fits only at 0, size 2 at 0, 2 and 4, and size 1 reaches each part.
        const std::size_t extra = node.parts.size() - node.least;
        for (std::size_t chunk = extra; chunk > 0; chunk /= 2) {
            // From anywhere, not only past the fewest: any of them may be the one that fails.
            for (std::size_t from = 0; from + chunk <= node.parts.size(); from += chunk) {
                Drawn fewer = node;
                fewer.parts.erase(fewer.parts.begin() + static_cast<std::ptrdiff_t>(from),
                                  fewer.parts.begin() + static_cast<std::ptrdiff_t>(from + chunk));
                if (!put(std::move(fewer))) {
                    return false;
                }
            }
        }
    }
    // The root that draw makes is a choice too, but of no rule: its source is empty, so it has no
    // alternatives to swap and only its parts shrink.
    if (node.kind == Drawn::Kind::choice && !node.source.empty()) {
        if (const auto* alternatives = ruleNamed(entry, node.source)) {
            const std::size_t size = textOf(node).size();
            std::vector<Drawn> shorter;
            for (const std::string& alternative : *alternatives) {
                Drawn one;
                one.kind = Drawn::Kind::choice;
                one.source = node.source;
                one.parts = simplestTemplate(entry, alternative, 0);
                // Only strictly shorter texts are kept, so a step of this sort always makes the
                // text shorter and cannot lead back to where it came from.
                if (textOf(one).size() < size) {
                    shorter.push_back(std::move(one));
                }
            }
            // The shortest is offered first; the stable sort leaves those of equal length in the
            // order of the rule's alternatives.
            std::stable_sort(shorter.begin(), shorter.end(), [](const Drawn& a, const Drawn& b) {
                return textOf(a).size() < textOf(b).size();
            });
            for (Drawn& one : shorter) {
                if (!put(std::move(one))) {
                    return false;
                }
            }
        }
    }
    if (node.kind == Drawn::Kind::value) {
        const auto placeholder = readPlaceholder(node.source);
        const ValueKind* kind = placeholder ? valueKind(placeholder->name) : nullptr;
        if (kind != nullptr) {
            // The node's source is read again for its range and named values, so that the simpler
            // values are asked for under the same limits as the drawn one.
            for (const std::string& simpler : kind->simpler(*placeholder, node.text)) {
                Drawn one = node;
                one.text = simpler;
                if (!put(std::move(one))) {
                    return false;
                }
            }
        }
    }
    // A smaller part is put into a copy of its parent before it is passed on. Each level of the
    // recursion wraps it once more, so the outermost `put` receives whole trees, never a bare
    // part.
    for (std::size_t i = 0; i < node.parts.size(); ++i) {
        const bool more = collectShrinkings(node.parts[i], entry, [&node, &put, i](Drawn smaller) {
            Drawn whole = node;
            whole.parts[i] = std::move(smaller);
            return put(std::move(whole));
        });
        if (!more) {
            return false;
        }
    }
    return true;
}

// The rules that a template names, for the check that each rule is used and none uses itself.
std::vector<std::string> namedRules(const Generated& entry, std::string_view text) {
    // Names come in the order of the text and may repeat. Placeholders that cannot be read and
    // names of no rule are passed over; generatedProblems reports those itself.
    std::vector<std::string> names;
    for (const Part& part : partsOf(text, nullptr).value_or(std::vector<Part>{})) {
        const auto placeholder = part.placeholder ? readPlaceholder(part.text) : std::nullopt;
        if (placeholder && ruleNamed(entry, placeholder->name) != nullptr) {
            names.push_back(placeholder->name);
        }
    }
    return names;
}

// The key under which the generator keeps what a rule of the entry, or a repetition of it, has
// still to draw. A rule is its entry's own, so two entries of a task with a rule of the same name
// keep apart; a kind of value is not, and its boundaries are shared out among all the sessions of
// a check.
std::string ruleKey(const Generated& entry, const std::string& what) {
    return what + " of " + entry.name;
}

// The counts of a repetition that are drawn before any at random: the most, the fewest, one more.
std::vector<std::size_t> countsFirst(std::size_t least, std::size_t most) {
    // 0..5 gives 5, 0, 1; 2..3 gives 3, 2, since one more than the fewest is the most already;
    // 2..2 gives 2 alone. The size of this list therefore varies, and pending and undrawn compute
    // it anew to tell whether a repetition has used it up.
    std::vector<std::size_t> counts = {most};
    for (const std::size_t count : {least, least + 1}) {
        if (count <= most && std::find(counts.begin(), counts.end(), count) == counts.end()) {
            counts.push_back(count);
        }
    }
    return counts;
}

}  // namespace

std::vector<std::string> generatedProblems(const Generated& entry) {
    std::vector<std::string> problems;
    std::string kindsKnown;
    for (const ValueKind& kind : valueKinds()) {
        kindsKnown += (kindsKnown.empty() ? "" : ", ") + std::string(kind.name);
    }
    // Adds a problem for each fault it finds, so that one run reports them all. Only a template
    // whose braces do not match ends its check early, as it has no parts to look at.
    const auto checkTemplate = [&](const std::string& where, const std::string& text) {
        std::string problem;
        const auto parts = partsOf(text, &problem);
        if (!parts) {
            problems.push_back(where + " has " + problem + ".");
            return;
        }
        for (const Part& part : *parts) {
            if (!part.placeholder) {
                continue;
            }
            const auto placeholder = readPlaceholder(part.text);
            if (!placeholder) {
                problems.push_back(where + " has {" + part.text +
                                   "}, which is not a name, then a range LOW..HIGH or a colon "
                                   "and the values named as boundaries.");
                continue;
            }
            const ValueKind* kind = valueKind(placeholder->name);
            // Both lookups are needed: a placeholder names either a kind of value or a rule, and
            // the checks below depend on which. Limits on the count hold for rules alone, since a
            // kind's range is about its values.
            if (kind == nullptr && ruleNamed(entry, placeholder->name) == nullptr) {
                problems.push_back(where + " has {" + part.text + "}, but " + placeholder->name +
                                   " is no rule of the entry and no kind of value (" + kindsKnown +
                                   ").");
                continue;
            }
            if (placeholder->range && placeholder->range->first > placeholder->range->second) {
                problems.push_back(where + " has {" + part.text +
                                   "}, whose range runs the wrong way: LOW..HIGH.");
            }
            if (kind == nullptr && placeholder->range &&
                (placeholder->range->first < 0 || placeholder->range->second > 10000)) {
                problems.push_back(where + " has {" + part.text +
                                   "}: a rule is repeated 0 to 10000 times.");
            }
            if (kind == nullptr && !placeholder->named.empty()) {
                problems.push_back(where + " has {" + part.text +
                                   "}: values named after a colon are for a kind of value, not "
                                   "a rule.");
            }
            if (kind != nullptr) {
                if (const auto wrong = valuesProblem(*placeholder)) {
                    problems.push_back(where + " has {" + part.text + "}, " + *wrong + ".");
                }
            }
        }
    };
    checkTemplate("its input", entry.input);
    for (const auto& [rule, alternatives] : entry.rules) {
        // Drawing looks for a kind of value before a rule, so a rule with a kind's name would
        // never be chosen.
        if (valueKind(rule) != nullptr) {
            problems.push_back("its rule " + rule +
                               " has the name of a kind of value; call it "
                               "something else.");
        }
        if (alternatives.empty()) {
            problems.push_back("its rule " + rule + " has no alternative to choose.");
        }
        for (const std::string& alternative : alternatives) {
            checkTemplate("its rule " + rule, alternative);
        }
    }
    // Every rule is reached from the input, and none from itself: a rule that reaches itself
    // would have no end (a repetition, {rule 0..N}, says how many instead).
    std::set<std::string> reached;
    // Each item is a rule and the path of rules that led to it, itself included; the empty name
    // stands for the input. A rule reached in two ways is walked once for each path, because a
    // cycle is judged by the path and not by what was seen before.
    std::vector<std::pair<std::string, std::vector<std::string>>> paths = {{"", {}}};
    std::vector<std::string> cycles;
    while (!paths.empty()) {
        const auto [rule, path] = paths.back();
        paths.pop_back();
        std::vector<std::string> named;
        if (rule.empty()) {
            named = namedRules(entry, entry.input);
        } else {
            for (const std::string& alternative : *ruleNamed(entry, rule)) {
                for (std::string& name : namedRules(entry, alternative)) {
                    named.push_back(std::move(name));
                }
            }
        }
        for (const std::string& name : named) {
            // A name already on the path closes a cycle. Where the input uses a, a uses b and b
            // uses a, the walk goes a, b and meets a again, so a is reported, once. Not following
            // it further is what ends the walk.
            if (std::find(path.begin(), path.end(), name) != path.end() || name == rule) {
                if (std::find(cycles.begin(), cycles.end(), name) == cycles.end()) {
                    cycles.push_back(name);
                }
                continue;
            }
            reached.insert(name);
            std::vector<std::string> longer = path;
            longer.push_back(name);
            if (longer.size() <= entry.rules.size()) {
                paths.emplace_back(name, std::move(longer));
            }
        }
    }
    for (const std::string& rule : cycles) {
        problems.push_back("its rule " + rule +
                           " reaches itself, so it has no end: repeat it with {" + rule +
                           " LOW..HIGH} instead.");
    }
    for (const auto& [rule, alternatives] : entry.rules) {
        // A rule that only unused rules name is not reached either, so it is reported here as
        // well.
        if (reached.count(rule) == 0) {
            problems.push_back("its key " + rule +
                               " is no key of a [[task.generated]] (name, driver, runs, cut, "
                               "input) and no rule that its input uses: misspelt?");
        }
    }
    if (entry.runs < 1 || entry.runs > 100) {
        problems.push_back("its runs is the number of sessions in each check, 1 to 100.");
    }
    return problems;
}

std::string Sample::text() const {
    std::string whole = textOf(drawn);
    if (cut) {
        // `cut` is an index into the starts, not an offset. For "3 4\n", with 3 and 4 drawn as
        // values, the starts are 0 and 2: cut 0 leaves nothing and cut 1 leaves "3 ". After
        // shrinking there may be fewer starts than the index, and then the whole text stands.
        const std::vector<std::size_t> starts = readStarts(drawn);
        if (*cut < starts.size()) {
            whole.erase(starts[*cut]);
        }
    }
    return whole;
}

// The places where the input can end just before a read: the beginning, each value and each line,
// in ascending order and without repeats.
std::vector<std::size_t> readStarts(const Drawn& drawn) {
    std::vector<std::size_t> starts = {0};
    std::size_t at = 0;
    collectStarts(drawn, at, starts);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // A start at the very end has nothing after it to cut, such as the one after the last newline.
    // For an empty text this removes the 0 too, so the result can be empty.
    while (!starts.empty() && starts.back() >= at) {
        starts.pop_back();
    }
    return starts;
}

Generator::Generator(std::uint32_t seed) : random_(seed) {}

std::uint64_t Generator::below(std::uint64_t bound) {
    // A bound of 0 or 1 leaves only 0 to return, and uses no randomness; this also keeps 0 away
    // from the remainder below.
    if (bound <= 1) {
        return 0;
    }
    // Unbiased: a draw past the last whole multiple of the bound is drawn again.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    while (true) {
        // Two draws are joined into 64 bits. On a scale of 0 to 15 with a bound of 6, the limit
        // would be 12: 12 to 15 are drawn again, and each remainder comes from exactly two values.
        const std::uint64_t value = (std::uint64_t{random_()} << 32) | random_();
        if (value < limit) {
            return value % bound;
        }
    }
}

// The next of `count` things under `key` still to be drawn before any at random, in an order
// that the seed shuffles; `count` once they all have been.
std::size_t Generator::next(const std::string& key, std::size_t count) {
    auto found = ahead_.find(key);
    if (found == ahead_.end()) {
        // The order is made at the first call for a key and kept, so a later call with another
        // `count` still takes from the old order.
        std::vector<std::size_t> order(count);
        for (std::size_t i = 0; i < count; ++i) {
            order[i] = i;
        }
        for (std::size_t i = count; i > 1; --i) {  // Fisher and Yates, with our own draws
            std::swap(order[i - 1], order[below(i)]);
        }
        found = ahead_.emplace(key, std::move(order)).first;
    }
    // A used-up order stays in the map, empty. pending and undrawn rely on that: no entry means
    // that nothing was drawn yet, an empty one that everything was.
    if (found->second.empty()) {
        return count;
    }
    const std::size_t index = found->second.back();
    found->second.pop_back();
    return index;
}

// Gives a value, one choice of a rule, or a repetition of choices. The name must be a kind or a
// rule with at least one alternative, as generatedProblems makes sure: the rule is used here
// without a test for null.
Drawn Generator::drawPlaceholder(const Generated& entry, const std::string& written,
                                 std::size_t depth) {
    const auto placeholder = readPlaceholder(written);
    Drawn drawn;
    drawn.source = written;
    if (!placeholder || depth > entry.rules.size() + 1) {
        return drawn;
    }
    if (const ValueKind* kind = valueKind(placeholder->name)) {
        drawn.kind = Drawn::Kind::value;
        const std::vector<std::string> boundaries = kind->boundaries(*placeholder);
        // The key is the placeholder as written, so the same spelling shares its boundaries
        // wherever it stands, even in another entry, while another range has boundaries of its
        // own.
        const std::size_t index = next("value " + written, boundaries.size());
        drawn.text =
            index < boundaries.size()
                ? boundaries[index]
                : kind->random(*placeholder, [this](std::uint64_t bound) { return below(bound); });
        // Only values use up the budget; text and choices cost nothing.
        if (budget_ > 0) {
            --budget_;
        }
        return drawn;
    }
    const std::vector<std::string>& alternatives = *ruleNamed(entry, placeholder->name);
    const auto choose = [&] {
        Drawn one;
        one.kind = Drawn::Kind::choice;
        one.source = placeholder->name;
        // Each alternative once; then, while some still lead to boundaries not yet drawn, one of
        // those; then any.
        std::size_t index = next(ruleKey(entry, "rule " + placeholder->name), alternatives.size());
        // `next` returns the number of alternatives once each has had its turn. The search for
        // those with something still ahead is left until then, as it walks the rules below each of
        // them.
        if (index >= alternatives.size()) {
            std::vector<std::size_t> ahead;
            for (std::size_t i = 0; i < alternatives.size(); ++i) {
                if (pending(entry, alternatives[i], depth + 1)) {
                    ahead.push_back(i);
                }
            }
            index = ahead.empty() ? static_cast<std::size_t>(below(alternatives.size()))
                                  : ahead[below(ahead.size())];
        }
        one.parts = drawTemplate(entry, alternatives[index], depth + 1);
        return one;
    };
    if (!placeholder->range) {
        return choose();
    }
    const auto least = static_cast<std::size_t>(placeholder->range->first);
    const auto most = static_cast<std::size_t>(placeholder->range->second);
    // The most first, so that the first session meets every boundary; then the fewest and one
    // more; then any number between.
    const std::vector<std::size_t> counts = countsFirst(least, most);
    // A reference into the map, so that the increment below is kept for the next time this
    // repetition is drawn.
    std::size_t& turn = drawnFrom_[ruleKey(entry, "count " + written)];
    const std::size_t index = turn < counts.size() ? turn++ : counts.size();
    // For 0..5 the first three turns give 5, 0 and 1, and each later one 0 + below(6), which is 0
    // to 5 with both ends included.
    const std::size_t count = index < counts.size()
                                  ? counts[index]
                                  : least + static_cast<std::size_t>(below(most - least + 1));
    drawn.kind = Drawn::Kind::repeat;
    drawn.least = least;
    // The fewest are drawn even with the budget spent, so the input still fits its template; only
    // the repetitions beyond them stop.
    for (std::size_t i = 0; i < count && (i < least || budget_ > 0); ++i) {
        drawn.parts.push_back(choose());
    }
    return drawn;
}

std::vector<Drawn> Generator::drawTemplate(const Generated& entry, std::string_view text,
                                           std::size_t depth) {
    return expanded(
        text, [&](const std::string& written) { return drawPlaceholder(entry, written, depth); });
}

// Whether drawing `text` could still meet something not drawn yet: a boundary, an alternative
// or a count.
bool Generator::pending(const Generated& entry, std::string_view text, std::size_t depth) const {
    // Ends the search in a rule that reaches itself; false means that this branch adds nothing
    // more.
    if (depth > entry.rules.size() + 1) {
        return false;
    }
    // A key without an entry counts as still ahead, since `next` has not been asked for it. The
    // lookup uses find because asking must not create the entry.
    const auto aheadOf = [this](const std::string& key) {
        const auto found = ahead_.find(key);
        return found == ahead_.end() || !found->second.empty();
    };
    for (const Part& part : partsOf(text, nullptr).value_or(std::vector<Part>{})) {
        const auto placeholder = part.placeholder ? readPlaceholder(part.text) : std::nullopt;
        if (!placeholder) {
            continue;
        }
        if (const ValueKind* kind = valueKind(placeholder->name)) {
            // The test for boundaries has to come along: a kind without any has nothing to wait
            // for, yet its key may have no entry and would look as if it had.
            if (!kind->boundaries(*placeholder).empty() && aheadOf("value " + part.text)) {
                return true;
            }
            continue;
        }
        const auto* alternatives = ruleNamed(entry, placeholder->name);
        if (alternatives == nullptr) {
            continue;
        }
        if (placeholder->range) {
            const auto turn = drawnFrom_.find(ruleKey(entry, "count " + part.text));
            const std::size_t counts =
                countsFirst(static_cast<std::size_t>(placeholder->range->first),
                            static_cast<std::size_t>(placeholder->range->second))
                    .size();
            if (turn == drawnFrom_.end() || turn->second < counts) {
                return true;
            }
        }
        if (aheadOf(ruleKey(entry, "rule " + placeholder->name))) {
            return true;
        }
        // The rule's own counts and alternatives are all used by now, so something can be left
        // only deeper down, in what its alternatives name.
        for (const std::string& alternative : *alternatives) {
            if (pending(entry, alternative, depth + 1)) {
                return true;
            }
        }
    }
    return false;
}

// Looks at all the rules, reached by the input or not, and at what the sessions so far have left;
// an empty result means that each boundary, alternative and first count has been drawn.
std::vector<std::string> Generator::undrawn(const Generated& entry) const {
    std::vector<std::string> out;
    std::vector<std::string> templates = {entry.input};
    for (const auto& [rule, alternatives] : entry.rules) {
        const auto found = ahead_.find(ruleKey(entry, "rule " + rule));
        const std::size_t left = found == ahead_.end() ? alternatives.size() : found->second.size();
        if (left > 0) {
            out.push_back("rule " + rule + ": " + std::to_string(left) + " of its " +
                          std::to_string(alternatives.size()) + " alternatives");
        }
        templates.insert(templates.end(), alternatives.begin(), alternatives.end());
    }
    for (const std::string& text : templates) {
        for (const Part& part : partsOf(text, nullptr).value_or(std::vector<Part>{})) {
            const auto placeholder = part.placeholder ? readPlaceholder(part.text) : std::nullopt;
            if (!placeholder) {
                continue;
            }
            if (const ValueKind* kind = valueKind(placeholder->name)) {
                const std::vector<std::string> boundaries = kind->boundaries(*placeholder);
                const auto found = ahead_.find("value " + part.text);
                if (found == ahead_.end()) {
                    if (!boundaries.empty()) {
                        out.push_back("{" + part.text + "}: all of its boundaries");
                    }
                } else {
                    // The indexes left are positions in the list of boundaries, which is computed
                    // again from the same written placeholder and so must come out in the same
                    // order.
                    for (const std::size_t index : found->second) {
                        out.push_back("{" + part.text + "}: " + boundaries[index]);
                    }
                }
            } else if (placeholder->range) {
                const auto turn = drawnFrom_.find(ruleKey(entry, "count " + part.text));
                const std::size_t counts =
                    countsFirst(static_cast<std::size_t>(placeholder->range->first),
                                static_cast<std::size_t>(placeholder->range->second))
                        .size();
                if (turn == drawnFrom_.end() || turn->second < counts) {
                    out.push_back("{" + part.text + "}: the fewest, one more or the most");
                }
            }
        }
    }
    // The same placeholder may stand in several templates and would be listed once for each;
    // sorting brings equal lines together for unique to remove.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Sample Generator::draw(const Generated& entry) {
    // Enough for hundreds of cases in one session; past it, repetitions stop at their fewest.
    budget_ = 5000;
    // Every other session ends early, and what would come after its end is never typed: so it
    // draws from a copy of what is still to be drawn, which the session after it draws again,
    // whole, and the end of input costs no boundary.
    const bool cut = entry.cut && drawnFrom_["cut " + entry.name]++ % 2 == 1;
    // The copies are taken after the session counter went up, so putting them back does not undo
    // that step: the sessions of an entry with cuts go whole, cut, whole, cut.
    const auto ahead = cut ? ahead_ : decltype(ahead_){};
    const auto drawnFrom = cut ? drawnFrom_ : decltype(drawnFrom_){};
    Sample sample;
    sample.drawn.kind = Drawn::Kind::choice;
    sample.drawn.parts = drawTemplate(entry, entry.input, 0);
    if (cut) {
        // This must come before `next` below. Put back later, it would also undo the choice of the
        // cut, and the same place would be on offer again each time.
        ahead_ = ahead;
        drawnFrom_ = drawnFrom;
        // Before each read in turn, then before one at random.
        const std::size_t reads = readStarts(sample.drawn).size();
        const std::size_t index = next("cut " + entry.name, reads);
        // The order of cuts was made for the first cut session's number of reads, so an index from
        // it may be too large for this one; a random read then takes its place. With no reads at
        // all, below gives 0 and text() leaves the empty text as it is.
        sample.cut = index < reads ? index : static_cast<std::size_t>(below(reads));
    }
    return sample;
}

// Gives at most `most` samples, each one step smaller than `sample`, in the order
// collectShrinkings finds them. To shrink further, call it again on one of them.
std::vector<Sample> shrinkings(const Sample& sample, const Generated& entry, std::size_t most) {
    std::vector<Sample> out;
    // The callback adds a sample before it looks at the limit, so a limit of 0 has to be caught
    // here.
    if (most == 0) {
        return out;
    }
    collectShrinkings(sample.drawn, entry, [&out, &sample, most](Drawn smaller) {
        Sample one;
        one.drawn = std::move(smaller);
        // The cut keeps its index though the starts may have moved, so it can fall before another
        // read than it did in the larger sample.
        one.cut = sample.cut;
        out.push_back(std::move(one));
        return out.size() < most;
    });
    return out;
}

}  // namespace lessons
