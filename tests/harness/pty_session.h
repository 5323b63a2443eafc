// Runs a program under a pseudo-terminal and talks to it as a person at a terminal would:
// wait until the expected text is on the screen, then type an answer. A prompt that is written
// only after the read, or never flushed, never appears, and the wait fails.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace harness {

// Why a terminal session cannot show a program's own text here; empty where it can. Under Wine a
// Windows program writes to a Windows console, which Wine draws on the terminal with escape
// sequences of its own (a blank, for one, becomes "erase line, cursor right").
std::string whyNoTerminalSession();

class PtySession {
public:
    explicit PtySession(std::string_view name);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Waits until `text` appears on the screen after everything matched so far.
    ::testing::AssertionResult waitFor(
        std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Types `line` and presses Enter.
    void type(std::string_view line);
    // Waits for the program to end; passes when it exits with status 0.
    ::testing::AssertionResult waitForExit(
        std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Everything shown so far, typed echo included, with the terminal's carriage returns removed.
    const std::string& screen() const { return transcript; }

private:
    bool readSome(std::chrono::milliseconds timeout);
    // Why a wait failed: the text, the screen, and where the two first part.
    std::string missing(std::string_view text) const;

    int master = -1;
    pid_t child = -1;
    bool ended = false;
    std::string transcript;
    std::size_t matchedUpTo = 0;
};

}  // namespace harness
