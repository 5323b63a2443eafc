/*
 * Starts a program on the far side of a pseudo-terminal and keeps the near side for reading its
 * screen and typing answers. Bytes from the terminal come in through readSome, which appends them
 * to the transcript; both waits are loops around it with a deadline. waitFor searches the
 * transcript only from matchedUpTo on, so a test has to ask for texts in the order in which they
 * appear. waitForExit reaps the child and sets ended, which tells the destructor whether there is
 * still a process to kill.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <sys/select.h>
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
#include <vector>

#include "process.h"

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::string whyNoTerminalSession() {
    if (windowsPrograms()) {
        return "a Windows program's console is drawn by Wine, not written as the program's bytes; "
               "the Linux build proves the prompts, the pipe tests the Windows bytes";
    }
    return "";
}

PtySession::PtySession(std::string_view name) {
    // POSIX names only O_RDWR and O_NOCTTY for posix_openpt, so close-on-exec is set apart.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        throw std::runtime_error("cannot open a pseudo-terminal");
    }
    // Otherwise the started program would inherit this side too, and closing it here would not
    // hang up the terminal.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    const std::string terminal = ptsname(master);
    const std::vector<std::string> command = programCommand(name);

    child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        setsid();  // a session of its own, with the pseudo-terminal as its controlling terminal
        // Has to follow setsid(): on Linux a session leader without a terminal gains one by
        // opening it without O_NOCTTY.
        const int slave = open(terminal.c_str(), O_RDWR);
        if (slave < 0) {
            _exit(126);
        }
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        // An ignored signal stays ignored across exec, so the default is put back for the program.
        std::signal(SIGPIPE, SIG_DFL);
        execCommand(command);
    }
}

PtySession::~PtySession() {
    // A reaped child's pid may already belong to another process, so it must not be signalled.
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(master);
}

bool PtySession::readSome(std::chrono::milliseconds timeout) {
    // select(), not poll(): macOS's poll() does not support terminal devices.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(master, &readable);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    timeval wait{};
    // tv_usec has to stay below a million: 1500 ms become 1 s and 500000 us.
    wait.tv_sec = static_cast<decltype(wait.tv_sec)>(micros / 1000000);
    wait.tv_usec = static_cast<decltype(wait.tv_usec)>(micros % 1000000);
    if (select(master + 1, &readable, nullptr, nullptr, &wait) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) {
        return false;  // EOF, or EIO (Linux) once the program has closed the terminal
    }
    for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] != '\r') {
            transcript += buffer[i];
        }
    }
    return true;
}

std::string PtySession::missing(std::string_view text) const {
    const std::string_view screen = std::string_view(transcript).substr(matchedUpTo);
    std::string message = "waited in vain for " + visible(text) +
                          " on the screen\n  screen after the last match: " + visible(screen);
    // The longest start of the text that the screen shows is where the two part.
    for (std::size_t length = text.size(); length > 0; --length) {
        // With "score: 75%" awaited and "score: 50%" shown, the longest start found is "score: ",
        // and the message names column 8, expected "7", came "5".
        const std::size_t found = screen.find(text.substr(0, length));
        if (found != std::string_view::npos) {
            message +=
                "\n  the screen shows it up to " + firstDifference(text, screen.substr(found));
            break;
        }
    }
    return message + "\n  " + std::string(visibleMarks);
}

::testing::AssertionResult PtySession::waitFor(std::string_view text,
                                               std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        // Searching before looking at the clock lets text that has already been read pass even
        // when no time is left.
        const std::size_t found = transcript.find(text, matchedUpTo);
        if (found != std::string::npos) {
            matchedUpTo = found + text.size();
            return ::testing::AssertionSuccess();
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return ::testing::AssertionFailure() << missing(text);
        }
        // After the program has closed the terminal, readSome returns at once, and without the
        // pause this loop would spin until the deadline.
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
        // Reading goes on while waiting, since a program that fills the terminal's buffer would
        // block in its write and never end.
        readSome(std::chrono::milliseconds(10));
    }
    ended = true;
    // Output written just before the exit may still be in the terminal; a zero timeout takes what
    // is there without waiting.
    while (readSome(std::chrono::milliseconds(0))) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the program ended with wait status " << status
                                         << "\n  screen: " << visible(transcript);
}

}  // namespace harness
