// The check of a learner's copy for a task (./run --make NAME ID): the given lines are as the
// task gave them; then, session by session, the program is run with what the session types and
// must write exactly what it expects (or one of the other outputs it lists, where the program
// draws at random) and end with its status. A CRLF counts as a line end. The first session that
// fails is shown with the first line that differs and the kind of fault, in plain words; the
// verdict's word goes to a file for the caller.
//
// It reads what the configure wrote for the task (cmake/Tasks.cmake): sessions.txt (a line a
// session: number, status, name and driver, tab-separated), session-<n>.input, .output and
// .others, given.txt, needs.txt and drivers.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tool/compare.h"
#include "tool/process.h"

namespace lessons {

namespace fs = std::filesystem;

struct TaskCheck {
    fs::path task;     // the task's folder in a build tree
    fs::path copy;     // the learner's copy
    fs::path program;  // the copy, built already (with the drivers, where the task has them)
    fs::path result;   // a file for the verdict's word; none where empty
    fs::path report;   // a file for a sanitizer's report, which the caller tells in words
    bool full = false;
    // The compiler's messages on the copy with the drivers, where only the copy alone compiled.
    std::optional<fs::path> missing;
    // More changes to the sessions' environment, after the check's own: a value sets a
    // variable, none removes it (ASAN_SYMBOLIZER_PATH, for a caller that found a symbolizer).
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;

    // Where the check builds the copy itself (the test build's checks of our copies):
    // the build tree's one-file.txt, and the project's folder, where the compiler runs.
    std::optional<fs::path> recipe;
    fs::path root;
    std::string say = "./run:";  // begins the check's own lines
    std::chrono::milliseconds timeout{3000};
    // For a test: the verdict expected, a pattern (CMake's syntax) the check's words must
    // match, and one they, and the compiler's messages shown, must not.
    std::optional<std::string> expect;
    std::optional<std::string> says;
    std::optional<std::string> saysNot;
};

// Does the check, writing what it shows to std::cerr. Returns 0, or 1 where a test's
// expectation fails, or where nobody asked for the verdict and it is not "passes".
int checkTask(const TaskCheck& check);

// A session of a task, as the configure wrote it.
struct Session {
    std::string number;
    int status = 0;
    std::string name;
    std::string driver;  // empty: the copy's own main
    std::string input;
    std::string output;
    std::string others;  // other outputs that pass, each ended by the byte 0x1E
};

// How one session went, judged: the verdict's word ("passes" or a fault), the lines that say
// it, and whether the program's standard error is a sanitizer's report that the caller keeps.
struct Judged {
    std::string kind = "passes";
    View view;
    bool reported = false;
};

struct Judging {
    std::size_t sessions = 1;       // how many the task has
    std::string seconds = "3";      // the time limit, in words
    std::size_t tooMuch = 1 << 20;  // bytes of output that stop a program
    bool keepReport = false;        // a caller tells a sanitizer's report itself
    bool full = false;
    std::string copyName;  // the copy's file name, which a leak's report names
    bool windows = false;  // exception codes rather than signals
};

Judged judgeSession(const Session& session, const Outcome& outcome, const Judging& judging);

// The check's words after every session passed.
std::string passedWords(const std::vector<Session>& sessions, bool hasGiven);

// The check's own words folded as CMake's message() of them was: between words, within 100
// columns; a word longer than that stays whole.
std::string foldedWords(std::string_view line);

}  // namespace lessons
