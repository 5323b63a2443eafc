#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "process.h"

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

PtySession::PtySession(std::string_view name) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        throw std::runtime_error("cannot open a pseudo-terminal");
    }
    const std::string terminal = ptsname(master);
    const std::string path = programPath(name);

    child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        setsid();  // a session of its own, with the pseudo-terminal as its controlling terminal
        const int slave = open(terminal.c_str(), O_RDWR);
        if (slave < 0) {
            _exit(126);
        }
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        std::signal(SIGPIPE, SIG_DFL);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        std::perror(path.c_str());
        _exit(127);
    }
}

PtySession::~PtySession() {
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(master);
}

bool PtySession::readSome(std::chrono::milliseconds timeout) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) {
        return false;  // Linux answers EIO once the program has closed the terminal
    }
    for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] != '\r') {
            transcript += buffer[i];
        }
    }
    return true;
}

::testing::AssertionResult PtySession::waitFor(std::string_view text,
                                               std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const std::size_t found = transcript.find(text, matchedUpTo);
        if (found != std::string::npos) {
            matchedUpTo = found + text.size();
            return ::testing::AssertionSuccess();
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return ::testing::AssertionFailure()
                   << "waited in vain for " << visible(text) << " on the screen\n  screen after "
                   << "the last match: "
                   << visible(std::string_view(transcript).substr(matchedUpTo));
        }
        if (!readSome(left)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the program has ended
        }
    }
}

void PtySession::type(std::string_view line) {
    std::string keys(line);
    keys += '\n';
    if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("cannot type into the pseudo-terminal");
    }
}

::testing::AssertionResult PtySession::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            return ::testing::AssertionFailure()
                   << "the program did not end\n  screen: " << visible(transcript);
        }
        readSome(std::chrono::milliseconds(10));
    }
    ended = true;
    while (readSome(std::chrono::milliseconds(0))) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the program ended with wait status " << status
                                         << "\n  screen: " << visible(transcript);
}

}  // namespace harness
