// Running another program and keeping what it writes: the core of every job that builds or runs
// something (the check of a task, an experiment, the compiler itself). One interface, two
// implementations: POSIX (posix_spawn, pipes, poll) and Win32 (CreateProcessW, pipes, a job
// object), chosen when the tool is compiled.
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

// What to run, and within what limits.
struct Command {
    std::filesystem::path program;               // a path, or a name looked up on PATH
    std::vector<std::string> arguments;          // after the program's own name, in UTF-8
    std::optional<std::filesystem::path> input;  // standard input from this file; else inherited
    std::chrono::milliseconds timeout{10'000};
    std::size_t outputCap = 1024 * 1024;  // bytes of output and errors together
    // The folder it runs in, where not ours: a compiler given paths from the project's folder.
    std::optional<std::filesystem::path> folder;
    // Variables set in its environment, over ours (LC_ALL=C, for a compiler that should speak
    // plain English); the rest of our environment it inherits.
    std::vector<std::pair<std::string, std::string>> environment;
};

// How a run ended. A program that ends by itself has exited (with a status) or crashed (a
// signal on POSIX, an exception code on Windows); the other two are the runner's doing.
enum class Ending { exited, crashed, timedOut, tooMuchOutput };

struct Outcome {
    Ending ending = Ending::exited;
    std::uint32_t code = 0;  // the exit status, the signal or the exception code
    std::string output;      // standard output, byte for byte (CRLF stays CRLF)
    std::string errors;      // standard error
};

// Runs the command to its end, or stops it (and whatever it started) at the timeout or once it
// has written more than the cap. Throws std::system_error where the program cannot be started.
Outcome run(const Command& command);

// Hands the terminal over to the program, with our standard input, output and error, so that a
// program that reads what the learner types works as if started from the shell. On POSIX this
// process becomes the program (execvp, which looks a bare name up on PATH) and the call returns
// only by throwing std::system_error; on Windows, which has no exec, it runs the program, waits,
// and returns its exit status. Flush what we wrote before: nothing of ours is flushed after.
int handOver(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// The command line that Windows hands a program, for the program and its arguments: each one
// quoted so that CommandLineToArgvW, and the C runtime's startup code, split it back into the
// same words. Plain text on every system, so that it is tested everywhere.
std::string windowsCommandLine(const std::string& program,
                               const std::vector<std::string>& arguments);

// A sentence for an ending: "exited with status 3", "crashed (signal 11)", ...
std::string describe(const Outcome& outcome);

}  // namespace lessons
