// born_when, run as a whole with each typed number of years.
#include <string>

#include <gtest/gtest.h>

#include "process.h"
#include "pty_session.h"

namespace {

const std::string prompt = "Enter Your Year\n";

TEST(BornWhen, WritesTwentyTwentyFiveMinusTheYears) {
    struct Case {
        const char* typed;
        const char* year;
    };
    for (const Case& c : {
             Case{"25\n", "2000"}, Case{"0\n", "2025"}, Case{"2025\n", "0"}, Case{"2030\n", "-5"},
             Case{"-5\n", "2030"}, Case{"30xyz\n", "1995"},
             Case{"\n 30", "1995"},  // no final line end
             Case{"abc\n", "2025"}, Case{"2147483647\n", "-2147481622"},
             Case{"99999999999999999999\n", "-2147481622"},  // clamped to the largest int
             Case{"-2147483648\n", "2147485673"},            // past the largest int
             Case{"-99999999999999999999\n", "2147485673"},  // clamped to the smallest int
         }) {
        EXPECT_TRUE(harness::wrote(harness::runWithInput("born_when", c.typed),
                                   prompt + "Your bithYear is :" + c.year));
    }
}

TEST(BornWhen, InputThatEndsBeforeANumberEndsTheRunAfterThePrompt) {
    EXPECT_TRUE(harness::wrote(harness::runWithInput("born_when", ""), prompt));
    EXPECT_TRUE(harness::wrote(harness::runWithInput("born_when", "\t\n"), prompt));
}

TEST(BornWhen, AtATerminalThePromptIsShownBeforeTheRead) {
    harness::PtySession born("born_when");
    ASSERT_TRUE(born.waitFor(prompt));
    born.type("25");
    ASSERT_TRUE(born.waitFor("Your bithYear is :2000"));
    EXPECT_TRUE(born.waitForExit());
}

}  // namespace
