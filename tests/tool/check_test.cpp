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

// The fixture that the verdict, fill and passed-words tests start from: two numbers typed, a line
// each, and their total, 3 + 4 = 7, as the one expected line. A change to any of the three strings
// must also be made in the heading, the caret's column and the fill values below, which are worked
// out from them.
lessons::Session session() {
    lessons::Session session;
    session.name = "a total";
    session.input = "3\n4\n";
    session.output = "Total: 7\n";
    return session;
}

// Builds a finished run without starting one. `code` is the exit status where the ending is
// `exited`; the rows for a crash put a signal number there instead, such as SIGFPE or SIGABRT.
lessons::Outcome outcome(Ending ending, std::uint32_t code, std::string output,
                         std::string errors = "") {
    // The four values go in by position, and the times are not given here. So a plain `timedOut`
    // outcome carries no measured time, and the table expects the words about a loop for it, not
    // those about waiting.
    return {ending, code, std::move(output), std::move(errors)};
}

// A run stopped at the time limit after 3 seconds, busy (running, or waiting its turn for a
// processor) for `busy` of them, `processor` on one.
lessons::Outcome stoppedAfter(int processor, std::optional<int> busy) {
    lessons::Outcome stopped = outcome(Ending::timedOut, 0, "");
    // These 10000 milliseconds are the "10 seconds after its input ran out" in the expected words.
    stopped.time = std::chrono::milliseconds(10000);
    // The words give a bound in tenths that lies above the time used: 40 ms reads as "less than
    // 0.1 seconds" and 300 ms as "less than 0.4", since 0.3 would not be true of exactly 300.
    stopped.processorTime = std::chrono::milliseconds(processor);
    // Without a value the field stays as it was made, which is how a system that tells no busy
    // time looks to the judge. It must then decide by the processor time. Where both are known the
    // busy time decides: 200 ms of processor but 9700 ms busy is a loop, while 300 ms busy is a
    // wait.
    if (busy) {
        stopped.busyTime = std::chrono::milliseconds(*busy);
    }
    return stopped;
}

// The setting shared by the tests that judge a session. Nothing here sets the limits that the
// expected words spell out (1048576 bytes, 512 MB, 64 MB, 32 processes), nor any fills or compiler
// warnings; a test that needs fills, warnings or the full view adds them to its own copy.
lessons::Judging judging() {
    lessons::Judging judging;
    judging.sessions = 3;
    judging.copyName = "staff_roster-manager.cpp";
    return judging;
}

// Put together from three places: the 2 is the number passed to `judgeSession`, the 3 is
// `judging().sessions`, and the name and typed lines are the session's. The input "3\n4\n" is
// shown as two quoted items, without its line ends.
const char* const heading = "not yet. Session 2 of 3, a total (typed \"3\", \"4\"):";

