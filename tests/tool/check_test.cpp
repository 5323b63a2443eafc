// The verdict on a session of a task's check, from how its run ended and what it wrote, and the
// check's own words: no compiler and no program run, only the runner's outcome as it would be.
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/check.h"

namespace {

using lessons::Ending;

lessons::Session session() {
    lessons::Session session;
    session.number = "2";
    session.name = "a total";
    session.input = "3\n4\n";
    session.output = "Total: 7\n";
    return session;
}

lessons::Outcome outcome(Ending ending, std::uint32_t code, std::string output,
                         std::string errors = "") {
    return {ending, code, std::move(output), std::move(errors)};
}

// A run stopped at the time limit after 3 seconds, busy (running, or waiting its turn for a
// processor) for `busy` of them, `processor` on one.
lessons::Outcome stoppedAfter(int processor, std::optional<int> busy) {
    lessons::Outcome stopped = outcome(Ending::timedOut, 0, "");
    stopped.time = std::chrono::milliseconds(3000);
    stopped.processorTime = std::chrono::milliseconds(processor);
    if (busy) {
        stopped.busyTime = std::chrono::milliseconds(*busy);
    }
    return stopped;
}

lessons::Judging judging() {
    lessons::Judging judging;
    judging.sessions = 3;
    judging.copyName = "staff_roster-manager.cpp";
    return judging;
}

const char* const heading = "not yet. Session 2 of 3, a total (typed \"3\", \"4\"):";

TEST(ToolCheck, JudgesEachWayASessionCanGo) {
    struct Case {
        const char* what;
        lessons::Outcome outcome;
        const char* kind;
        std::string last;  // the last line shown ("W:" for the check's words), or "" for none
    };
    const std::string asan = "==7==ERROR: AddressSanitizer: heap-use-after-free\n";
    const std::string leak =
        "==7==ERROR: LeakSanitizer: detected memory leaks\n"
        "    #1 0x4 in main staff_roster-manager.cpp:12\n";
    const Case cases[] = {
        {"right", outcome(Ending::exited, 0, "Total: 7\n"), "passes", ""},
        {"CRLF line ends", outcome(Ending::exited, 0, "Total: 7\r\n"), "passes", ""},
        {"still running", outcome(Ending::timedOut, 0, ""), "still-running",
         "W:it was still running 3 seconds after its input ran out: most likely a loop that "
         "does not end at the end of input. What do its reads do when nothing more comes? (A "
         "read that fails stores nothing, and fails again at once.)"},
        // A loop on a busy machine: little of the processor, but busy all the time.
        {"still running, a loop that waits its turn", stoppedAfter(200, 2900), "still-running",
         "W:it was still running 3 seconds after its input ran out: most likely a loop that "
         "does not end at the end of input. What do its reads do when nothing more comes? (A "
         "read that fails stores nothing, and fails again at once.)"},
        {"still running, waiting", stoppedAfter(40, 100), "still-running",
         "W:it was still running 3 seconds after its input ran out, but had used the processor "
         "for less than 0.1 seconds of them: it was waiting, not looping, most likely for a key at "
         "the "
         "console (system(\"pause\"), say) or in a sleep."},
        // Where the system tells only the processor time (Windows).
        {"still running, waiting, by the processor time", stoppedAfter(300, std::nullopt),
         "still-running",
         "W:it was still running 3 seconds after its input ran out, but had used the processor "
         "for less than 0.4 seconds of them: it was waiting, not looping, most likely for a key at "
         "the "
         "console (system(\"pause\"), say) or in a sleep."},
        {"too much", outcome(Ending::tooMuchOutput, 0, "x"), "too-much-output",
         "W:it wrote more than 1048576 bytes and was stopped: most likely a loop that does not "
         "end, at the end of input, say."},
        {"too much memory", outcome(Ending::tooMuchMemory, 0, "Total"), "too-much-memory",
         "W:it used more than 512 MB of memory and was stopped: most likely a loop that keeps "
         "adding to a string or a vector, at the end of input, say."},
        // Before the sanitizer's report, which AddressSanitizer writes at its memory limit.
        {"too much memory, with AddressSanitizer",
         outcome(Ending::tooMuchMemory, 1, "", "==7==AddressSanitizer: hard rss limit exhausted"),
         "too-much-memory",
         "W:it used more than 512 MB of memory and was stopped: most likely a loop that keeps "
         "adding to a string or a vector, at the end of input, say."},
        {"a file too large", outcome(Ending::fileTooLarge, 0, ""), "file-too-large",
         "W:it tried to make a file larger than 64 MB and the system stopped it: most likely a "
         "loop that keeps writing to a file."},
        {"too many processes", outcome(Ending::tooManyProcesses, 0, ""), "too-many-processes",
         "W:it had more than 32 processes running at once and was stopped: most likely a loop "
         "that starts a program (with system or fork) again and again."},
        {"a child left running", outcome(Ending::childLeftRunning, 0, "Total: 7\n"), "left-running",
         "W:it left a process it started still running after it ended, which was then stopped: "
         "a program must wait for what it starts (system waits; after fork, waitpid does)."},
        // A sanitizer's report decides before the status or the output.
        {"sanitizer", outcome(Ending::exited, 1, "Total: 7\n", asan), "sanitizer", asan},
        {"sanitizer's SEGV", outcome(Ending::exited, 1, "", "ERROR: AddressSanitizer: SEGV on"),
         "crashed", "ERROR: AddressSanitizer: SEGV on"},
        {"crash", outcome(Ending::crashed, SIGFPE, "Tot"), "crashed",
         "W:it crashed: an arithmetic fault: an integer divided by zero, most likely."},
        {"crash with errors", outcome(Ending::crashed, SIGABRT, "", "terminate called\n"),
         "crashed", "terminate called"},
        {"another output", outcome(Ending::exited, 0, "Total: 8\n"), "line-different",
         "                    ^"},
        // A leak counts only where the output is right: else the output is what to mend first.
        {"leak", outcome(Ending::exited, 0, "Total: 7\n", leak), "leak", leak},
        {"leak and another output", outcome(Ending::exited, 0, "Total: 8\n", leak),
         "line-different", "                    ^"},
        {"status", outcome(Ending::exited, 3, "Total: 7\n"), "status",
         "W:it wrote just what was expected, but ended with status 3, where 0 was expected (the "
         "value main returns is the status)."},
    };
    for (const Case& one : cases) {
        const lessons::Judged judged = lessons::judgeSession(session(), one.outcome, judging());
        EXPECT_EQ(judged.kind, one.kind) << one.what;
        EXPECT_FALSE(judged.reported) << one.what;
        if (one.last.empty()) {
            EXPECT_TRUE(judged.view.empty()) << one.what;
            continue;
        }
        ASSERT_GE(judged.view.size(), 2U) << one.what;
        EXPECT_EQ(judged.view.front().text, heading) << one.what;
        const lessons::Shown& last = judged.view.back();
        EXPECT_EQ((last.words ? "W:" : "") + last.text, one.last) << one.what;
    }
}

TEST(ToolCheck, LeavesASanitizersReportToTheCallerThatKeepsIt) {
    lessons::Judging keeping = judging();
    keeping.keepReport = true;
    const lessons::Judged stopped = lessons::judgeSession(
        session(), outcome(Ending::exited, 1, "", "ERROR: AddressSanitizer: x"), keeping);
    EXPECT_EQ(stopped.kind, "sanitizer");
    EXPECT_TRUE(stopped.reported);
    ASSERT_EQ(stopped.view.size(), 2U);  // the heading and how far it got, no report
    EXPECT_EQ(stopped.view[1].text.rfind("no line reached the output", 0), 0U);
    const lessons::Judged leaked = lessons::judgeSession(
        session(), outcome(Ending::exited, 0, "Total: 7\n", "ERROR: LeakSanitizer: x"), keeping);
    EXPECT_EQ(leaked.kind, "leak");
    EXPECT_TRUE(leaked.reported);
    EXPECT_EQ(leaked.view.size(), 1U);
}

TEST(ToolCheck, NamesTheLeaksPlaceInTheCopy) {
    const lessons::Judged judged = lessons::judgeSession(
        session(),
        outcome(Ending::exited, 0, "Total: 7\n",
                "ERROR: LeakSanitizer\n in f staff_roster-manager.cpp:x\n in g "
                "staff_roster-manager.cpp:41:9\n"),
        judging());
    ASSERT_EQ(judged.view.size(), 3U);
    EXPECT_EQ(judged.view[1].text.rfind("it wrote just what was expected, but memory made with "
                                        "`new` at staff_roster-manager.cpp:41 is never given",
                                        0),
              0U);
}

TEST(ToolCheck, AcceptsAnotherOutputThatPassesAndComparesWithTheClosest) {
    lessons::Session drawn = session();
    drawn.output = "heads\nyou win\n";
    drawn.others = "tails\nyou lose\n\x1E";
    EXPECT_EQ(
        lessons::judgeSession(drawn, outcome(Ending::exited, 0, "tails\nyou lose\n"), judging())
            .kind,
        "passes");
    const lessons::Judged judged =
        lessons::judgeSession(drawn, outcome(Ending::exited, 0, "tails\nyou win\n"), judging());
    EXPECT_EQ(judged.kind, "line-different");
    EXPECT_EQ(judged.view.at(3).text, "  expected: \"you\xC2\xB7lose\\n\"");
}

TEST(ToolCheck, NamesADriversSessionAndShowsBothOutputsWithFull) {
    lessons::Session driven = session();
    driven.input = "";
    driven.driver = "sorted";
    lessons::Judging full = judging();
    full.full = true;
    const lessons::Judged judged =
        lessons::judgeSession(driven, outcome(Ending::exited, 0, ""), full);
    EXPECT_EQ(judged.view.front().text,
              "not yet. Session 2 of 3, a total (nothing typed; our code runs instead of your "
              "main):");
    ASSERT_GE(judged.view.size(), 4U);
    EXPECT_EQ(judged.view[judged.view.size() - 4].text, "expected, in full:");
    EXPECT_EQ(judged.view.back().text, "     (nothing)");
}

TEST(ToolCheck, SaysWhichSessionsPassed) {
    lessons::Session first = session();
    first.number = "1";
    first.name = "the sample";
    const std::vector<lessons::Session> sessions = {first, session()};
    EXPECT_EQ(lessons::passedWords(sessions, false),
              "passes: in each of its 2 sessions the program wrote exactly what was expected and "
              "ended as expected (1. the sample; 2. a total).");
    EXPECT_EQ(lessons::passedWords(sessions, true),
              lessons::passedWords(sessions, false) + " The given lines are as they were given.");
}

TEST(ToolCheck, ReadsATestsPatternAsCMakeDoes) {
    // CMake's "." matches a line end too; an escaped one, or one in brackets, is a dot.
    EXPECT_EQ(lessons::ecmaScriptPattern("a.*b\\.c[.]"), "a[\\s\\S]*b\\.c[.]");
    EXPECT_EQ(lessons::ecmaScriptPattern("[]x.]."), "[\\]x.][\\s\\S]");
    EXPECT_EQ(lessons::ecmaScriptPattern("[^].]."), "[^\\].][\\s\\S]");
}

TEST(ToolCheck, FoldsItsWordsBetweenWordsWithin100Columns) {
    const std::string word(30, 'w');
    const std::string line = "./run: " + word + " " + word + " " + word + " " + word;
    EXPECT_EQ(lessons::foldedWords(line),
              "./run: " + word + " " + word + " " + word + "\n" + word + "\n");
    EXPECT_EQ(lessons::foldedWords(std::string(120, 'x')), std::string(120, 'x') + "\n");
    EXPECT_EQ(lessons::foldedWords("short"), "short\n");
}

}  // namespace
