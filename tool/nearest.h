// The names nearest to one that was mistyped, for "did you mean ...?" after a name that ./run
// does not know (a program, an experiment, a task).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// How many letters to change, add, drop or swap with a neighbour to make `to` of `from`
// (the optimal string alignment distance).
std::size_t editDistance(std::string_view from, std::string_view to);

// The candidates nearest to `word`: mistyped (a letter wrong, missing, doubled or swapped,
// another case, - for _) or cut short (the first three letters or more of a name). A short word
// may be one edit off, a longer one two or three. All equally near are named, in the order
// given; none when nothing is near enough, and never the word itself.
std::vector<std::string> nearestNames(std::string_view word,
                                      const std::vector<std::string>& candidates);

// "did you mean a?", "did you mean a or b?", "did you mean a, b or c?"; empty for no names.
std::string didYouMean(const std::vector<std::string>& names);

}  // namespace lessons
