// The check of a learner's copy for a task (./run --make NAME ID), the same for learners and the
// tests: the copy, as read once, is compiled (with the task's drivers, where it has them, and the
// sanitizers, where the compiler has them); the given lines must stand in it as the task gave them;
// then, session by session, the program runs in a folder of its own with what the session types,
// and must write exactly what it expects (or one of the other outputs it lists, where the program
// draws at random) and end with its status. A CRLF counts as a line end. The first session that
// fails is shown with the first line that differs and the kind of fault, in plain words.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tool/build.h"
#include "tool/compare.h"
#include "tool/fill.h"
#include "tool/generate.h"
#include "tool/process.h"
#include "tool/tables.h"
#include "tool/verdict.h"

namespace lessons {

// How one session went, judged: the verdict, the lines that say it, and whether the program's
// standard error is a sanitizer's report, which the caller tells in words.
struct Judged {
    Verdict verdict = Verdict::passes;
    View view;
    bool reported = false;
};

struct Judging {
    std::size_t sessions = 1;       // how many the task has
    std::string seconds = "10";     // the time limit, in words
    std::size_t tooMuch = 1 << 20;  // bytes of output that stop a program
    bool full = false;
    std::string copyName;             // the copy's file name, which a leak's report names
    bool windows = false;             // exception codes rather than signals
    Fills fills;                      // what the build fills a value never set with
    std::vector<long> unsetWarnings;  // the copy's lines where the compiler warned of one
};

// The session `number` (counted from 1) of its task, judged by how its run ended. An output
// that differs where it holds a value never set (fill.h) is told as such, and so is a delete
// through a pointer to a base class whose destructor is not virtual (deletes.h), whether the
// check's own code or AddressSanitizer stopped it.
Judged judgeSession(const Session& session, std::size_t number, const Outcome& outcome,
                    const Judging& judging);

// The compiler's messages on the file `checked` (as the compiler was given it), which includes
// the copy and then the drivers, named as the learner names the copy: without the line that
// says where it was included, and from the project's folder (`prefix`, the folder and a slash).
std::string checkedMessages(std::string_view messages, std::string_view checked,
                            std::string_view prefix);

// The check's words after every session passed, the drawn ones (from `seed`) too.
std::string passedWords(const std::vector<Session>& sessions, bool hasGiven,
                        const std::vector<Generated>& generated = {}, std::uint32_t seed = 0);

// What a check needs.
struct CheckInput {
    const Task* task = nullptr;
    std::string copyName;        // the learner's copy, from the project's folder: mine/NAME-ID.cpp
    std::string copyText;        // as read once: what is compiled, and what a pass is kept for
    std::filesystem::path root;  // the project's folder, where the compiler runs
    Recipe recipe;
    std::filesystem::path work;  // a folder of the check's own: the program, the runs' folders
    std::optional<std::filesystem::path> drivers;  // the task's drivers, where it has them
    // For the tests: the drivers compiled as they are, so that a warning in them is seen; a
    // learner's check includes them as a system header, which keeps such warnings to itself.
    bool driversAsTheyAre = false;
    bool full = false;
    // A session stops after 3 seconds on the processor, which a loop reaches however busy the
    // machine, or 10 seconds in all, for a program that only waits.
    std::chrono::seconds processor{3};
    std::chrono::seconds timeout{10};
    // More for the sessions' environment (the symbolizer that a report of clang's needs).
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    // Our solution, which tells what the copy must write on data drawn at random: its text, and
    // a folder where it is built once, for every check of the task.
    std::string oursText;
    std::filesystem::path oursWork;
    std::uint32_t seed = 1;   // the drawn data comes from it
    std::uint32_t seeds = 1;  // for the tests: the drawn sessions on this many seeds in a row
};

// What a check found.
struct CheckResult {
    Verdict verdict = Verdict::passes;
    std::string checksum;     // of the text checked, as mine/progress.txt keeps it
    Compiled compiled;        // the compiler's messages on the copy, as the learner names it
    std::string withDrivers;  // for `missing`: the messages on the copy with the drivers
    View view;                // the check's own lines, after the compiler's messages
    std::string report;       // a sanitizer's report, which the caller tells in words
    // Where the session that failed was drawn at random: the seed that replays it, and the words
    // that say so, to follow the report.
    std::optional<std::uint32_t> seed;
    std::string drawn;
    // For the tests, with more than one seed: where the copy failed on the data of one, the
    // seeds on which it passed all the same (a wrong copy must fail on every one).
    std::vector<std::uint32_t> passedSeeds;
};

CheckResult checkCopy(const CheckInput& input);

}  // namespace lessons
