// age_gate, run as a whole with each typed age.
#include <string>

#include <gtest/gtest.h>

#include "process.h"
#include "pty_session.h"

namespace {

const std::string prompt = "Enter your age\n";

TEST(AgeGate, EachAgeGetsTheVerdictOfItsRange) {
    struct Case {
        const char* typed;
        const char* verdict;
    };
    // The typed ages sit on both sides of each boundary: 99 and 100, 17 and 18, 0 and -1. The
    // malformed ones expect what stream extraction into an int gives: "25abc" stops at the letter
    // and counts as 25, "abc" fails and stores 0, and the twenty-digit numbers are clamped to the
    // largest or smallest int.
    for (const Case& c : {
             Case{"100\n", "Your age is too long"},
             Case{"150\n", "Your age is too long"},
             Case{"99\n", "Your allowed to enter"},
             Case{"18\n", "Your allowed to enter"},
             Case{"17\n", " your not enough to enter in this site"},
             Case{"0\n", " your not enough to enter in this site"},
             Case{"-1\n", "Your not born yet"},
             Case{"25abc\n", "Your allowed to enter"},
             Case{"  \n\t 20", "Your allowed to enter"},  // no final line end
             Case{"abc\n", " your not enough to enter in this site"},
             Case{"99999999999999999999\n", "Your age is too long"},
             Case{"-99999999999999999999\n", "Your not born yet"},
         }) {
        EXPECT_TRUE(harness::wrote(harness::runWithInput("age_gate", c.typed), prompt + c.verdict));
    }
}

// Blank input holds no age at all, so no verdict may follow the prompt, unlike "abc" above, which
// still gets one.
TEST(AgeGate, InputThatEndsBeforeAnAgeEndsTheRunAfterThePrompt) {
    EXPECT_TRUE(harness::wrote(harness::runWithInput("age_gate", ""), prompt));
    EXPECT_TRUE(harness::wrote(harness::runWithInput("age_gate", " \n\n"), prompt));
}

TEST(AgeGate, AtATerminalThePromptIsShownBeforeTheRead) {
    harness::PtySession gate("age_gate");
    // Nothing is typed until the prompt has been seen, so a prompt held back until after the read
    // fails here.
    ASSERT_TRUE(gate.waitFor(prompt));
    gate.type("20");
    ASSERT_TRUE(gate.waitFor("Your allowed to enter"));
    EXPECT_TRUE(gate.waitForExit());
}

}  // namespace
