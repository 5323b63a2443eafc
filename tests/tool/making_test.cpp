// ./run --make's cores: the list of tasks, its column folded as ./run's words are,
// the options after a task, the hints one at a time, and a copy's words and kept name.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/making.h"

namespace {

// Checks the wording and the small decisions behind ./run --make by comparing whole strings and
// lists with what the functions return. The tests run tables of cases, with paths passed as plain
// text and the presence of a copy as a bool. someTasks and hintedTask build a fresh value at each
// call, so a test may change its task without touching another's. The hint tests share one cycle:
// nextHint takes the hints already seen and the last fault and gives the longer list, while
// hintsSeen, seenField, readLastFault and lastFaultField turn those two values to and from text.
TEST(ToolMaking, PutsTheLabelInAColumn) {
    // Sized to the fold: the text starts after 19 characters (2 blanks, 16 for the label, 1
    // blank), so 80 zeros end at 99 and " word" would reach 104, past the limit of 100. With one
    // zero more the line is exactly 100 and still whole, and both blanks at the fold are dropped.
    const std::string zeros(80, '0');
    struct Case {
        std::string label;
        std::string text;
        std::string shown;  // what ./run prints
    };
    // In the second case the first line ends at 97 characters, and " the" would make it 101. An
    // empty label still keeps the 19 blanks, and a label longer than 16 is not cut: it pushes its
    // text along, one blank after it.
    const std::vector<Case> cases = {
        {"manager", "Add a Manager.", "  manager          Add a Manager.\n"},
        {"manager",
         "Add a Manager class, derived from Employee, with a team size; print it through the "
         "list of people as the others are printed (not started)",
         "  manager          Add a Manager class, derived from Employee, with a team size; print "
         "it through\n"
         "                   the list of people as the others are printed (not started)\n"},
        {"", "unavailable: the line std::vector<Person*> people is not in records/staff_roster.cpp",
         "                   unavailable: the line std::vector<Person*> people is not in\n"
         "                   records/staff_roster.cpp\n"},
        {"x", zeros + " word", "  x                " + zeros + "\n                   word\n"},
        {"x", zeros + "0  b", "  x                " + zeros + "0\n                   b\n"},
        {"a-label-longer-than-sixteen", "text", "  a-label-longer-than-sixteen text\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::inColumn(one.label, one.text), one.shown) << one.text;
    }
}

std::vector<lessons::TaskItem> someTasks() {
    // The order matters: the test of stale tasks takes the second entry because its last field,
    // the stale reason, is filled. The first entry's is empty, which marks a task that can be
    // made.
    return {
        {"staff_roster", "manager", "mine/staff_roster-manager.cpp", "Add a Manager.", ""},
        {"quiz", "fifth", "mine/quiz-fifth.cpp", "A fifth question.",
         "the line x is not in interactive/quiz.cpp"},
    };
}

TEST(ToolMaking, ListsTasksWithTheirStates) {
    // The listing asks its caller for each task's state, so these cases need no copies to exist.
    // The two programs get different answers, which shows that each task is asked about by itself.
    const auto state = [](const lessons::TaskItem& task) {
        return task.program == "quiz" ? std::string("started") : std::string("passes");
    };
    struct Case {
        // Empty lists every program's tasks, with the state in a column; a name keeps that
        // program's alone, with the task's text and the state in brackets after it.
        std::string only;
        std::string listed;
    };
    // The staff_roster heading has 96 characters up to "checks", and " it):" would make 101, so it
    // folds there. The one for game is 85 long and stays on one line.
    const std::vector<Case> cases = {
        {"",
         "A task for each program (./run --make NAME lists its words; ./run --make NAME ID\n"
         "makes it in a copy of your own, then checks it):\n"
         "  staff_roster     manager          passes\n"
         "  quiz             fifth            started\n"
         "                   unavailable: the line x is not in interactive/quiz.cpp\n"},
        // A heading wider than 100 columns, folded as ./run's words are.
        {"staff_roster",
         "Tasks with staff_roster (./run --make staff_roster ID makes one in a copy of your own "
         "and checks\nit):\n"
         "  manager          Add a Manager. (passes)\n"},
        {"game",
         "Tasks with game (./run --make game ID makes one in a copy of your own and checks it):\n"
         "  (none: tasks come with the programs of the project, which ./run lists)\n"},
        {"family_heritage",
         "Tasks with family_heritage (./run --make family_heritage ID makes one in a copy of "
         "your own and\nchecks it):\n"
         "  (none: tasks come with the programs of the project, which ./run lists)\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::taskListing(someTasks(), one.only, state), one.listed) << one.only;
    }
}

TEST(ToolMaking, ReadsTheOptionsAfterATask) {
    struct Case {
        std::vector<std::string> options;
        // Empty when no action was asked for. --full and --yes are flags beside the action, so
        // they combine with it and may stand before or after it.
        std::string action;
        bool full;
        bool yes;
    };
    const std::vector<Case> cases = {
        {{}, "", false, false},
        {{"--watch", "--full"}, "--watch", true, false},
        {{"--yes", "--reset"}, "--reset", false, true},
        {{"--hint", "--hint"}, "--hint", false, false},  // asked twice is asked once
    };
    for (const Case& one : cases) {
        const auto read = lessons::readTaskOptions(one.options);
        EXPECT_EQ(read.action, one.action);
        EXPECT_EQ(read.full, one.full);
        EXPECT_EQ(read.yes, one.yes);
    }
    // Two things asked at once: neither is done, rather than the last one alone.
    try {
        // --full stands between the two actions, so the clash must be noticed across a flag, and
        // the message names the two in the order given.
        lessons::readTaskOptions({"--hint", "--full", "--reset"});
        // Without this, a call that threw nothing would skip the catch and the test would pass
        // having compared nothing.
        ADD_FAILURE() << "took --hint with --reset";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "--hint and --reset do not go together: ask for one of --watch, --hint, "
                  "--solution and --reset at a time");
    }
    for (const std::string wrong : {"--wacth", "-y", "manager", ""}) {
        try {
            // The wrong word comes after a good option, so a valid start must not hide it. An
            // empty word is refused like the others.
            lessons::readTaskOptions({"--hint", wrong});
            ADD_FAILURE() << "took '" << wrong << "'";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "no option '" + wrong + "' for a task; ./run --help tells them");
        }
    }
}

TEST(ToolMaking, AStaleTaskStillChecksACopyThatIsThere) {
    auto task = someTasks()[1];
    struct Case {
        std::string action;
        bool copyThere;
        bool stops;
    };
    // For a stale task, a plain check and --watch stop only where there is no copy, --hint goes on
    // even without one, and --solution and --reset stop even where a copy is there.
    const std::vector<Case> cases = {
        {"", true, false},        {"--watch", true, false}, {"", false, true},
        {"--watch", false, true}, {"--hint", false, false}, {"--solution", true, true},
        {"--reset", true, true},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::staleStops(task, one.action, one.copyThere), one.stops)
            << one.action << (one.copyThere ? " with a copy" : " without one");
    }
    // With no stale reason the same call goes through, even with no copy: it is the reason that
    // stops a task, not the lack of a copy alone.
    task.stale = "";
    EXPECT_FALSE(lessons::staleStops(task, "--solution", false));
}

