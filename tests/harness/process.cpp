/*
 * Runs one of the build's programs as a child process, feeds it input, collects its output and
 * words the result for a failing test. run() prepares the signal handling and hands over to
 * runOnce(), which forks between two pipes; the child goes through execChild() and execCommand()
 * and never comes back. The parent reads and writes in turns, guided by poll, until both pipes are
 * closed or a limit is reached, and then collects the exit status. One deadline covers the
 * exchange and the wait for the exit. The RunResult filled on the way is what the describing and
 * asserting functions read.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "config.h"

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

// The limit counts raw bytes, before they are made visible: 301 bytes give the first 300, then
// `... (301 bytes)`.
std::string preview(std::string_view bytes) {
    constexpr std::size_t limit = 300;
    if (bytes.size() <= limit) {
        return visible(bytes);
    }
    return visible(bytes.substr(0, limit)) + "... (" + std::to_string(bytes.size()) + " bytes)";
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Never negative, as poll takes a negative time to mean waiting without end. Less than a whole
    // millisecond counts as 0, which the caller treats as the timeout.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

[[noreturn]] void execChild(const std::vector<std::string>& command, const RunOptions& options,
                            int stdinFd, int stdoutFd) {
    // The copies made by dup2 do not inherit close-on-exec, so they stay open in the program while
    // the pipe ends they came from are closed.
    dup2(stdinFd, STDIN_FILENO);
    dup2(stdoutFd, STDOUT_FILENO);
    std::signal(SIGPIPE, SIG_DFL);  // the harness ignores it; the program must not inherit that
    if (options.addressSpaceLimit) {
        // Set after the fork, so the limit binds the child and not the tests; it lasts through
        // exec.
        const rlimit limit{*options.addressSpaceLimit, *options.addressSpaceLimit};
        setrlimit(RLIMIT_AS, &limit);
    }
    execCommand(command);
}

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// pipe2() would do this in one call, but macOS does not have it.
void makePipe(int (&fds)[2]) {
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Without this the program would inherit the write end of its own input pipe and never see its
    // input end.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
}

}  // namespace

// Only the first fault is kept, at its place in the bytes as they came. `a\r\nb\nc` gives the text
// `a\nb\nc` and a fault at byte 4; a lone CR or LF stays in the text as it is.
WindowsText readWindowsText(std::string_view bytes) {
    WindowsText result;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool crlf = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (crlf) {
            ++i;  // CR LF is read as one LF
        } else if ((c == '\n' || c == '\r') && result.lineEndFault.empty()) {
            result.lineEndFault = "a line end that is not CRLF at byte " + std::to_string(i);
        }
        result.text += crlf ? '\n' : c;
    }
    return result;
}

std::vector<std::string> programCommand(std::string_view name,
                                        const std::vector<std::string>& args) {
    // The runner's words, if there are any, come first, so that command[0] is always what execv
    // starts.
    std::vector<std::string> command = config::runner;
    command.push_back(config::programDir + "/" + std::string(name) + config::programSuffix);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

[[noreturn]] void execCommand(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        // The pointers lead into the strings of `command`, which must outlive the call; execv does
        // not change them.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::perror(argv[0]);
    // Reached only if execv failed. _exit skips the exit handlers and the stream buffers copied
    // from the parent by the fork, which would otherwise be run and written a second time.
    _exit(127);
}

bool windowsPrograms() {
    return config::windowsPrograms;
}

std::string whyNoAddressSpaceLimit() {
#if defined(LESSONS_SANITIZED)
    return "the sanitizers reserve far more address space than that up front";
#else
    if (!config::runner.empty()) {
        return "the runner (Wine) reserves far more address space than that up front";
    }
    return "";
#endif
}

std::string RunResult::describe() const {
    return describeRun() + "\n  output: " + preview(output) + "\n  " + std::string(visibleMarks);
}

std::string RunResult::describeRun() const {
    std::ostringstream text;
    text << program;
    for (const std::string& arg : args) {
        text << ' ' << arg;
    }
    text << "\n  input:  " << inputPreview << "\n  ended:  ";
    // The two limits are asked about first, because both end the program with SIGKILL and would
    // otherwise read as a plain death by signal.
    if (timedOut) {
        text << "killed after the timeout (a hang, or waiting for input that never comes)";
    } else if (outputOverflow) {
        text << "killed after writing too much (runaway output)";
    } else if (exited) {
        text << "exit status " << exitStatus;
    } else {
        text << "killed by signal " << signal;
    }
    if (!lineEndFault.empty()) {
        text << "\n  text:   " << lineEndFault;
    }
    return text.str();
}

namespace {

RunResult runOnce(std::string_view name, const RunOptions& options) {
    RunResult result;
    result.program = std::string(name);
    result.args = options.args;
    result.inputPreview = preview(options.input);
    const std::vector<std::string> command = programCommand(name, options.args);

    int toChild[2];
    int fromChild[2];
    makePipe(toChild);
    makePipe(fromChild);
    int outputFd = fromChild[1];
    if (!options.stdoutPath.empty()) {
        // With a path given, the program's output goes there and result.output stays empty.
        outputFd = open(options.stdoutPath.c_str(), O_WRONLY | O_CLOEXEC);
        if (outputFd < 0) {
            throw std::runtime_error("cannot open " + options.stdoutPath);
        }
    }

    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        execChild(command, options, toChild[0], outputFd);
    }
    // The parent must drop its copies of the child's ends: holding the write end, it would never
    // read the end of the output.
    close(toChild[0]);
    close(fromChild[1]);
    if (outputFd != fromChild[1]) {
        close(outputFd);
    }

    int inputFd = toChild[1];
    int readFd = fromChild[0];
    // A blocking write to a full pipe could wait on a program that is itself waiting for its
    // output to be read, and neither would move again.
    setNonBlocking(inputFd);
    setNonBlocking(readFd);
    std::size_t written = 0;
    if (options.input.empty()) {
        close(inputFd);
        inputFd = -1;
    }

    const auto deadline = Clock::now() + options.timeout;
    bool killed = false;
    auto stop = [&](bool& reason) {
        reason = true;
        kill(child, SIGKILL);
        killed = true;
    };

    while ((readFd >= 0 || inputFd >= 0) && !killed) {
        // poll passes over an entry whose descriptor is negative, so a closed end stays in the
        // array as -1.
        pollfd fds[2] = {{readFd, POLLIN, 0}, {inputFd, POLLOUT, 0}};
        const int waitMs = millisecondsLeft(deadline);
        if (waitMs == 0) {
            stop(result.timedOut);
            break;
        }
        if (poll(fds, 2, waitMs) < 0 && errno != EINTR) {
            throw std::runtime_error("poll failed");
        }
        if (readFd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[65536];
            const ssize_t got = read(readFd, buffer, sizeof buffer);
            if (got > 0) {
                result.output.append(buffer, static_cast<std::size_t>(got));
                // Checked after the append, so the output kept can exceed the maximum by up to one
                // buffer.
                if (result.output.size() > options.maxOutput) {
                    stop(result.outputOverflow);
                }
            } else if (got == 0 || errno != EAGAIN) {
                close(readFd);
                readFd = -1;
            }
        }
        if (inputFd >= 0 && (fds[1].revents & (POLLOUT | POLLHUP | POLLERR)) != 0) {
            const std::size_t chunk = std::min<std::size_t>(options.input.size() - written, 65536);
            const ssize_t put = write(inputFd, options.input.data() + written, chunk);
            if (put > 0) {
                written += static_cast<std::size_t>(put);
            }
            if ((put < 0 && errno != EAGAIN) || written == options.input.size()) {
                close(inputFd);  // the program has stopped reading, or has had all of it
                inputFd = -1;
            }
        }
    }
    if (readFd >= 0) {
        close(readFd);
    }
    if (inputFd >= 0) {
        close(inputFd);
    }

    int status = 0;
    // A program can close its output and go on running, so the wait must not block and still
    // watches the deadline. After a kill it only collects the status, so an overflow is not also
    // marked as a timeout.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline && !killed) {
            stop(result.timedOut);
        }
        std::this_thread::sleep_for(1ms);
    }
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    if (config::windowsPrograms) {
        // Converted only when the output is whole, as a CR and its LF can arrive in two separate
        // reads.
        WindowsText text = readWindowsText(result.output);
        result.output = std::move(text.text);
        result.lineEndFault = std::move(text.lineEndFault);
    }
    return result;
}

}  // namespace

RunResult run(std::string_view name, const RunOptions& options) {
    // Done once, at the first run. A write to a program that has stopped reading then fails with
    // an error, which runOnce handles, instead of killing the tests.
    static const bool sigpipeIgnored = [] {
        std::signal(SIGPIPE, SIG_IGN);  // a program may stop reading before we stop writing
        return true;
    }();
    (void)sigpipeIgnored;

    RunResult result = runOnce(name, options);
    // Wine, rarely, fails to start a program at all: status 1 and not a byte written. No program
    // of ours ends that way, so that case, and only that one, is tried once more.
    const bool wineDidNotStart = result.exited && result.exitStatus == 1 && result.output.empty();
    // Without a runner, status 1 and no output is the program's own result and stands.
    if (!config::runner.empty() && wineDidNotStart) {
        result = runOnce(name, options);
    }
    return result;
}

RunResult runWithInput(std::string_view name, std::string input) {
    RunOptions options;
    options.input = std::move(input);
    return run(name, options);
}

::testing::AssertionResult endedCleanly(const RunResult& result) {
    if (result.succeeded()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << result.describe();
}

::testing::AssertionResult wrote(const RunResult& result, std::string_view expected) {
    if (result.succeeded() && result.output == expected) {
        return ::testing::AssertionSuccess();
    }
    // The text is right but the run ended badly, so the ending is reported, not a difference.
    if (result.output == expected) {
        return ::testing::AssertionFailure() << result.describe();
    }
    return ::testing::AssertionFailure()
           << result.describeRun() << mismatch(expected, result.output);
}

}  // namespace harness
