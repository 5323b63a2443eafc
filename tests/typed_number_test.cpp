// age_gate and born_when, the two programs that read one number, run as a whole.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "process.h"
#include "pty_session.h"

namespace {

// Both prompts end with a line end, so what a program writes next starts on a new line.
const std::string agePrompt = "Enter your age\n";
const std::string yearsPrompt = "Enter Your Year\n";

struct Typed {
    const char* typed;
    const char* written;  // after the prompt
};

TEST(AgeGate, EachAgeGetsTheVerdictOfItsRange) {
    // The cases stand on both sides of each limit: 99 and 100, 17 and 18, -1 and 0. Reading stops
    // at the first character that is no digit, so 25abc counts as 25, while abc gets the same
    // verdict as 0. Numbers too large for an int keep their sign and land in the outermost ranges.
    for (const Typed& c : {
             Typed{"100\n", "Your age is too long"},
             Typed{"150\n", "Your age is too long"},
             Typed{"99\n", "Your allowed to enter"},
             Typed{"18\n", "Your allowed to enter"},
             Typed{"17\n", " your not enough to enter in this site"},
             Typed{"0\n", " your not enough to enter in this site"},
             Typed{"-1\n", "Your not born yet"},
             Typed{"25abc\n", "Your allowed to enter"},
             Typed{"  \n\t 20", "Your allowed to enter"},  // no final line end
             Typed{"abc\n", " your not enough to enter in this site"},
             Typed{"99999999999999999999\n", "Your age is too long"},
             Typed{"-99999999999999999999\n", "Your not born yet"},
         }) {
        EXPECT_TRUE(
            harness::wrote(harness::runWithInput("age_gate", c.typed), agePrompt + c.written));
    }
}

// The answer is 2025 minus the number, so 30 gives 1995 and 2030 gives -5. For -2147483648 it is
// 2025 + 2147483648 = 2147485673, which is 2026 past the largest int, so these cases need the
// subtraction done in a wider type.
TEST(BornWhen, WritesTwentyTwentyFiveMinusTheYears) {
    for (const Typed& c : {
             Typed{"25\n", "2000"}, Typed{"0\n", "2025"}, Typed{"2025\n", "0"},
             Typed{"2030\n", "-5"}, Typed{"-5\n", "2030"}, Typed{"30xyz\n", "1995"},
             Typed{"\n 30", "1995"},  // no final line end
             Typed{"abc\n", "2025"}, Typed{"2147483647\n", "-2147481622"},
             Typed{"99999999999999999999\n", "-2147481622"},  // clamped to the largest int
             Typed{"-2147483648\n", "2147485673"},            // past the largest int
             Typed{"-99999999999999999999\n", "2147485673"},  // clamped to the smallest int
         }) {
        EXPECT_TRUE(harness::wrote(harness::runWithInput("born_when", c.typed),
                                   yearsPrompt + "Your bithYear is :" + c.written));
    }
}

struct NumberReader {
    const char* program;
    std::string prompt;
    const char* answer;
    std::string reply;
};

// GoogleTest finds this by the argument's type and uses it to print the parameter in messages; it
// has to stay in the same namespace as the struct.
void PrintTo(const NumberReader& reader, std::ostream* out) {
    *out << reader.program;
}

class NumberReaders : public ::testing::TestWithParam<NumberReader> {};

// Input that ends before a number ends the run, after the prompt.
TEST_P(NumberReaders, EndOfInputEndsTheRun) {
    // Blanks and line ends are skipped in search of a number, so both inputs come to the same end.
    // Only the prompt may be written here, unlike for abc, which does get an answer.
    for (const char* input : {"", " \n\t\n"}) {
        EXPECT_TRUE(
            harness::wrote(harness::runWithInput(GetParam().program, input), GetParam().prompt));
    }
}

// At a terminal, the prompt is shown before the read.
TEST_P(NumberReaders, PromptBeforeTheRead) {
    // Where no terminal session can be had, the test is skipped with the reason instead of
    // failing.
    if (const std::string why = harness::whyNoTerminalSession(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    harness::PtySession session(GetParam().program);
    // Nothing has been typed yet, so this wait succeeds only if the program sends its prompt out
    // before it blocks on the read. Typing first would hide a prompt still held in a buffer.
    ASSERT_TRUE(session.waitFor(GetParam().prompt));
    session.type(GetParam().answer);
    ASSERT_TRUE(session.waitFor(GetParam().reply));
    EXPECT_TRUE(session.waitForExit());
}

// The program's name ends each test's name, as in
// TypedNumber/NumberReaders.PromptBeforeTheRead/age_gate. The names must differ from each other
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    TypedNumber, NumberReaders,
    ::testing::Values(NumberReader{"age_gate", agePrompt, "20", "Your allowed to enter"},
                      NumberReader{"born_when", yearsPrompt, "25", "Your bithYear is :2000"}),
    [](const auto& testCase) { return std::string(testCase.param.program); });

}  // namespace