// A task with three sessions and three hints: one for any failure, one for the third session,
// one for a program still running at the end of input.
lessons::Task hintedTask() {
    lessons::Task task;
    // Sessions are counted from 1 by their place here, so a fault in session 3 means "a check of
    // ours". Moving an entry changes what the numbers in the tests below refer to.
    task.sessions = {{"the sample", true, "", "", {}, 0, "", ""},
                     {"the end of input at once", false, "", "", {}, 0, "", ""},
                     {"a check of ours", false, "", "", {}, 0, "another", ""}};
    // The second field lists session names and the third lists faults that a hint is for; with
    // both empty it suits any failure. Hints too are numbered from 1 by their place.
    task.hints = {{"Derive it.", {}, {}},
                  {"Call the base's printInfo.", {"a check of ours"}, {}},
                  {"Stop when a read fails.", {}, {"still-running"}}};
    return task;
}

TEST(ToolMaking, ShowsOneHintMoreEachTime) {
    lessons::Task task = hintedTask();
    // Leaves two hints, so that the table can reach the end of the list.
    task.hints.pop_back();
    struct Case {
        std::vector<int> seenBefore;
        // The numbers are places in the task's list, in the order shown, with the new one added
        // last. The "Hint 1 of 2" in the text counts that order instead: after {2}, the task's
        // second hint is printed as Hint 1. With all seen, the list stays as it was and the same
        // text is shown again.
        std::vector<int> seen;
        std::string text;
        std::string words;
    };
    const std::string again = "--hint again for the next one.";
    const std::string every = "that is every hint; --solution shows our solution.";
    const std::vector<Case> cases = {
        {{}, {1}, "Hint 1 of 2: Derive it.\n", again},
        {{1}, {1, 2}, "Hint 1 of 2: Derive it.\nHint 2 of 2: Call the base's printInfo.\n", every},
        {{1, 2},
         {1, 2},
         "Hint 1 of 2: Derive it.\nHint 2 of 2: Call the base's printInfo.\n",
         every},
        // Seen in another order (for an earlier failure): shown in the order seen.
        {{2}, {2, 1}, "Hint 1 of 2: Call the base's printInfo.\nHint 2 of 2: Derive it.\n", every},
    };
    for (const Case& one : cases) {
        const auto shown = lessons::nextHint(task, one.seenBefore, {});
        EXPECT_EQ(shown.seen, one.seen);
        EXPECT_EQ(shown.text, one.text);
        EXPECT_EQ(shown.words, one.words);
    }
    // Folded at 100 columns as ./run's words are.
    const std::string zeros(95, '0');
    // "Hint 1 of 1: " takes 13 characters and the zeros 95, together 108, so the hint starts on a
    // line of its own, where its 99 characters fit.
    task.hints = {{zeros + " a b", {}, {}}};
    EXPECT_EQ(lessons::nextHint(task, {}, {}).text, "Hint 1 of 1:\n" + zeros + " a b\n");
    // A task without hints is no error: it gets the same closing words as one whose hints are all
    // seen.
    task.hints.clear();
    EXPECT_EQ(lessons::nextHint(task, {}, {}).words, every);
}

