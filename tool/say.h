// ./run's own words: they begin "./run: " and are folded between words at 100 columns, so that
// a path or a command is never cut (one longer than a line stands on a line of its own).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lessons {

// Each line of `text` that is wider than 100 columns, folded between words: a line that fits
// stays as it is, blanks and all; one that does not becomes its words, one blank between them,
// and the lines after the first have no "./run: " of their own. Each line ends with a line end.
std::string folded(std::string_view text);

// "./run: " and the words, folded.
std::string said(std::string_view words);

// One line folded as CMake's message() folded the check's words, which learners have met since:
// at the last blank within 100 bytes, each blank where it breaks dropped and the others kept; a
// word longer than that stays whole.
std::string foldedWords(std::string_view line);

// What ends a job with a word to the learner and status 2 (a name ./run does not know, a tool
// missing): what() is ./run's words without "./run: ", which main prints through said().
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What ends a job that has already said all it had to (the compiler's messages and ./run's
// words on them, the output of a build that failed): main only ends with `status`. Not an
// exception of the std::exception family, so that no handler for those takes it for an error.
struct Exit {
    int status;
};

}  // namespace lessons
