// The process runner against a real child (child.cpp): what comes in, what goes out, and each
// way a run can end. The same tests run on Linux and, cross-built, under Wine.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tool/process.h"
#include "tool/visible.h"

namespace {

namespace fs = std::filesystem;
using lessons::Ending;

#ifdef _WIN32
const char* const suffix = ".exe";
constexpr std::uint32_t crashCode = 0xC0000005;  // EXCEPTION_ACCESS_VIOLATION
#else
const char* const suffix = "";
constexpr std::uint32_t crashCode = SIGSEGV;
#endif

// The child stands beside the test, in the folder that ctest runs it in.
fs::path child() {
    return fs::current_path() / (std::string("lessons_test_child") + suffix);
}

lessons::Command childDoing(std::vector<std::string> arguments) {
    lessons::Command command;
    command.program = child();
    command.arguments = std::move(arguments);
    command.timeout = std::chrono::seconds(20);  // Wine's first start of a program can be slow
    return command;
}

fs::path writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ToolProcess, GivesTheChildItsInputFromAFile) {
    lessons::Command command = childDoing({"echo"});
    command.input = writeFile(fs::current_path() / "input" / "two lines.txt", "one\ntwo\n");
    const lessons::Outcome outcome = lessons::run(command);
    EXPECT_EQ(outcome.ending, Ending::exited);
    EXPECT_EQ(outcome.code, 0U);
    // A Windows program in text mode ends its lines with CRLF, which reads as a line end.
    EXPECT_EQ(lessons::withPlainLineEnds(outcome.output), "one\ntwo\n");
}

TEST(ToolProcess, RunsAProgramWhosePathHasBlanks) {
    // On Windows the path is written with backslashes, as fs::path gives it there.
    const fs::path folder = fs::current_path() / "a folder with blanks" / "and one more";
    fs::create_directories(folder);
    const fs::path copy = folder / child().filename();
    // Removed first: under Wine, MinGW's copy_file (GCC 12) failed over an existing file although
    // told to overwrite it, and a test run again finds the copy of the last run.
    fs::remove(copy);
    fs::copy_file(child(), copy);
    lessons::Command command = childDoing({"arguments", "x"});
    command.program = copy;
    command.input = writeFile(folder / "no input.txt", "");
    const lessons::Outcome outcome = lessons::run(command);
    EXPECT_EQ(outcome.ending, Ending::exited) << lessons::describe(outcome) << outcome.errors;
    EXPECT_EQ(lessons::withPlainLineEnds(outcome.output), "[x]\n");
}