TEST(ToolMaking, ShowsFirstTheHintForWhatFailed) {
    const lessons::Task task = hintedTask();
    struct Case {
        const char* what;
        // The session's number and the fault's name; session 0 is a fault that belongs to no
        // session, such as a failed compile.
        lessons::LastFault last;
        std::vector<int> seenBefore;
        std::vector<int> seen;
    };
    // An unseen hint that fits the fault comes first, else the first unseen one. For {3,
    // "still-running"} hint 2 fits by its session and hint 3 by its fault, and the earlier wins.
    // With both seen, hint 1 is next. Session 7 is past the three that exist, so it must match
    // nothing rather than be looked up.
    const std::vector<Case> cases = {
        {"nothing known", {}, {}, {1}},
        {"the sample differs", {1, "line-different"}, {}, {1}},
        {"the check of ours differs", {3, "line-different"}, {}, {2}},
        {"then the rest in order", {3, "line-different"}, {2}, {2, 1}},
        {"still running in session 2", {2, "still-running"}, {1}, {1, 3}},
        {"one for the session and one for the fault", {3, "still-running"}, {}, {2}},
        {"both seen: the next in order", {3, "still-running"}, {2, 3}, {2, 3, 1}},
        {"a session that the task no longer has", {7, "line-missing"}, {}, {1}},
        {"a copy that does not compile", {0, "does-not-compile"}, {}, {1}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::nextHint(task, one.seenBefore, one.last).seen, one.seen) << one.what;
    }
    const auto fitted = lessons::nextHint(task, {}, {3, "line-different"});
    EXPECT_EQ(fitted.text, "Hint 1 of 3: Call the base's printInfo.\n");
    EXPECT_EQ(fitted.words,
              "the last hint is for what your last check found (session 3); --hint again for the "
              "next one.");
    // Session 0 leaves out the "(session ...)" part, and since hint 3 was the last unseen, the
    // ending is that of a finished list.
    EXPECT_EQ(lessons::nextHint(task, {1, 2}, {0, "still-running"}).words,
              "the last hint is for what your last check found; that is every hint; --solution "
              "shows our solution.");
}