TEST(ToolCheck, JudgesEachWayASessionCanGo) {
    using lessons::Verdict;
    // Rows fill this by position, so a new field belongs at the end, with a default, or each row
    // must change. `what` appears in the failure message and tells which row went wrong.
    struct Case {
        const char* what;
        lessons::Outcome outcome;
        Verdict verdict;
        // The mark keeps the two kinds of line apart: "W:it crashed..." must be flagged as the
        // check's words, while "terminate called" must come through as plain text, being what the
        // program itself wrote to standard error.
        std::string last;       // the last line shown ("W:" for the check's words), or "" for none
        bool reported = false;  // a sanitizer's report, which the caller tells in words
    };
    // Names a fault but gives no stack and no sizes, so it can lead to no verdict more exact than
    // the general `sanitizer`.
    const std::string asan = "==7==ERROR: AddressSanitizer: heap-use-after-free\n";
    const std::string leak =
        "==7==ERROR: LeakSanitizer: detected memory leaks\n"
        "    #1 0x4 in main staff_roster-manager.cpp:12\n";
    const std::string through =
        "lessons-check: delete-through-base\tManager\tPerson\tmine/staff_roster-manager.cpp:12\n";
    // This report knows sizes but no class names, so the words say "112 bytes as one of 72" and
    // call the class Base. Its place is a full path with a column after the line, 12:5, and the
    // line to be told is 12, not 5.
    const std::string mismatch =
        "==7==ERROR: AddressSanitizer: new-delete-type-mismatch on 0x6 in thread T0:\n"
        "  size of the allocated type:   112 bytes;\n"
        "  size of the deallocated type: 72 bytes.\n"
        "    #1 0x4 in main /p/mine/staff_roster-manager.cpp:12:5\n";
    // The caret in the rows with "Total: 8" stands after 20 spaces: 13 characters of label and
    // opening quote, then the 7 of "Total: " before the digit that differs. The space is shown as
    // a middle dot, two bytes in UTF-8 but one column, so the caret counts characters, not bytes.
    // In the sanitizer row the literal is split after \xB7 because the digit 7 that follows would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"right", outcome(Ending::exited, 0, "Total: 7\n"), Verdict::passes, ""},
        {"CRLF line ends", outcome(Ending::exited, 0, "Total: 7\r\n"), Verdict::passes, ""},
        {"still running", outcome(Ending::timedOut, 0, ""), Verdict::stillRunning,
         "W:it was still running, and busy, long after its input ran out: most likely a loop "
         "that does not end at the end of input. What do its reads do when nothing more comes? "
         "(A read at the end of input stores nothing, and every read after it fails at once.)"},
        // A loop on a busy machine: little of the processor, but busy all the time.
        {"still running, a loop that waits its turn", stoppedAfter(200, 9700),
         Verdict::stillRunning,
         "W:it was still running, and busy, long after its input ran out: most likely a loop "
         "that does not end at the end of input. What do its reads do when nothing more comes? "
         "(A read at the end of input stores nothing, and every read after it fails at once.)"},
        {"still running, waiting", stoppedAfter(40, 300), Verdict::stillRunning,
         "W:it was still running 10 seconds after its input ran out, but had used the processor "
         "for less than 0.1 seconds of them: it was waiting, not looping, most likely for a key "
         "at the console (system(\"pause\"), say) or in a sleep."},
        // Where the system tells only the processor time (Windows).
        {"still running, waiting, by the processor time", stoppedAfter(300, std::nullopt),
         Verdict::stillRunning,
         "W:it was still running 10 seconds after its input ran out, but had used the processor "
         "for less than 0.4 seconds of them: it was waiting, not looping, most likely for a key "
         "at the console (system(\"pause\"), say) or in a sleep."},
        {"too much", outcome(Ending::tooMuchOutput, 0, "x"), Verdict::tooMuchOutput,
         "W:it wrote more than 1048576 bytes and was stopped: most likely a loop that does not "
         "end, at the end of input, say."},
        {"too much memory", outcome(Ending::tooMuchMemory, 0, "Total"), Verdict::tooMuchMemory,
         "W:it used more than 512 MB of memory and was stopped: most likely a loop that keeps "
         "adding to a string or a vector, at the end of input, say."},
        // Before the sanitizer's report, which AddressSanitizer writes at its memory limit.
        {"too much memory, with AddressSanitizer",
         outcome(Ending::tooMuchMemory, 1, "", "==7==AddressSanitizer: hard rss limit exhausted"),
         Verdict::tooMuchMemory,
         "W:it used more than 512 MB of memory and was stopped: most likely a loop that keeps "
         "adding to a string or a vector, at the end of input, say."},
        {"a file too large", outcome(Ending::fileTooLarge, 0, ""), Verdict::fileTooLarge,
         "W:it tried to make a file larger than 64 MB and the system stopped it: most likely a "
         "loop that keeps writing to a file."},
        {"too many processes", outcome(Ending::tooManyProcesses, 0, ""), Verdict::tooManyProcesses,
         "W:it had more than 32 processes running at once and was stopped: most likely a loop "
         "that starts a program (with system or fork) again and again."},
        {"a child left running", outcome(Ending::childLeftRunning, 0, "Total: 7\n"),
         Verdict::leftRunning,
         "W:it left a process it started still running after it ended, which was then stopped: "
         "a program must wait for what it starts (system waits; after fork, waitpid does)."},
        // A sanitizer's report decides before the status or the output; the check shows how far
        // the program got, and leaves the report to the caller.
        {"sanitizer", outcome(Ending::exited, 1, "Total: 7\n", asan), Verdict::sanitizer,
         "  written:  \"Total:\xC2\xB7"
         "7\\n\"",
         true},
        {"sanitizer's SEGV", outcome(Ending::exited, 1, "", "ERROR: AddressSanitizer: SEGV on"),
         Verdict::crashed,
         "W:no line reached the output before it stopped: anything it wrote that was still "
         "waiting in the stream's buffer was lost with it (std::endl, or a read from std::cin, "
         "sends the buffer on).",
         true},
        // A delete through a base, which the check's own code stops before it is made (a line
        // of its own, and an abort), and AddressSanitizer as it is made (its report).
        {"a delete through a base", outcome(Ending::crashed, SIGABRT, "Total: 7\n", through),
         Verdict::deleteThroughBase,
         "W:it deleted a Manager through a pointer to Person at line 12 of your copy, and "
         "Person's destructor is not virtual. Deleting an object through a pointer to a base "
         "class is undefined behaviour unless that class's destructor is virtual: the delete "
         "knows only of a Person, so in practice only Person's destructor would run, and the "
         "Manager's own part would never be destroyed. Give Person a virtual destructor "
         "(virtual ~Person() = default;), and the same delete destroys the whole Manager."},
        {"a delete through a base, of another size",
         outcome(Ending::exited, 1, "Total: 7\n", mismatch), Verdict::deleteThroughBase,
         "W:it deleted an object of 112 bytes as one of 72 at line 12 of your copy "
         "(AddressSanitizer's new-delete-type-mismatch): most likely an object of a derived "
         "class, deleted through a pointer to its base class, whose destructor is not virtual. "
         "Deleting an object through a pointer to a base class is undefined behaviour unless "
         "that class's destructor is virtual. Give the base class a virtual destructor (virtual "
         "~Base() = default;, in its own name), or delete the object through a pointer to its "
         "own class.",
         true},
        {"crash", outcome(Ending::crashed, SIGFPE, "Tot"), Verdict::crashed,
         "W:it crashed: an arithmetic fault: an integer divided by zero, most likely."},
        {"crash with errors", outcome(Ending::crashed, SIGABRT, "", "terminate called\n"),
         Verdict::crashed, "terminate called"},
        {"another output", outcome(Ending::exited, 0, "Total: 8\n"), Verdict::lineDifferent,
         "                    ^"},
        // A leak counts only where the output is right: else the output is what to mend first.
        {"leak", outcome(Ending::exited, 0, "Total: 7\n", leak), Verdict::leak,
         "W:" + std::string(heading), true},
        {"leak and another output", outcome(Ending::exited, 0, "Total: 8\n", leak),
         Verdict::lineDifferent, "                    ^"},
        {"status", outcome(Ending::exited, 3, "Total: 7\n"), Verdict::status,
         "W:it wrote just what was expected, but ended with status 3, where 0 was expected (the "
         "value main returns is the status)."},
    };
    for (const Case& one : cases) {
        const lessons::Judged judged = lessons::judgeSession(session(), 2, one.outcome, judging());
        // Compared by their words, so that a mismatch prints which verdict was given.
        EXPECT_EQ(lessons::verdictWord(judged.verdict), lessons::verdictWord(one.verdict))
            << one.what;
        EXPECT_EQ(judged.reported, one.reported) << one.what;
        // An empty `last` means that nothing at all is shown, as for the two rows that pass. The
        // loop must go on here, before `front` and `back` are asked of an empty view.
        if (one.last.empty()) {
            EXPECT_TRUE(judged.view.empty()) << one.what;
            continue;
        }
        // An ASSERT, not an EXPECT: `front` and `back` of an empty vector are undefined behaviour.
        // It leaves the whole test, so the rows after a failing one are not run.
        ASSERT_FALSE(judged.view.empty()) << one.what;
        // Whatever the verdict, a session that does not pass opens with the same heading.
        EXPECT_EQ(judged.view.front().text, heading) << one.what;
        const lessons::Shown& last = judged.view.back();
        // In the leak row the first and the last line are the same one: the view is the heading
        // alone, and the report is left to the caller.
        EXPECT_EQ((last.words ? "W:" : "") + last.text, one.last) << one.what;
    }
}

