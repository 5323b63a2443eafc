#include "tool/console.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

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