TEST(ToolMaking, ReadsTheHintsSeenAndTheLastFault) {
    struct Case {
        std::string seen;
        std::string count;
        std::vector<int> numbers;
    };
    // The count matters only when the list is "-" or empty: "3,1" with 2 and "3,x,9,1,3" with 5
    // both give {3, 1}. The 3 passed below is the number of hints the task has, which bounds both
    // forms.
    const std::vector<Case> cases = {
        {"-", "0", {}},
        {"-", "2", {1, 2}},          // as an older ./run kept them: the first two
        {"-", "9", {1, 2, 3}},       // never more than there are
        {"-", "-3", {}},             // a count below 0, written by a hand
        {"-", "two", {}},            // or no number at all
        {"3,1", "2", {3, 1}},        // the order they were shown in
        {"3,x,9,1,3", "5", {3, 1}},  // what is no hint's, or said twice, left out
        {"", "1", {1}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::hintsSeen(one.seen, one.count, 3), one.numbers)
            << one.seen << " " << one.count;
    }
    EXPECT_EQ(lessons::seenField({3, 1}), "3,1");
    // An empty list is written "-", which reads back as empty only beside a count of 0; beside 2
    // it would mean the first two hints.
    EXPECT_EQ(lessons::seenField({}), "-");

    const lessons::LastFault last = lessons::readLastFault("3:still-running");
    EXPECT_EQ(last.session, 3U);
    EXPECT_EQ(last.fault, "still-running");
    EXPECT_EQ(lessons::lastFaultField(last), "3:still-running");
    EXPECT_EQ(lessons::lastFaultField({0, "does-not-compile"}), "0:does-not-compile");
    EXPECT_EQ(lessons::lastFaultField({}), "-");
    // Each lacks a fault name or a proper session number before the colon. An empty fault is how a
    // reader tells that nothing is known.
    for (const char* none : {"-", "", "3", ":leak", "3:", "x:leak", "-1:leak"}) {
        EXPECT_EQ(lessons::readLastFault(none).fault, "") << none;
    }
    // The number has two digits so that reading just the first, or taking the total of 14, would
    // show.
    EXPECT_EQ(lessons::failedSession("not yet. Session 12 of 14, a check of ours (nothing typed):"),
              12U);
    EXPECT_EQ(lessons::failedSession("not yet: the task asks for a class"), 0U);
}

TEST(ToolMaking, SaysWhatOurSolutionShowsAndOfWhat) {
    // Of the copy as it was first made, not the learner's as it stands; and what a diff's marks
    // mean, for one who has never read one.
    EXPECT_EQ(lessons::solutionWords("mine/quiz-fifth.cpp"),
              "our solution, as changes to the copy that ./run --make first gave you, "
              "mine/quiz-fifth.cpp: each line after a - goes, each after a + comes in, and the "
              "lines after a blank, with the line numbers after @@, show where:");
}

TEST(ToolMaking, WhileWatchingSaysNothingOfCheckingAgain) {
    struct Case {
        bool compiles;
        bool watching;
        std::string words;
    };
    // Only the words for someone not watching name the command to run. While watching a copy that
    // compiles the result is empty, so there is nothing to print.
    const std::vector<Case> cases = {
        {false, false,
         "not yet: mine/quiz-fifth.cpp does not compile; the compiler's messages above say why, "
         "starting with the first error. Mend it, then check again: ./run --make quiz fifth"},
        {false, true,
         "not yet: mine/quiz-fifth.cpp does not compile; the compiler's messages above say why, "
         "starting with the first error. Mend it and save it: that checks it again."},
        {true, false,
         "check it again after a change: ./run --make quiz fifth (--full shows the whole "
         "session, --hint a hint)."},
        {true, true, ""},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::notYetWords("mine/quiz-fifth.cpp", "quiz", "fifth", one.compiles,
                                       one.watching),
                  one.words);
    }
}

TEST(ToolMaking, TellsTheTaskAtTheTopOfACopy) {
    // The title and the bare // under it are skipped, and the next bare // ends the task. Comment
    // marks and indents are kept, and comments below the code are not taken.
    EXPECT_EQ(lessons::taskAtTop("// Your task:\n//\n// Add a Manager.\n//   > 3\n//\n"
                                 "#include <iostream>\n//\n// not this\n"),
              "// Add a Manager.\n//   > 3\n");
    EXPECT_EQ(lessons::taskAtTop("int main() {}\n"), "");
}

TEST(ToolMaking, KeepsAResetCopyUnderADatedName) {
    // The stamp goes in before the extension, so the kept file still ends in .cpp.
    EXPECT_EQ(lessons::keptCopyName("mine/quiz-fifth.cpp", "20261215-230501"),
              "mine/quiz-fifth.old-20261215-230501.cpp");
    // Another within the same second: a name of its own.
    EXPECT_EQ(lessons::keptCopyName("mine/quiz-fifth.cpp", "20261215-230501", 2),
              "mine/quiz-fifth.old-20261215-230501-2.cpp");
}

}  // namespace
