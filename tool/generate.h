// Data drawn at random for a task's check, on which the learner's copy and our own solution (the
// oracle) must write the same bytes: property-based testing, as QuickCheck and RapidCheck do it,
// with our solution in place of a property. A teacher describes the data in the task's table
// ([[task.generated]]) as a small grammar: a template of text with {placeholders}, each a rule
// of the entry (a text, or a list of texts to choose from) or a kind of value that the generator
// knows (an int, a price, a name, ...: tool/values.h), which brings its own boundaries.
//
// What the generator promises:
//   - the same seed draws the same data, on every system and standard library (std::mt19937 is
//     the same everywhere; its draws are turned into values here, not by a library distribution);
//   - every boundary of every kind of value, every alternative of every rule and the fewest and
//     most repetitions are drawn before any value at random, so each check meets them all;
//   - a sample that fails can be made smaller, one step at a time (shrinkings), so that what the
//     learner is shown is the smallest failing case found.
// Pure functions on text: the unit tests reach all of it without a compiler or a program to run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tool/values.h"

namespace lessons {

// A [[task.generated]] entry of a task's table: sessions of data drawn at random.
struct Generated {
    std::string name;    // the sessions' name, as a check tells it
    std::string driver;  // one of the task's drivers, which reads the data; empty: the copy's main
    int runs = 1;        // sessions of it in each check
    // Whether input may end early: every other session ends before a read, with the data that
    // the session after it then draws again, whole, so that a cut loses no boundary.
    bool cut = false;
    std::string input;  // the template of the data: text with {placeholders}
    // The rules that the placeholders name: each a list of alternatives, chosen among at random.
    std::vector<std::pair<std::string, std::vector<std::string>>> rules;
    int line = 0;
};

// What is wrong with an entry as written (a placeholder that names nothing, a rule that nothing
// uses or that uses itself, a range the wrong way round), a sentence each; none where all is well.
std::vector<std::string> generatedProblems(const Generated& entry);

// What was drawn, as a tree, so that a failing sample can be made smaller part by part.
struct Drawn {
    enum class Kind { text, value, choice, repeat };
    Kind kind = Kind::text;
    std::string text;       // text and value: the bytes
    std::string source;     // value: the placeholder as written; choice and repeat: the rule
    std::size_t least = 0;  // repeat: the fewest repetitions it may have
    std::vector<Drawn> parts;
};

// One session's data.
struct Sample {
    Drawn drawn;                     // a choice: the template's parts
    std::optional<std::size_t> cut;  // the input ends before its read of this number (from 0)
    std::string text() const;
};

// Draws samples from one seed: boundaries first, across all the samples it draws, then values at
// random. One generator serves a check, so that its sessions share out the boundaries.
class Generator {
public:
    explicit Generator(std::uint32_t seed);
    Sample draw(const Generated& entry);

    // What of the entry's grammar is still to be drawn before any value at random: each
    // boundary of a kind of value, each alternative of a rule and each count of a repetition
    // that no sample so far has drawn ("int: 17 18 drew not 19"); none once all have been.
    std::vector<std::string> undrawn(const Generated& entry) const;

private:
    bool pending(const Generated& entry, std::string_view text, std::size_t depth) const;
    Drawn drawPlaceholder(const Generated& entry, const std::string& written, std::size_t depth);
    std::vector<Drawn> drawTemplate(const Generated& entry, std::string_view text,
                                    std::size_t depth);
    std::size_t next(const std::string& key, std::size_t count);
    std::uint64_t below(std::uint64_t bound);

    std::mt19937 random_;
    // For each placeholder, alternative list and repetition: what is still to be drawn before
    // any choice at random, in an order that the seed shuffles.
    std::map<std::string, std::vector<std::size_t>> ahead_;
    std::map<std::string, std::size_t> drawnFrom_;
    std::size_t budget_ = 0;  // values that the sample being drawn may still take
};

// Samples one step smaller than `sample` (fewer repetitions, an alternative at its simplest, a
// simpler value of the same kind), the likeliest to keep failing first. A check tries them in
// turn and keeps the first that still fails, until none does. At most `most` of them, the first:
// each is a whole copy of the sample, and one of thousands of values has millions of them.
std::vector<Sample> shrinkings(const Sample& sample, const Generated& entry,
                               std::size_t most = SIZE_MAX);

// The places in `text` where a read can start: the start of each line and of each value.
std::vector<std::size_t> readStarts(const Drawn& drawn);

}  // namespace lessons
