// The process runner against a real child (child.cpp): what comes in, what goes out, each way a
// run can end, each limit, and that nothing the child started is left running afterwards, the
// tool interrupted included (through driver.cpp, a stand-in for the tool). The same tests run on
// Linux and, cross-built, under Wine.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tool/process.h"
#include "tool/visible.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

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

// The status that a shell gives for a crash: 128 and the signal, or on Windows the code itself.
int onWindowsShell(int code) {
#ifdef _WIN32
    return code;
#else
    return 128 + code;
#endif
}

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

// Under Wine, where some of what Windows does is not there to be shown.
bool underWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

fs::path driver() {
    return fs::current_path() / (std::string("lessons_test_driver") + suffix);
}

// A folder of its own for one case's marks (see child.cpp), empty.
fs::path marksFor(std::string name) {
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '-');
    const fs::path folder = fs::current_path() / "marks" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The processes of the tree that have marked themselves.
std::vector<unsigned long> marked(const fs::path& marks) {
    std::vector<unsigned long> numbers;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(marks, ignored)) {
        numbers.push_back(std::stoul(entry.path().filename().string()));
    }
    return numbers;
}

// The processes of a case's tree still running: on Linux every process whose arguments name the
// case's folder, found in /proc whether it has marked itself or not; elsewhere those that have.
std::vector<unsigned long> running(const fs::path& marks) {
    std::vector<unsigned long> found;
#ifdef __linux__
    const std::string name = marks.string();
    std::error_code error;
    // A process may end while it is read: its folder in /proc is then gone, and a read of a
    // file there fails (ESRCH), which a stream turns into nothing read rather than an exception.
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string number = entry->path().filename().string();
        if (number.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream arguments(entry->path() / "cmdline", std::ios::binary);
        std::string words;
        std::getline(arguments, words, '\n');  // the arguments, each ended by a NUL
        if (words.find(name) == std::string::npos) {
            continue;
        }
        std::ifstream stat(entry->path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t name_end = line.rfind(')');
        if (name_end != std::string::npos && name_end + 2 < line.size() &&
            line[name_end + 2] != 'Z' && line[name_end + 2] != 'X') {
            found.push_back(std::stoul(number));
        }
    }
#elif defined(_WIN32)
    for (const unsigned long number : marked(marks)) {
        if (const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, number)) {
            if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
                found.push_back(number);
            }
            CloseHandle(process);
        }
    }
#else
    for (const unsigned long number : marked(marks)) {
        if (kill(static_cast<pid_t>(number), 0) == 0) {
            found.push_back(number);
        }
    }
#endif
    return found;
}

// The numbers of what is still running of the tree two seconds on; empty where it has ended.
std::string runningTwoSecondsOn(const fs::path& marks) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::vector<unsigned long> left = running(marks);
    while (!left.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        left = running(marks);
    }
    std::string numbers;
    for (const unsigned long number : left) {
        numbers += " " + std::to_string(number);
    }
    return numbers;
}

// The words for an ending: the limit's, where a limit was reached, else describe's.
std::string wordsFor(const lessons::Outcome& outcome, const lessons::Limits& limits) {
    const std::string limit = lessons::limitReached(outcome, limits);
    return limit.empty() ? lessons::describe(outcome) : limit;
}

lessons::Limits withMemory(std::uint64_t megabytes) {
    lessons::Limits limits = lessons::learnersLimits();
    limits.memory = megabytes << 20;
    return limits;
}

lessons::Limits withFileSize(std::uint64_t megabytes) {
    lessons::Limits limits = lessons::learnersLimits();
    limits.fileSize = megabytes << 20;
    return limits;
}

// A child's job and its arguments, from words between blanks.
std::vector<std::string> job(const std::string& words) {
    std::istringstream split(words);
    return {std::istream_iterator<std::string>(split), std::istream_iterator<std::string>()};
}

// Why this system cannot show the ending; empty where it can.
std::string notShownHere(Ending ending, const std::vector<std::string>& job) {
#ifdef _WIN32
    if (ending == Ending::fileTooLarge) {
        return "Windows has no limit on the size of a file";
    }
    if (underWine() && ending == Ending::tooManyProcesses) {
        return "Wine's jobs do not limit the number of processes";
    }
    if (underWine() && ending == Ending::tooMuchMemory) {
        return "Wine's jobs do not limit memory";
    }
#elif !defined(__linux__)
    if (job.front() == "escape") {
        return "only Linux's subreaper finds a process that has left its session";
    }
#endif
#ifndef __linux__
    if (job.front() == "symbolizer") {
        return "only Linux's /proc tells a sanitizer's symbolizer by its name";
    }
#endif
    (void)ending;
    (void)job;
    return "";
}

