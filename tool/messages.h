// The compiler's messages as ./run shows them: taken out of a build log, tidied (a repeated
// diagnostic once, a long list of candidates cut short), then said in plain words where the
// catalogue of explanations knows them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tool/build.h"
#include "tool/diagnostics.h"

namespace lessons {

// The messages with less noise before the plain words. A diagnostic that the compiler repeats
// word for word (GCC repeats a warning in a constructor once for each of the constructors it
// emits from it) is shown once; and a diagnostic's list of candidates (the functions it tried,
// each a note with the notes and lines below it) is cut to the first three, with how many more
// there were, the first error's too: `std::cout << person` of a class with no operator<< gets
// some thirty candidates, which would push the first error and its plain words off the screen.
// A diagnostic is its first line (GCC's "In function ..." line, or the error or warning), with
// all that follows up to the next.
std::string tidyMessages(std::string_view messages);

// The messages on standard error: tidied, or as the compiler wrote them with `full` (--full).
void printMessages(const Compiled& compiled, bool full);

// What ./run can say of the messages in plain words, without the messages themselves: for an
// experiment whose own words come between the two.
void explainOnly(const Compiled& compiled, const Tree& tree);

// printMessages, then what ./run can say of the messages in plain words: the first error, or
// each warning where there is no error, where the catalogue (tables/explain.toml) knows it.
// Where the first error gets no words, its first line is kept in mine/unexplained.txt.
void showMessages(const Compiled& compiled, const Tree& tree, bool full);

// mine/unexplained.txt as it was (`kept`) with the first line of a first error that got no
// plain words, a line each, each kept once: for a learner to hand to a teacher, who can see
// what the catalogue lacks (CONTRIBUTING.md tells how to make an entry of one).
std::string withUnexplained(std::string_view kept, std::string_view line);

}  // namespace lessons
