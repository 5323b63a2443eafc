// What a task's check shows of a session: the output that was expected beside the one that was
// written, where and how they first differ, how far a program got before it was stopped, and
// whether the given lines of a copy are still as they were. Pure functions on text, so that the
// unit tests reach every case without a compiler or a program to run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// One line of what the check shows: its own words (a sentence that the caller begins with
// "./run:" and folds at 100 columns, and that a test's pattern reads), or a line shown as it
// stands (a line of output made visible, the given lines, a report).
struct Shown {
    bool words = false;
    std::string text;
};
using View = std::vector<Shown>;

// The verdict's word for a session's output, and the lines that show it.
struct Compared {
    std::string kind;  // line-missing, line-too-many, blank-or-line-end or line-different
    View view;
};

// Where `written` first differs from `expected` (which it does): the line before, which both
// have, then the expected line above the written one, with a caret under the first byte that
// differs. The kind tells a missing line, a line too many, only blanks or a line end different,
// or a line that is simply not the expected one.
Compared compareOutputs(std::string_view expected, std::string_view written);

// The whole of both, a numbered line each, for --full.
View wholeOutputs(std::string_view expected, std::string_view written);

// How far a program that was stopped got: the lines that reached the output, whether they were
// right so far, and the last of them.
View howFar(std::string_view written, std::string_view expected);

// Of the outputs that pass (`expected`, and `others`, each ended by the byte 0x1E), the one that
// starts as `written` does for longest: `written` itself where it is one of them.
std::string closestOutput(std::string_view written, std::string_view expected,
                          std::string_view others);

// Typed input as a learner reads it: each line in quotes ("typed \"a\", \"b\""), or "nothing
// typed".
std::string typedWords(std::string_view input);

// The code of a C++ text as the compiler reads it, a line at a time: its comments gone (each a
// blank, so that one over several lines joins them), each run of blanks one blank and none at
// the ends, and no empty lines. A string or character literal stands as it is, and a line end
// within a raw string is part of its line: what a literal holds is never code.
std::vector<std::string> codeLines(std::string_view code);

// Those lines as one text, a line end between two: a comment added or an editor's reindenting
// is no change to given lines.
std::string squeezed(std::string_view code);

// Whether the given lines stand in `copy` by what they are: their code lines as a run of whole
// code lines of the copy, wherever it is, with the marks around them or without.
bool givenFound(std::string_view copy, std::string_view given);

// What the check says where they do not (before it shows the given lines, and after): that the
// lines between the marks have changed where the copy has both, else that the copy lacks them.
// Nothing where they stand in it, or the task has none.
struct GivenWords {
    std::string before;
    std::string after;
};
std::optional<GivenWords> givenProblem(std::string_view copy, std::string_view given);

// The words for a copy that compiles alone but not with the task's drivers: the drivers' own
// static_assert's ("the task asks for ...") where the compiler's messages hold one, else the
// task's `needs`.
std::string missingWords(std::string_view messages, std::string_view needs);

// What a crash means, for a learner: `code` is the signal (POSIX) or the exception code
// (Windows) that ended the program.
std::string crashWords(std::uint32_t code, bool windows);

// What a program that was stopped loses: "anything it wrote that was still waiting in the
// stream's buffer was lost with it (...)", for howFar and for ./run NAME's crash.
std::string bufferLost();

// Whether a sanitizer's report stands in a program's standard error: one that stopped it
// (undefined behaviour, a bad address), or LeakSanitizer's report of memory never given back.
bool sanitizerStopped(std::string_view errors);
bool leakReported(std::string_view errors);

}  // namespace lessons
