#include "tool/console.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
const char* const suffix = ".exe";
#else
const char* const suffix = "";
#endif

// The child stands beside the test, in the folder that ctest runs it in.
fs::path child() {
    return fs::current_path() / (std::string("lessons_test_child") + suffix);
}

// The status that ./run --try ends with after the changed program: a shell's.
TEST(ToolConsole, GivesTheStatusThatAShellWould) {
    EXPECT_EQ(lessons::runAttended(child(), {"exit", "0"}), 0);
    EXPECT_EQ(lessons::runAttended(child(), {"exit", "3"}), 3);
#ifndef _WIN32  // on Windows, a crash outside a job object may call up a debugger
    EXPECT_EQ(lessons::runAttended(child(), {"crash"}), 128 + SIGSEGV);
#endif
}

#ifndef _WIN32
// As `kill -l` names them, whatever their numbers on this system.
TEST(ToolConsole, NamesSignalsAsAShellDoes) {
    EXPECT_EQ(lessons::signalName(SIGSEGV), "SEGV");
    EXPECT_EQ(lessons::signalName(SIGABRT), "ABRT");
    EXPECT_EQ(lessons::signalName(SIGXFSZ), "XFSZ");
    EXPECT_EQ(lessons::signalName(0), "0");
}
#endif

}  // namespace
