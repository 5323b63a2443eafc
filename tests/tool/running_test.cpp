// ./run NAME: what a learner may mean by NAME, and what ./run says where it is no program or a
// file of their own.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/console.h"
#include "tool/running.h"
#include "tool/say.h"

namespace {

namespace fs = std::filesystem;

const std::vector<lessons::Program> programs = {
    {"staff_roster", "records/staff_roster.cpp", "a Person and an Employee"},
    {"quiz", "interactive/quiz.cpp", "a quiz"},
};

// A project of its own beside the test: the two programs' files, a file of the learner's in a
// folder of programs and one in mine/, one in the project's folder itself, and one outside.
fs::path project() {
    const fs::path root = fs::current_path() / "a project";
    for (const char* file : {"records/staff_roster.cpp", "records/manager_card.cpp",
                             "interactive/quiz.cpp", "mine/own.cpp", "top.cpp"}) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "int main() {}\n";
    }
    std::ofstream(fs::current_path() / "outside.cpp") << "int main() {}\n";
    return root;
}

TEST(ToolRunning, FindsTheProgramALearnerMeans) {
    const fs::path root = project();
    struct Case {
        std::string what;
        std::string name;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"quiz", "quiz", ""},
        {"Quiz", "quiz", ""},
        {"STAFF_ROSTER", "staff_roster", ""},
        {"staff-roster", "staff_roster", ""},  // - for _, as the names of experiments have it
        // A program's file, from the project's folder or from the one the learner is in.
        {"interactive/quiz.cpp", "quiz", ""},
        {"a project/interactive/quiz.cpp", "quiz", ""},
        {(root / "records" / "staff_roster.cpp").string(), "staff_roster", ""},
        // A file that is not there, by the name it ends in.
        {"quiz.cpp", "quiz", ""},
        {"elsewhere/Staff_Roster.cpp", "staff_roster", ""},
        // A file of the learner's: by its path, or by its name in a folder of programs.
        {"records/manager_card.cpp", "", "records/manager_card.cpp"},
        {"a project/records/manager_card.cpp", "", "records/manager_card.cpp"},
        {"manager_card", "", "records/manager_card.cpp"},
        {"own", "", "mine/own.cpp"},
        {"mine/own.cpp", "", "mine/own.cpp"},
        {"top.cpp", "", "top.cpp"},
        // A path without its .cpp, as a learner may type it.
        {"records/staff_roster", "staff_roster", ""},
        {"records/manager_card", "", "records/manager_card.cpp"},
        {"elsewhere/quiz", "quiz", ""},
        // The project's folder itself holds no programs by name.
        {"top", "", ""},
        {"records/nothing.cpp", "", ""},
        {"records/nothing", "", ""},
        {"nothing", "", ""},
    };
    for (const Case& one : cases) {
        const lessons::Wanted wanted = lessons::findProgram(one.what, programs, root);
        EXPECT_EQ(wanted.name, one.name) << one.what;
        EXPECT_EQ(wanted.file, one.file) << one.what;
    }
}

TEST(ToolRunning, BuildsNoFileOutsideTheProject) {
    const fs::path root = project();
    for (const std::string what : {"outside.cpp", "a project/../outside.cpp"}) {
        try {
            lessons::findProgram(what, programs, root);
            ADD_FAILURE() << what << " was taken";
        } catch (const lessons::Failure& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      what + " is outside the project's folder; ./run builds only what is in it");
        }
    }
}

TEST(ToolRunning, NamesTheNearestProgramsForOneThatIsNot) {
    struct Case {
        std::string what;
        std::string words;
    };
    const std::vector<Case> cases = {
        {"quizz",
         "no program is called 'quizz' (did you mean quiz?); ./run with no name lists "
         "them"},
        // The name within a path is what is compared.
        {"records/staf_roster.cpp",
         "no program is called 'records/staf_roster.cpp' (did you "
         "mean staff_roster?); ./run with no name lists them"},
        {"xyz", "no program is called 'xyz'; ./run with no name lists them"},
        {"records/staf_roster",
         "no program is called 'records/staf_roster' (did you mean staff_roster?); ./run with no "
         "name lists them"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::noSuchProgram(one.what, programs), one.words);
    }
}

TEST(ToolRunning, TellsHowLongTheTestsFirstBuildTakes) {
    // As README.md tells it: the first build of the suite is several minutes, not one or two.
    EXPECT_EQ(lessons::testBuildWords(true),
              "building what changed in build/dev (the first time, everything: several minutes), "
              "then the tests run...");
    EXPECT_EQ(lessons::testBuildWords(false),
              "building what changed in build/dev, then the tests "
              "run...");
}

TEST(ToolRunning, SaysHowToMakeAFileOneOfTheProgramsOfItsFolder) {
    struct Case {
        std::string file;
        bool listed;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"records/manager_card.cpp",
         true,
         {"records/manager_card.cpp is not one of the programs in records/CMakeLists.txt, so "
          "./run builds it alone.",
          "To make it one, add a line there: lessons_add_program(manager_card \"what it "
          "shows\")"}},
        {"top.cpp",
         true,
         {"top.cpp is not one of the programs in ./CMakeLists.txt, so ./run builds it alone.",
          "To make it one, add a line there: lessons_add_program(top \"what it shows\")"}},
        // The learner's own folder lists no programs, nor does a folder without the file.
        {"mine/own.cpp", true, {}},
        {"notes/sketch.cpp", false, {}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::aloneAdvice(one.file, one.listed), one.lines) << one.file;
    }
}

// A program that crashes under ./run NAME gets the words a task's check gives a crash, after the
// shell's status: 128 plus the signal on POSIX, the exception code on Windows.
TEST(ToolRunning, SaysWhatACrashMeans) {
    struct Case {
        const char* what;
        int status;
        bool windows;
        std::string said;  // the start of it; "" for nothing
    };
    // The signal as the system names it: SEGV on POSIX, its number where a test of the POSIX
    // words runs on Windows.
    const auto stopped = [](int signal) {
        return "./run: card crashed (the system stopped it with signal " +
               lessons::signalName(signal) + "): ";
    };
    const std::vector<Case> cases = {
        {"a segmentation fault", 128 + SIGSEGV, false,
         stopped(SIGSEGV) + "a segmentation fault: it read or wrote memory"},
        {"abort", 128 + SIGABRT, false, stopped(SIGABRT) + "it was aborted"},
        {"an integer divided by zero", 128 + SIGFPE, false,
         stopped(SIGFPE) + "an arithmetic fault"},
        {"Windows' access violation", static_cast<int>(0xC0000005U), true,
         "./run: card crashed (exception 0xC0000005): a segmentation fault"},
        {"Ctrl-C", 128 + SIGINT, false, ""},
        {"Windows' Ctrl-C", static_cast<int>(0xC000013AU), true, ""},
        {"an exit status", 3, false, ""},
        {"a status of 128 or less", 128, false, ""},
        {"Windows' exit status", 3, true, ""},
    };
    for (const Case& one : cases) {
        std::string said = lessons::crashReport("card", one.status, one.windows);
        std::replace(said.begin(), said.end(), '\n', ' ');  // unfolded
        EXPECT_EQ(said.substr(0, one.said.size()), one.said) << one.what;
        EXPECT_EQ(said.empty(), one.said.empty()) << one.what;
        if (!said.empty()) {
            EXPECT_NE(said.find("Anything it wrote that was still waiting in the stream's buffer "
                                "was lost"),
                      std::string::npos)
                << said;
        }
    }
}

}  // namespace
