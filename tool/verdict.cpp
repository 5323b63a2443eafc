/*
 * Turns verdicts into words and words back into verdicts, with one table searched in both
 * directions, so that the two cannot drift apart. A search stops at the first match, so a verdict
 * or a word belongs in a single row.
 */
#include "tool/verdict.h"

#include <utility>

namespace lessons {
namespace {

// A new Verdict needs a row here. The order of the rows is the order in which allVerdictWords()
// lists them.
const std::pair<Verdict, const char*> verdictWords[] = {
    {Verdict::passes, "passes"},
    {Verdict::lineMissing, "line-missing"},
    {Verdict::lineTooMany, "line-too-many"},
    {Verdict::blankOrLineEnd, "blank-or-line-end"},
    {Verdict::lineDifferent, "line-different"},
    {Verdict::neverSet, "never-set"},
    {Verdict::status, "status"},
    {Verdict::crashed, "crashed"},
    {Verdict::sanitizer, "sanitizer"},
    {Verdict::deleteThroughBase, "delete-through-base"},
    {Verdict::leak, "leak"},
    {Verdict::stillRunning, "still-running"},
    {Verdict::tooMuchOutput, "too-much-output"},
    {Verdict::tooMuchMemory, "too-much-memory"},
    {Verdict::fileTooLarge, "file-too-large"},
    {Verdict::tooManyProcesses, "too-many-processes"},
    {Verdict::leftRunning, "left-running"},
    {Verdict::doesNotCompile, "does-not-compile"},
    {Verdict::missing, "missing"},
    {Verdict::givenChanged, "given-changed"},
};

}  // namespace

std::string verdictWord(Verdict verdict) {
    for (const auto& [one, word] : verdictWords) {
        if (one == verdict) {
            return word;
        }
    }
    // Reached by a verdict without a row; verdictNamed() does not read "?" back.
    return "?";
}

std::optional<Verdict> verdictNamed(std::string_view word) {
    for (const auto& [one, name] : verdictWords) {
        if (word == name) {
            return one;
        }
    }
    return std::nullopt;
}

std::string allVerdictWords() {
    std::string all;
    for (const auto& [one, word] : verdictWords) {
        // The std::string is needed: two plain character pointers cannot be added.
        all += (all.empty() ? "" : ", ") + std::string(word);
    }
    return all;
}

}  // namespace lessons