TEST(ToolProcess, HandsOnEachArgumentAsItWas) {
    // The hard cases of the Windows command line: blanks, quotes, and backslashes before a
    // quote or at the end of a quoted word.
    const std::vector<std::string> arguments = {"plain",     "two words",   "",
                                                "a\"quote",  "back\\slash", "trailing\\",
                                                "end in\\",  "\\\"lead",    "C:\\dir with blank\\",
                                                "tab\there", "two\\\\\"q",  "{braces}",
                                                "%PATH%"};
    std::vector<std::string> words = {"arguments"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const lessons::Outcome outcome = lessons::run(childDoing(words));
    std::string expected;
    for (const std::string& argument : arguments) {
        expected += "[" + argument + "]\n";
    }
    EXPECT_EQ(outcome.ending, Ending::exited) << lessons::describe(outcome);
    EXPECT_EQ(lessons::withPlainLineEnds(outcome.output), expected);
}

TEST(ToolProcess, KeepsOutputAndErrorsApart) {
    const lessons::Outcome outcome = lessons::run(childDoing({"both"}));
    EXPECT_EQ(outcome.output, "out");
    EXPECT_EQ(outcome.errors, "err");
}

TEST(ToolProcess, ReadsMoreThanAPipeHoldsFromBothStreams) {
    // Far more than a pipe's buffer: a runner that read one stream to its end before the other
    // would wait for ever on a child blocked writing.
    lessons::Command command = childDoing({"write", "1000000"});
    const lessons::Outcome out = lessons::run(command);
    EXPECT_EQ(out.ending, Ending::exited);
    EXPECT_EQ(out.output.size(), 1000000U);
    command.arguments = {"write", "1000000", "err"};
    const lessons::Outcome err = lessons::run(command);
    EXPECT_EQ(err.ending, Ending::exited);
    EXPECT_EQ(err.errors.size(), 1000000U);
}

// Sets a variable of our own environment, which the child inherits unless told otherwise.
void setOurs(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

TEST(ToolProcess, ChangesTheChildsEnvironmentOnly) {
    setOurs("LESSONS_TEST_KEPT", "ours");
    setOurs("LESSONS_TEST_REMOVED", "ours");
    setOurs("LESSONS_TEST_REPLACED", "ours");
    lessons::Command command =
        childDoing({"environment", "LESSONS_TEST_KEPT", "LESSONS_TEST_REMOVED",
                    "LESSONS_TEST_REPLACED", "LESSONS_TEST_ADDED"});
    command.environment = {{"LESSONS_TEST_REMOVED", std::nullopt},
                           {"LESSONS_TEST_REPLACED", "theirs"},
                           {"LESSONS_TEST_ADDED", "a=b c"}};
    const lessons::Outcome outcome = lessons::run(command);
    EXPECT_EQ(lessons::withPlainLineEnds(outcome.output),
              "LESSONS_TEST_KEPT=ours\nLESSONS_TEST_REMOVED unset\n"
              "LESSONS_TEST_REPLACED=theirs\nLESSONS_TEST_ADDED=a=b c\n");
    // Ours stays as it was.
    EXPECT_STREQ(std::getenv("LESSONS_TEST_REMOVED"), "ours");
    EXPECT_STREQ(std::getenv("LESSONS_TEST_REPLACED"), "ours");
    EXPECT_EQ(std::getenv("LESSONS_TEST_ADDED"), nullptr);
}

TEST(ToolProcess, ReportsTheExitStatus) {
    for (const int status : {0, 1, 3, 42, 255}) {
        const lessons::Outcome outcome = lessons::run(childDoing({"exit", std::to_string(status)}));
        EXPECT_EQ(outcome.ending, Ending::exited) << status;
        EXPECT_EQ(outcome.code, static_cast<std::uint32_t>(status));
    }
}

TEST(ToolProcess, ReportsACrash) {
    const lessons::Outcome outcome = lessons::run(childDoing({"crash"}));
    EXPECT_EQ(outcome.ending, Ending::crashed) << lessons::describe(outcome);
    EXPECT_EQ(outcome.code, crashCode) << lessons::describe(outcome);
}

TEST(ToolProcess, StopsAProgramAtTheTimeout) {
    lessons::Command command = childDoing({"sleep", "30000"});
    command.timeout = std::chrono::milliseconds(500);
    const auto start = std::chrono::steady_clock::now();
    const lessons::Outcome outcome = lessons::run(command);
    EXPECT_EQ(outcome.ending, Ending::timedOut) << lessons::describe(outcome);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ToolProcess, LetsAProgramFinishWithinTheTimeout) {
    lessons::Command command = childDoing({"sleep", "100"});
    const lessons::Outcome outcome = lessons::run(command);
    EXPECT_EQ(outcome.ending, Ending::exited) << lessons::describe(outcome);
}

TEST(ToolProcess, StopsAProgramPastTheOutputCap) {
    struct Case {
        std::vector<std::string> arguments;
        Ending ending;
    };
    // The cap counts both streams; at the cap itself the program still finishes.
    const std::vector<Case> cases = {{{"write", "100000"}, Ending::tooMuchOutput},
                                     {{"write", "100000", "err"}, Ending::tooMuchOutput},
                                     {{"write", "1000"}, Ending::exited},
                                     {{"write", "4000"}, Ending::exited}};
    for (const Case& one : cases) {
        lessons::Command command = childDoing(one.arguments);
        command.outputCap = 4000;
        const lessons::Outcome outcome = lessons::run(command);
        EXPECT_EQ(outcome.ending, one.ending)
            << one.arguments[1] << ": " << lessons::describe(outcome);
    }
}

TEST(ToolProcess, StopsAProgramThatWritesForEver) {
    // A loop that never ends and writes all the while: the cap stops it long before the timeout.
    lessons::Command command = childDoing({"write", "2000000000"});
    command.outputCap = 100000;
    const lessons::Outcome outcome = lessons::run(command);
    EXPECT_EQ(outcome.ending, Ending::tooMuchOutput) << lessons::describe(outcome);
}

TEST(ToolProcess, ThrowsWhereTheProgramCannotStart) {
    lessons::Command command = childDoing({});
    command.program = fs::current_path() / "no such program here";
    EXPECT_THROW(lessons::run(command), std::system_error);
}

TEST(ToolProcess, SetsVariablesOverTheEnvironmentItHandsOn) {
    setOurs("LESSONS_TEST_OURS", "ours");
    struct Case {
        std::vector<std::pair<std::string, std::optional<std::string>>> environment;
        std::string variable;
        std::string value;  // as the child writes it: NAME=value, or NAME unset
    };
    const std::vector<Case> cases = {
        {{}, "LESSONS_TEST_OURS", "ours"},
        {{{"LESSONS_TEST_NEW", "new"}}, "LESSONS_TEST_NEW", "new"},
        // Set over ours, not beside it: getenv would find the first of two entries.
        {{{"LESSONS_TEST_OURS", "theirs"}}, "LESSONS_TEST_OURS", "theirs"},
        // What the command does not set is ours still.
        {{{"LESSONS_TEST_NEW", "new"}}, "LESSONS_TEST_OURS", "ours"},
        // A name that begins another's is a name of its own.
        {{{"LESSONS_TEST_OUR", "short"}}, "LESSONS_TEST_OURS", "ours"},
        {{}, "LESSONS_TEST_NEW", "unset"},
    };
    for (const Case& one : cases) {
        lessons::Command command = childDoing({"environment", one.variable});
        command.environment = one.environment;
        const lessons::Outcome outcome = lessons::run(command);
        const std::string expected =
            one.variable + (one.value == "unset" ? " unset" : "=" + one.value) + "\n";
        EXPECT_EQ(lessons::withPlainLineEnds(outcome.output), expected) << outcome.errors;
    }
}

TEST(ToolProcess, RunsInTheFolderGivenAndElseInOurs) {
    const fs::path elsewhere = fs::current_path() / "a folder to run in";
    fs::create_directories(elsewhere);
    lessons::Command command = childDoing({"folder"});
    EXPECT_TRUE(fs::equivalent(lessons::run(command).output, fs::current_path()));
    command.folder = elsewhere;
    // The input file is still named from our folder.
    writeFile(fs::current_path() / "input" / "none.txt", "");
    command.input = fs::path("input") / "none.txt";
    const lessons::Outcome outcome = lessons::run(command);
    EXPECT_EQ(outcome.ending, Ending::exited) << lessons::describe(outcome) << outcome.errors;
    EXPECT_TRUE(fs::equivalent(outcome.output, elsewhere)) << outcome.output;
}

TEST(ToolProcess, WindowsCommandLinesQuoteAsCommandLineToArgvWReads) {
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"quiz.exe", {}, "quiz.exe"},
        {"C:\\Program Files\\quiz.exe", {"a"}, "\"C:\\Program Files\\quiz.exe\" a"},
        {"p", {"two words"}, "p \"two words\""},
        {"p", {""}, "p \"\""},
        {"p", {"a\"b"}, "p \"a\\\"b\""},
        // Backslashes stand as they are, unless a quote follows them.
        {"p", {"C:\\dir\\file"}, "p C:\\dir\\file"},
        {"p", {"C:\\dir with blank\\"}, "p \"C:\\dir with blank\\\\\""},
        {"p", {"two\\\\\"q"}, "p \"two\\\\\\\\\\\"q\""},
        {"p", {"tab\there"}, "p \"tab\there\""},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::windowsCommandLine(one.program, one.arguments), one.line);
    }
}

}  // namespace
