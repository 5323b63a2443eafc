// What a task's check can find, and the word for each, as the tables and the check's words name
// it: one list, which the check gives its verdicts from and the tables' reader knows them by.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lessons {

// A pass, or the kind of fault, each with its own words.
enum class Verdict {
    passes,
    lineMissing,
    lineTooMany,
    blankOrLineEnd,
    lineDifferent,
    neverSet,
    status,
    crashed,
    sanitizer,
    deleteThroughBase,
    leak,
    stillRunning,
    tooMuchOutput,
    tooMuchMemory,
    fileTooLarge,
    tooManyProcesses,
    leftRunning,
    doesNotCompile,
    missing,
    givenChanged,
};

// The verdict as the tables name it: "passes", "line-missing", ...
std::string verdictWord(Verdict verdict);
std::optional<Verdict> verdictNamed(std::string_view word);

// Every verdict's word, in the list's order: "passes, line-missing, ..., given-changed".
std::string allVerdictWords();

}  // namespace lessons