TEST(ToolProcess, EndsEachRunWithItsWholeTreeAndTellsWhichLimitEndedIt) {
    const lessons::Limits learner = lessons::learnersLimits();
    const lessons::Limits none;  // a compiler's, or CMake's
    const std::string timedOut = "was still running at the time limit, so it was stopped";
    const std::string left = "left a process it started still running after it ended";
    struct Case {
        const char* what;
        std::vector<std::string> job;  // its folder of marks follows
        lessons::Limits limits;
        Ending ending;  // stopped at the time limit after two seconds; else within ten
        std::string words;
        std::size_t marked;  // processes of the tree that must have marked themselves
    };
    const std::vector<Case> cases = {
        {"a right program, within a learner's limits", job("exit 0"), learner, Ending::exited,
         "exited with status 0", 0},
        {"a loop", job("spin 60000"), learner, Ending::timedOut, timedOut, 1},
        {"deaf to SIGINT, SIGTERM and SIGHUP", job("ignore 60000"), learner, Ending::timedOut,
         timedOut, 1},
        {"a child holding the output, a compiler's", job("leave 60000 hold"), none,
         Ending::childLeftRunning, left, 2},
        {"a child letting go of the output, a learner's", job("leave 60000 free"), learner,
         Ending::childLeftRunning, left, 2},
        {"a child letting go of the output, a compiler's: ended without a word",
         job("leave 60000 free"), none, Ending::exited, "exited with status 0", 2},
        {"a sanitizer's symbolizer, ending well after the program", job("symbolizer 1500"), learner,
         Ending::exited, "exited with status 0", 2},
        {"a daemon: setsid and a double fork", job("escape 60000 0"), learner,
         Ending::childLeftRunning, left, 2},
        {"a daemon, and the program at the time limit", job("escape 60000 60000"), learner,
         Ending::timedOut, timedOut, 2},
        {"too many processes", job("processes 40 60000"), learner, Ending::tooManyProcesses,
         "had more than 32 processes running at once", 2},
        {"memory taken slowly", job("allocate 4000"), withMemory(200), Ending::tooMuchMemory,
         "used more than 200 MB of memory", 1},
        // The file beside the folder of marks.
        {"a file too large", job("file @FILE@ 8388608"), withFileSize(1), Ending::fileTooLarge,
         "tried to make a file larger than 1 MB", 0},
        {"a flood of output", job("write 3000000000"), learner, Ending::tooMuchOutput,
         "wrote more than the limit, so it was stopped", 0},
    };
    for (const Case& one : cases) {
        if (const std::string why = notShownHere(one.ending, one.job); !why.empty()) {
            std::cout << "[ SKIPPED  ] " << one.what << ": " << why << '\n';
            continue;
        }
        const fs::path marks = marksFor(one.what);
        lessons::Command command = childDoing(one.job);
        std::replace(command.arguments.begin(), command.arguments.end(), std::string("@FILE@"),
                     (marks.parent_path() / "big file").string());
        command.arguments.push_back(marks.string());
        command.input = writeFile(marks.parent_path() / "no input.txt", "");
        command.limits = one.limits;
        command.timeout = std::chrono::seconds(one.ending == Ending::timedOut ? 2 : 20);
        const auto start = std::chrono::steady_clock::now();
        const lessons::Outcome outcome = lessons::run(command);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(outcome.ending, one.ending)
            << one.what << ": " << lessons::describe(outcome) << "\n"
            << outcome.errors.substr(0, 2000);
        EXPECT_EQ(wordsFor(outcome, one.limits), one.words) << one.what;
        EXPECT_LE(outcome.output.size() + outcome.errors.size(), command.outputCap) << one.what;
        if (one.ending != Ending::timedOut) {
            EXPECT_LT(took, std::chrono::seconds(10))
                << one.what << ": it waited for the time limit";
        }
        EXPECT_GE(marked(marks).size(), one.marked) << one.what << ": the tree was not there";
        EXPECT_EQ(runningTwoSecondsOn(marks), "") << one.what << ": still running";
    }
}