TEST(ToolCheck, AcceptsAnotherOutputThatPassesAndComparesWithTheClosest) {
    lessons::Session drawn = session();
    drawn.output = "heads\nyou win\n";
    // A second output that is just as right, as for a program that draws by chance. The two share
    // no line, so an answer that mixes them matches neither.
    drawn.others = {"tails\nyou lose\n"};
    EXPECT_EQ(
        lessons::judgeSession(drawn, 2, outcome(Ending::exited, 0, "tails\nyou lose\n"), judging())
            .verdict,
        lessons::Verdict::passes);
    const lessons::Judged judged =
        lessons::judgeSession(drawn, 2, outcome(Ending::exited, 0, "tails\nyou win\n"), judging());
    EXPECT_EQ(judged.verdict, lessons::Verdict::lineDifferent);
    // Had `output` been chosen, the expected line would be "heads". `at` throws where the view is
    // shorter than four lines, which fails the test instead of reading past the end.
    EXPECT_EQ(judged.view.at(3).text, "  expected: \"you\xC2\xB7lose\\n\"");
}

// An output that differs where it holds what the build fills a value never set with: the words
// name the fill, where to look, and where the compiler warned; any other number is a line
// different.
TEST(ToolCheck, TellsAValueNeverSetByItsFill) {
    // `written` is the program's whole output and `warned` the lines of the copy where the
    // compiler warned. `words` is left empty in the rows that expect an ordinary difference, and
    // their last line is then not compared.
    struct Case {
        const char* written;
        lessons::Fills fills;
        std::vector<long> warned;
        lessons::Verdict verdict;
        std::string words;  // the last line shown, where it is the check's words
    };
    // Four bytes of 0xFE read as an int are -16843010. A total that starts there and has 3 and 4
    // added ends at -16843003, which is the "7 more" of the first row.
    const lessons::Fills gcc = lessons::fillsOf("GNU", true, true);
    // The second value is four bytes of 0xBE, exactly the fill, so its words have no "more than".
    // With no warned lines the closing sentence about the compiler is left out too. The last two
    // rows show that a number counts as a fill only if the build's own `Fills` hold it.
    const Case cases[] = {
        {"Total: -16843003\n",
         gcc,
         {12, 16},
         lessons::Verdict::neverSet,
         "a value never set, most likely: line 1 holds -16843003, which is 7 more than -16843010, "
         "the value that an int holds in the check's build until the program sets it: the build "
         "fills each local variable, and each member of a local object, that is given no value "
         "with the byte 0xFE. So look for a variable declared without a value (int count; where "
         "int count = 0; was meant) and then read or counted from, or for a member that a "
         "constructor leaves without one. Reading a value that was never set is undefined "
         "behaviour: in another build it may read as 0, or as anything. The compiler warned of a "
         "value read before it is set at lines 12 and 16 of your copy (its words stand above)."},
        {"Total: -1094795586\n",
         lessons::fillsOf("Clang", true, true),
         {},
         lessons::Verdict::neverSet,
         "a value never set, most likely: line 1 holds -1094795586, the value that an int in "
         "memory made with new holds in the check's build until the program sets it: "
         "AddressSanitizer fills such memory with the byte 0xBE. So look for a member that a "
         "constructor leaves without a value, in an object made with new. Reading a value that "
         "was never set is undefined behaviour: in another build it may read as 0, or as "
         "anything."},
        // Clang's fill, where GCC built the copy; and no fill at all.
        {"Total: -1431655766\n", gcc, {}, lessons::Verdict::lineDifferent, ""},
        {"Total: -16843010\n", lessons::Fills{}, {}, lessons::Verdict::lineDifferent, ""},
    };
    for (const Case& one : cases) {
        lessons::Judging filled = judging();
        filled.fills = one.fills;
        filled.unsetWarnings = one.warned;
        const lessons::Judged judged =
            lessons::judgeSession(session(), 2, outcome(Ending::exited, 0, one.written), filled);
        EXPECT_EQ(lessons::verdictWord(judged.verdict), lessons::verdictWord(one.verdict))
            << one.written;
        // Guards `back` below, and holds for the rows without words too, since none of these
        // outputs is right.
        ASSERT_FALSE(judged.view.empty());
        if (!one.words.empty()) {
            EXPECT_EQ(judged.view.back().text, one.words) << one.written;
        }
    }
}

