// ./run's own words: they begin "./run: " and are folded between words at 100 columns, so that
// a path or a command is never cut (one longer than a line stands on a line of its own).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lessons {

// Each line of `text` folded at `width` columns, a character a column: a line that fits stays as
// it is; one that does not breaks at the last run of blanks that leaves at most `width` columns
// before it, the run dropped and every other blank kept. A word wider than the line (a path, a
// command) is never cut: it stands on a line of its own. Each line ends with a line end. The one
// fold of the tool: its words, the hints, the column of the tasks' list.
std::string folded(std::string_view text, std::size_t width = 100);

// "./run: " and the words, folded.
std::string said(std::string_view words);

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