TEST(ToolProcess, TellsALoopFromAProgramThatWaits) {
    const fs::path marks = marksFor("loop or wait");
    for (const char* job : {"spin", "sleep"}) {
        lessons::Command command = childDoing({job, "60000", marks.string()});
        command.timeout = std::chrono::seconds(1);
        command.limits = lessons::learnersLimits();
        const lessons::Outcome outcome = lessons::run(command);
        ASSERT_EQ(outcome.ending, Ending::timedOut) << job;
        if (underWine()) {
            EXPECT_FALSE(outcome.processorTime.has_value()) << "Wine's jobs count no time";
            continue;
        }
        ASSERT_TRUE(outcome.processorTime.has_value()) << job;
        // A loop has the processor, or waits its turn for it, for most of its time, on a busy
        // machine too; a sleep hardly. Only Linux tells the turns waited for.
        const auto busy = outcome.busyTime ? *outcome.busyTime : *outcome.processorTime;
        const bool looped = busy * 4 >= outcome.time;
        EXPECT_EQ(looped, std::string(job) == "spin")
            << job << ": busy for " << busy.count() << " ms (" << outcome.processorTime->count()
            << " ms of the processor) in " << outcome.time.count() << " ms";
#ifdef __linux__
        EXPECT_TRUE(outcome.busyTime.has_value()) << job;
#endif
    }
}

// A loop is stopped at the processor time it may use, which a slow machine does not shorten, and
// long before the time in all; a program that waits is stopped by the time in all.
TEST(ToolProcess, StopsALoopAtTheProcessorTimeItMayUse) {
    if (underWine()) {
        GTEST_SKIP() << "Wine's jobs count no processor time";
    }
    const fs::path marks = marksFor("processor time");
    for (const char* job : {"spin", "sleep"}) {
        lessons::Command command = childDoing({job, "60000", marks.string()});
        command.limits.processor = std::chrono::seconds(1);
        command.timeout =
            std::string(job) == "spin" ? std::chrono::seconds(20) : std::chrono::seconds(2);
        const auto start = std::chrono::steady_clock::now();
        const lessons::Outcome outcome = lessons::run(command);
        EXPECT_EQ(outcome.ending, Ending::timedOut) << job;
        ASSERT_TRUE(outcome.processorTime.has_value()) << job;
        if (std::string(job) == "spin") {
            // The system stops it when the time it counts at each tick reaches the second, and
            // tells at the end the time it measured to the nanosecond: on a busy machine the
            // first runs ahead of the second by a tenth and more.
            EXPECT_GE(outcome.processorTime->count(), 600) << "stopped long before its second";
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15))
                << "not stopped by its processor time";
        } else {
            EXPECT_LT(outcome.processorTime->count(), 500) << "a sleep that worked";
        }
    }
}

TEST(ToolProcess, RunsAProgramWithTheLearnersTerminal) {
    EXPECT_EQ(lessons::runAttended(child(), {"exit", "0"}), 0);
    EXPECT_EQ(lessons::runAttended(child(), {"exit", "3"}), 3);
    EXPECT_EQ(lessons::runAttended(child(), {"crash"}),
              onWindowsShell(static_cast<int>(crashCode)));
    // What it leaves behind ends with it, as in a captured run.
    const fs::path marks = marksFor("attended");
    lessons::Command command = lessons::learnersProgram(child());
    command.arguments = {"leave", "60000", "free", marks.string()};
    command.timeout = std::chrono::seconds(20);
    const lessons::Outcome outcome = lessons::runAttended(command);
    EXPECT_EQ(outcome.ending, Ending::childLeftRunning) << lessons::describe(outcome);
    EXPECT_EQ(marked(marks).size(), 2U);
    EXPECT_EQ(runningTwoSecondsOn(marks), "");
}

// The driver's own words, as it writes them: how the run ended, what it kept, its peak memory.
struct Driven {
    lessons::Outcome outcome;
    std::string ended;
    std::size_t kept = 0;
    unsigned long long peak = 0;
};

Driven drive(const std::vector<std::string>& arguments) {
    lessons::Command command;
    command.program = driver();
    command.arguments = arguments;
    command.timeout = std::chrono::seconds(120);
    Driven driven;
    driven.outcome = lessons::run(command);
    std::istringstream lines(lessons::withPlainLineEnds(driven.outcome.output));
    std::getline(lines, driven.ended);
    std::string word;
    lines >> word >> driven.kept >> word >> driven.peak;
    return driven;
}

TEST(ToolProcess, StaysSmallWhileAProgramFloodsItsOutput) {
    struct Case {
        unsigned long long cap;   // bytes
        unsigned long long most;  // megabytes that the driver may reach
    };
    const Case cases[] = {
        {10ULL << 20, 100},  // a learner's, as a check and ./run --try have it
        // Past a power of two, where a text grown by doubling would move into twice the room
        // and hold what it has twice over, 128 MB and more: the cap, and some room to run in.
        {72ULL << 20, 72 + 30},
    };
    for (const Case& one : cases) {
        const std::string cap = std::to_string(one.cap);
        const Driven driven = drive({"--cap", cap, child().string(), "write", "4000000000"});
        ASSERT_EQ(driven.ended, "wrote more than the limit, so it was stopped")
            << driven.outcome.output << driven.outcome.errors;
        EXPECT_EQ(driven.kept, one.cap);
        EXPECT_LT(driven.peak, one.most) << "megabytes, with a cap of " << cap << " bytes";
    }
}