TEST(ToolCheck, NamesADriversSessionAndShowsBothOutputsWithFull) {
    lessons::Session driven = session();
    // Nothing typed and a driver named together give the heading its other form: "nothing typed"
    // takes the place of the quoted lines, and the driver adds that our code runs instead of the
    // learner's main.
    driven.input = "";
    driven.driver = "sorted";
    lessons::Judging full = judging();
    full.full = true;
    const lessons::Judged judged =
        lessons::judgeSession(driven, 2, outcome(Ending::exited, 0, ""), full);
    EXPECT_EQ(judged.view.front().text,
              "not yet. Session 2 of 3, a total (nothing typed; our code runs instead of your "
              "main):");
    // `size()` is unsigned, so with fewer than four lines the subtraction below would wrap round
    // to a huge index.
    ASSERT_GE(judged.view.size(), 4U);
    // Counted from the end, as the lines before it are the usual comparison. The offset of 4 fits
    // an expected output of one line and a written one of none, which still takes a line,
    // "(nothing)"; a longer fixture would move it.
    EXPECT_EQ(judged.view[judged.view.size() - 4].text, "expected, in full:");
    EXPECT_EQ(judged.view.back().text, "     (nothing)");
}

TEST(ToolCheck, NamesTheCopyAsTheLearnerDoesInMessagesWithTheDrivers) {
    const std::string checked = "build/release/tasks/quiz/fifth/check.cpp";
    const std::string messages =
        "In file included from build/release/tasks/quiz/fifth/check.cpp:1:\n"
        "mine/quiz-fifth.cpp:3:5: error: expected ';' (mine/quiz-fifth.cpp:2)\n"
        "\n"
        "In file included from build/release/tasks/quiz/fifth/check.cpp:2:\n"
        "/p/tables/drivers/quiz-fifth.h:9:1: note: here\n\n";
    // The "In file included from" line goes where it leads to the learner's copy, and stays where
    // it leads to the driver. The root "/p/" is cut from the driver's path, and the blank lines at
    // the end are dropped while the one between the messages is kept.
    EXPECT_EQ(lessons::checkedMessages(messages, checked, "/p/"),
              "mine/quiz-fifth.cpp:3:5: error: expected ';' (mine/quiz-fifth.cpp:2)\n"
              "\n"
              "In file included from build/release/tasks/quiz/fifth/check.cpp:2:\n"
              "tables/drivers/quiz-fifth.h:9:1: note: here");
    EXPECT_EQ(lessons::checkedMessages("", checked, "/p/"), "");
}

TEST(ToolCheck, SaysWhichSessionsPassed) {
    lessons::Session first = session();
    first.name = "the sample";
    // The order here is the numbering in the words: sessions count from 1 and are parted by
    // semicolons.
    const std::vector<lessons::Session> sessions = {first, session()};
    EXPECT_EQ(lessons::passedWords(sessions, false),
              "passes: in each of its 2 sessions the program wrote exactly what was expected and "
              "ended as expected (1. the sample; 2. a total).");
    // The flag adds one sentence after the same words, with the space that parts them. Comparing
    // with the function's own answer for false checks just that addition; the words themselves are
    // checked above.
    EXPECT_EQ(lessons::passedWords(sessions, true),
              lessons::passedWords(sessions, false) + " The given lines are as they were given.");
}

}  // namespace
