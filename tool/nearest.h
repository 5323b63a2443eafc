// The one rule for a name that a learner types, for programs, experiments and tasks alike: the
// name itself, or one that differs from it only in case or in - for _ (Quiz, staff-roster,
// Manager); else the nearest names, for "did you mean ...?".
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

// What a typed name finds among the candidates: `name`, the candidate it means (the same name,
// or the one name that differs from it only in case or in - for _); where it means none, `name`
// is empty and `nearest` holds the names to suggest.
struct Found {
    std::string name;
    std::vector<std::string> nearest;
};
Found findName(std::string_view typed, const std::vector<std::string>& candidates);

// The words for a name that means none: `what` (as "no program is called", "quiz has no
// task"), the name in quotes, the nearest names, then where they are listed:
// "quiz has no task 'fith' (did you mean fifth?); ./run --make quiz lists its tasks".
std::string unknownName(std::string_view what, std::string_view typed,
                        const std::vector<std::string>& nearest, std::string_view listed);

}  // namespace lessons
