// Runs a built program as a child process, as a user at a shell would, and reports what it did.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "text.h"

namespace harness {

using namespace std::chrono_literals;

// The command line that starts a program of this project, found by its name: the program
// itself, or the program behind a runner (Wine, for the Windows programs).
std::vector<std::string> programCommand(std::string_view name,
                                        const std::vector<std::string>& args = {});

// Replaces a forked child with `command`; if that fails, the child ends with status 127.
[[noreturn]] void execCommand(const std::vector<std::string>& command);

// True when the programs under test are Windows programs: their text has CRLF line ends.
bool windowsPrograms();

// A Windows program ends its lines with CRLF. Reads each CRLF as LF, so that the text can be
// compared with what a Linux program writes, and notes the first line end that is not CRLF.
struct WindowsText {
    std::string text;
    std::string lineEndFault;  // empty when every line end is CRLF
};
WindowsText readWindowsText(std::string_view bytes);

// Why a limit on a program's address space cannot be applied to the programs under test, though
// the system enforces one; empty where it can.
std::string whyNoAddressSpaceLimit();

struct RunOptions {
    std::vector<std::string> args;
    std::string input;  // written to the program's standard input, which then ends
    std::chrono::milliseconds timeout = 20s;
    std::size_t maxOutput = std::size_t{16} << 20U;  // more than this counts as runaway output
    std::optional<std::uint64_t> addressSpaceLimit;  // bytes, applied with setrlimit(RLIMIT_AS)
    std::string stdoutPath;  // when set, standard output goes to this file instead of to us
};

struct RunResult {
    std::string program;
    std::string inputPreview;  // the start of the input, for failure messages
    std::vector<std::string> args;
    std::string output;
    bool exited = false;  // ended by exit() or by returning from main
    int exitStatus = -1;
    int signal = 0;
    bool timedOut = false;
    bool outputOverflow = false;
    // For Windows programs: where the first line end that is not CRLF stands, if any. `output`
    // holds the text with its CRLFs read as LFs, as a Windows program's reader sees it.
    std::string lineEndFault;

    bool succeeded() const { return exited && exitStatus == 0 && lineEndFault.empty(); }
    std::string describe() const;     // how it ended, with its input, arguments and output
    std::string describeRun() const;  // the same without the output
};

RunResult run(std::string_view name, const RunOptions& options = {});

// Shorthand for the common case: given standard input, no arguments.
RunResult runWithInput(std::string_view name, std::string input);

// Passes when the program exited with status 0 and wrote exactly `expected`; otherwise shows how
// it ended and, where the output differs, the mismatch (see text.h).
::testing::AssertionResult wrote(const RunResult& result, std::string_view expected);

// Passes when the program exited with status 0, whatever it wrote.
::testing::AssertionResult endedCleanly(const RunResult& result);

}  // namespace harness