#ifndef _WIN32

// Starts the driver with its standard output and error to files; gives its process number.
pid_t startDriver(const std::vector<std::string>& arguments, const fs::path& output,
                  const fs::path& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = {driver().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t started = 0;
    const int error = posix_spawn(&started, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? started : -1;
}

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void interruptTheTool() {
    struct Case {
        const char* what;
        std::vector<std::string> options;  // the driver's
        std::vector<std::string> job;      // its folder of marks follows
        std::size_t marked;                // processes to wait for before the signal
        int signal;
        int status;  // -1: the driver ended by the signal, as the tool must; else its status
        std::string errors;
    };
    const std::vector<Case> cases = {
        {"Ctrl-C during a check, the program deaf to it",
         {},
         {"ignore", "60000"},
         1,
         SIGINT,
         -1,
         ""},
        {"the terminal closed during a check, with a daemon running",
         {},
         {"escape", "60000", "60000"},
         2,
         SIGHUP,
         -1,
         ""},
        {"SIGTERM, with a program that runs others",
         {},
         {"processes", "3", "60000"},
         4,
         SIGTERM,
         -1,
         ""},
        {"Ctrl-C while watching: status 0 after a line end",
         {"--quiet"},
         {"ignore", "60000"},
         1,
         SIGINT,
         0,
         "\n"},
        {"Ctrl-C during a run with the terminal",
         {"--attended"},
         {"ignore", "60000"},
         1,
         SIGINT,
         -1,
         ""},
        {"the terminal closed during a run with it, with a daemon running",
         {"--attended"},
         {"escape", "60000", "60000"},
         2,
         SIGHUP,
         -1,
         ""},
    };
    for (const Case& one : cases) {
        const fs::path marks = marksFor(one.what);
        std::vector<std::string> arguments = one.options;
        arguments.push_back(child().string());
        arguments.insert(arguments.end(), one.job.begin(), one.job.end());
        arguments.push_back(marks.string());
        const pid_t started = startDriver(arguments, marks.parent_path() / "driver output.txt",
                                          marks.parent_path() / "driver errors.txt");
        ASSERT_GT(started, 0) << one.what;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (marked(marks).size() < one.marked && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(marked(marks).size(), one.marked) << one.what << ": the tree was not there";
        kill(started, one.signal);
        int status = 0;
        while (waitpid(started, &status, 0) < 0 && errno == EINTR) {
        }
        if (one.status < 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == one.signal)
                << one.what << ": status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == one.status)
                << one.what << ": status " << status;
        }
        EXPECT_EQ(readWhole(marks.parent_path() / "driver errors.txt"), one.errors) << one.what;
        EXPECT_EQ(runningTwoSecondsOn(marks), "") << one.what << ": still running";
    }
}

#else

// On Windows the tool's end ends its jobs, and with them every process it ran, however the tool
// ends: by its console's handler at Ctrl-Break, or, killed outright, by the system, which closes
// its handles, each job's last. Ctrl-C reaches a program only through a console it shares with
// the one who presses it, which a test cannot stand in for.
void interruptTheTool() {
    struct Case {
        const char* what;
        bool killed;  // else Ctrl-Break
    };
    const Case cases[] = {{"the tool killed outright", true}, {"Ctrl-Break", false}};
    for (const Case& one : cases) {
        if (!one.killed && underWine()) {
            std::cout << "[ SKIPPED  ] " << one.what
                      << ": Wine hands no console's event to a program started without one\n";
            continue;
        }
        const fs::path marks = marksFor(one.what);
        std::wstring line = (L"\"" + driver().wstring() + L"\" \"" + child().wstring() +
                             L"\" processes 3 60000 \"" + marks.wstring() + L"\"");
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                                   CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &started))
            << one.what;
        CloseHandle(started.hThread);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (marked(marks).size() < 4 && std::chrono::steady_clock::now() < until) {
            Sleep(20);
        }
        EXPECT_EQ(marked(marks).size(), 4U) << one.what << ": the tree was not there";
        if (one.killed) {
            TerminateProcess(started.hProcess, 9);
        } else {
            GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, started.dwProcessId);
        }
        EXPECT_EQ(WaitForSingleObject(started.hProcess, 20'000), WAIT_OBJECT_0) << one.what;
        CloseHandle(started.hProcess);
        EXPECT_EQ(runningTwoSecondsOn(marks), "") << one.what << ": still running";
    }
}

#endif

TEST(ToolProcess, EndsTheTreeWhenTheToolIsInterrupted) {
    interruptTheTool();
}

}  // namespace
