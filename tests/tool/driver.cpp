// A small stand-in for the tool, for the runner's tests: it runs the child (child.cpp) with a job,
// as a check runs a learner's program, and writes how that ended and its own peak memory. The
// tests interrupt it while the child runs (its whole tree must end with it), and measure it
// while the child floods its output.
//   lessons_test_driver [--attended] [--quiet] [--cap BYTES] CHILD JOB ARGS...
// The child's input is the null device, as a check's sessions have a file; --attended runs it
// with the driver's own input and output instead, as ./run --try runs a program that reads the
// terminal; --quiet ends it at Ctrl-C with status 0, as --watch does;
// --cap sets the output's cap, which is a learner's (10 MB) otherwise.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include "tool/process.h"

namespace {

// The most memory this process has held, in megabytes.
unsigned long long peakMegabytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize >> 20;
#elif defined(__linux__)
    // VmHWM, not getrusage's ru_maxrss, which counts what the process that forked this one
    // held before the exec (the tests' own, larger under AddressSanitizer).
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoull(line.substr(6)) >> 10;  // kilobytes
        }
    }
    return 0;
#else
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<unsigned long long>(usage.ru_maxrss) >> 20;  // bytes on macOS
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    bool attended = false;
    lessons::Command command = lessons::learnersProgram("");
    while (!words.empty() && words.front().rfind("--", 0) == 0) {
        if (words.front() == "--attended") {
            attended = true;
        } else if (words.front() == "--quiet") {
            lessons::guardInterruption(nullptr, true);
        } else if (words.front() == "--cap" && words.size() > 1) {
            words.erase(words.begin());
            command.outputCap = std::stoull(words.front());
        }
        words.erase(words.begin());
    }
    if (words.empty()) {
        std::cerr << "usage: lessons_test_driver [--attended] [--quiet] [--cap BYTES] CHILD JOB "
                     "ARGS...\n";
        return 2;
    }
    command.program = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    command.timeout = std::chrono::seconds(60);
    // Input from a file, as a check's sessions have it: the child has a session of its own.
#ifdef _WIN32
    command.input = "NUL";
#else
    command.input = "/dev/null";
#endif
    const lessons::Outcome outcome =
        attended ? lessons::runAttended(command) : lessons::run(command);
    std::cout << lessons::describe(outcome) << "\nkept " << outcome.output.size() << "\npeak "
              << peakMegabytes() << " MB\n";
    return 0;
}
