// The kinds of value that data drawn at random is made of, as a [[task.generated]] entry names
// them ({int}, {double: 1000}, {name}): each with the boundaries a check always draws, a way to
// draw any other value at random, and simpler values for a failing case to be made smaller
// with. A table, valueKinds(): a kind more is a row more, and three functions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lessons {

// One placeholder as written: a rule's or a kind's name, then, where given, a range ("0..40":
// for a rule, how many times it is repeated; for a kind, the values it may take) and, after a
// colon, the values that the words name as boundaries ("int: 17 18"), each tried with its
// neighbours.
struct Placeholder {
    std::string name;
    std::optional<std::pair<long long, long long>> range;
    std::vector<std::string> named;
};

// A placeholder read from what stands between its braces; nothing where it cannot be read.
std::optional<Placeholder> readPlaceholder(std::string_view written);

// The generator's source of numbers: one below the bound it is given, each as likely.
using Draw = std::function<std::uint64_t(std::uint64_t)>;

struct ValueKind {
    const char* name;
    const char* words;  // what it draws, in a line, for the teacher who mistypes one
    std::vector<std::string> (*boundaries)(const Placeholder&);
    std::string (*random)(const Placeholder&, const Draw&);
    // Values one step simpler than the one given, the simplest first; none for the simplest.
    std::vector<std::string> (*simpler)(const Placeholder&, const std::string&);
};

const std::vector<ValueKind>& valueKinds();
const ValueKind* valueKind(std::string_view name);  // nothing where no kind has the name

// What is wrong with a placeholder of a kind (a range beyond an int, a named value that is none
// of the kind's: "whose twelve is not a value of int"), or nothing.
std::optional<std::string> valuesProblem(const Placeholder& placeholder);

}  // namespace lessons
