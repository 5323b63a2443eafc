// Running another program and keeping what it writes: the core of every job that builds or runs
// something (the check of a task, an experiment, the compiler itself). One interface, two
// implementations: POSIX (fork and exec, pipes, poll) and Win32 (CreateProcessW, pipes, a job
// object), chosen when the tool is compiled.
//
// Every program it starts is guarded, as a contest's judge guards what it runs: the run is
// bounded in time and output, and, for a learner's program, in memory, file size and processes;
// whatever the program started ends with it, and with the tool, however the tool ends. Each
// limit reached is an ending of its own, so that the learner is told which.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lessons {

// What a program may use besides time and output. None of them is set by default, so that the
// compiler, CMake and git run as they would from the shell; learnersLimits() gives a learner's.
struct Limits {
    // Bytes of memory that the program and what it starts may hold at once. POSIX: its resident
    // memory, watched by the runner (on Linux), with the address space (RLIMIT_AS) at twice it
    // as the bound of a single request; for a program built with AddressSanitizer, which
    // reserves terabytes of address space, the sanitizer's own hard_rss_limit_mb instead.
    // Windows: the job's committed memory. 0: none.
    std::uint64_t memory = 0;
    // Bytes that any one file it writes may reach (RLIMIT_FSIZE; Windows has no such limit).
    // The system stops it there with SIGXFSZ, which the runner tells as this limit. 0: none.
    std::uint64_t fileSize = 0;
    // Processes of its tree at once, its own included; past it, the tree ends. A child of it
    // still running when it ends is then an ending of its own too. 0: none.
    std::size_t processes = 0;
    bool coreFiles = true;  // false: a crash writes no core file
    // Time on the processor that the program may use (POSIX: each of its processes, by
    // RLIMIT_CPU; Windows: its job, all told); past it, it is stopped as at the timeout. A loop
    // reaches it however busy the machine, while a program that is only slow to be given the
    // processor (a sanitizer writing its report on a loaded machine, say) does not. 0: none.
    std::chrono::seconds processor{0};
};

// The limits of a learner's program, wherever it runs: a task's check and ./run --try share them.
Limits learnersLimits();

// What to run, and within what limits.
struct Command {
    std::filesystem::path program;               // a path, or a name looked up on PATH
    std::vector<std::string> arguments;          // after the program's own name, in UTF-8
    std::optional<std::filesystem::path> input;  // standard input from this file; else inherited
    std::chrono::milliseconds timeout{10'000};
    std::size_t outputCap = 1024 * 1024;  // bytes of output and errors together
    // The folder it runs in, where not ours: a compiler given paths from the project's folder.
    std::optional<std::filesystem::path> folder;
    // Changes to the environment that the program inherits from ours: a value sets the
    // variable, none removes it (LESSONS_DRIVER for a task's driver, the sanitizers' options).
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    Limits limits;
};

// A learner's program, with the learner's limits, stopped after 5 seconds or past 10 MB of
// output (what ./run --try tells of its runs; a check sets its own time and cap).
Command learnersProgram(const std::filesystem::path& program);

// How a run ended. A program that ends by itself has exited (with a status) or crashed (a
// signal on POSIX, an exception code on Windows); the others are a limit that it reached, and
// the runner (or the system, for the file size) stopped it there.
enum class Ending {
    exited,
    crashed,
    timedOut,
    tooMuchOutput,
    tooMuchMemory,
    fileTooLarge,
    tooManyProcesses,
    // It ended (code: its exit status), but left a process of its own running: one that held
    // its output open past a short grace, or, with a process limit, any at all. Ended since.
    childLeftRunning,
};

struct Outcome {
    Ending ending = Ending::exited;
    std::uint32_t code = 0;  // the exit status, the signal or the exception code
    std::string output;      // standard output, byte for byte (CRLF stays CRLF)
    std::string errors;      // standard error
    // The processor time that the program and what it started used, where the system tells it:
    // near the time it ran for a loop on an idle machine, far less for a program that waits.
    std::optional<std::chrono::milliseconds> processorTime{};
    // How long its own process was running or ready to run, waiting its turn for a processor
    // that others had: near the time it ran for a loop however busy the machine, far less for a
    // program that waits. Linux alone tells it (/proc/PID/schedstat).
    std::optional<std::chrono::milliseconds> busyTime{};
    std::chrono::milliseconds time{0};  // how long it ran
};

// Runs the command to its end, or stops it (and whatever it started) at the timeout, once it has
// written more than the cap, or at a limit. Throws std::system_error where the program cannot be
// started. Runs are meant one at a time: on Linux what the program leaves behind is found as
// the tool's own children, and every one of them ends with the run.
Outcome run(const Command& command);

// Runs the program with our standard input, output and error, so that a program that reads what
// the learner types works as if started from the shell, and waits for it: the command's input
// and output cap are not used, nothing is kept, and its limits and its time hold as for run().
// Flush what we wrote before: the program writes to the same places.
Outcome runAttended(const Command& command);

// The same for a learner's program, with no time limit but a day (the learner is there to press
// Ctrl-C), giving the status that a shell would: its exit status, or 128 plus the signal that
// stopped it (on Windows, the exception code).
int runAttended(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Hands the terminal over to the program, with our standard input, output and error, so that a
// program that reads what the learner types works as if started from the shell. On POSIX this
// process becomes the program (execv, after a look-up on PATH): it is then the terminal's own
// foreground job, which the terminal's Ctrl-C and hang-up reach, and the call returns only by
// throwing std::system_error. On Windows, which has no exec, it runs the program in a job that
// ends with the tool, waits, and returns its exit status. Flush what we wrote before: nothing of
// ours is flushed after.
int handOver(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// How the tool itself ends when it is interrupted: on POSIX at SIGINT, SIGTERM, SIGHUP or
// SIGQUIT, on Windows at Ctrl-C, Ctrl-Break or the console closed. Every program that a run is
// running ends first, with all it started; then `restore`, where given, puts back what must be
// put back (the terminal's settings); then the tool ends as the signal would have ended it, or,
// with `quietInterrupt`, ends at Ctrl-C with status 0 after a line end on standard error (so that
// the shell's prompt starts a line of its own). The first run sets this up with neither; a call
// changes both. `restore` runs in a signal handler: only calls that are safe there.
void guardInterruption(void (*restore)(), bool quietInterrupt);

// The words for a limit reached, after "it": "used more than 1024 MB of memory", "wrote a file
// larger than 64 MB", "started more than 32 processes at once", "left a process it started
// still running after it ended"; empty for the other endings.
std::string limitReached(const Outcome& outcome, const Limits& limits);

// The command line that Windows hands a program, for the program and its arguments: each one
// quoted so that CommandLineToArgvW, and the C runtime's startup code, split it back into the
// same words. Plain text on every system, so that it is tested everywhere.
std::string windowsCommandLine(const std::string& program,
                               const std::vector<std::string>& arguments);

// A sentence for an ending: "exited with status 3", "crashed (signal 11)", ...
std::string describe(const Outcome& outcome);

// What separates the folders on PATH: ';' on Windows, ':' elsewhere.
#ifdef _WIN32
constexpr char pathSeparator = ';';
#else
constexpr char pathSeparator = ':';
#endif

// Where a shell would find the program `name`: a name with a folder in it stands for itself;
// else the first folder of `searchPath` (our PATH where none is given) that holds it. On Windows
// a name may also end in .exe, .cmd, .bat or .com. Only a file that may be run counts; empty
// where there is none.
std::filesystem::path findOnPath(const std::string& name);
std::filesystem::path findOnPath(const std::string& name, const std::string& searchPath);

}  // namespace lessons
