// quiz, run as a whole: from typed answers to the result block.
#include <array>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "process.h"
#include "pty_session.h"

namespace {

// Compared byte for byte with what the program prints, so the uneven spacing and spelling belong
// to the expected text.
const std::array<std::string, 4> questionBlocks = {
    "***********************\n1. What year was c++ created: \n***********************\n"
    "A. 1969\nB.1975\nC.1985\nD.1989\n",
    "***********************\n2.Who is invested c++?: \n***********************\n"
    "A.Piet Klimmert\nB.Eskil Marrowby\nC.Owen Tallisker\nD.Dirk Vollenhaus\n",
    "***********************\n3.What is the predecessor of c++?: \n***********************\n"
    "A.c\nB.c+\nC--\nD.B++\n",
    "***********************\n4.Is the Earth flat?: \n***********************\n"
    "A.yes\nB.no\nC.sometimes\nD.What's Earth?\n",
};
// key[i] answers questionBlocks[i]; it is printed only after a wrong answer.
const std::array<char, 4> key = {'C', 'B', 'A', 'B'};

// The whole output for a run whose answers were marked as `marks` says ('+' right, '-' wrong).
std::string expectedOutput(const std::string& marks, const std::string& score) {
    // `marks` needs one character for each question. "-+--" gives one "correct!" and three
    // "wrong!" lines, each of these with its key, and a count of 1.
    std::string text;
    int correct = 0;
    for (std::size_t i = 0; i < questionBlocks.size(); ++i) {
        text += questionBlocks[i];
        if (marks[i] == '+') {
            text += "correct!\n";
            ++correct;
        } else {
            text += std::string("wrong!\nAnswer: ") + key[i] + "\n";
        }
    }
    // The count is worked out from the marks, but the score is given by the case. Nothing follows
    // the "%", so a newline there would fail the comparison.
    return text + "********************\n       RESULT      \n********************\n" +
           "Correct Guesses: " + std::to_string(correct) + "\n# of Questuions: 4\nscore: " + score +
           "%";
}

struct Answers {
    const char* name;
    const char* input;
    const char* marks;
    const char* score;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// Answers. It shows the typed bytes in place of the struct's raw memory.
void PrintTo(const Answers& answers, std::ostream* out) {
    *out << harness::visible(answers.input);
}

class QuizRun : public ::testing::TestWithParam<Answers> {};

TEST_P(QuizRun, MarksAndScores) {
    const Answers& answers = GetParam();
    EXPECT_TRUE(harness::wrote(harness::runWithInput("quiz", answers.input),
                               expectedOutput(answers.marks, answers.score)));
}

// An answer is one byte that is not white space, wherever the lines break. In BytesAboveAscii the
// four answers are 0xC3, 0xA9, "a" and 0xFF, of which only the third is right; its literal is
// split because "a" would otherwise be read as part of the hex escape. The names become part of
// the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Quiz, QuizRun,
    ::testing::Values(Answers{"OneLinePerAnswer", "C\nB\nA\nB\n", "++++", "100"},
                      Answers{"LowerCaseCountsAsCapital", "c\nb\na\nb\n", "++++", "100"},
                      Answers{"OneLineAnswersAll", "cbab\n", "++++", "100"},
                      Answers{"BlankLinesAndTabsAreSkipped", "\n  \n\tc\n\n b a\tb", "++++", "100"},
                      Answers{"WrongAnswersNameTheKey", "d\nb\nc\nx\n", "-+--", "25"},
                      Answers{"ThreeRight", "c b a 4\n", "+++-", "75"},
                      Answers{"NoneRight", "dddd\n", "----", "0"},
                      // Bytes of UTF-8 and 0xFF are answers like any other: wrong, and harmless.
                      Answers{"BytesAboveAscii",
                              "\xC3\xA9"
                              "a\xFF",
                              "--+-", "25"},
                      // Input ends early: every question left is still shown, and marked wrong.
                      Answers{"InputEndsAfterOneAnswer", "c", "+---", "25"},
                      Answers{"NoInputAtAll", "", "----", "0"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Quiz, AtATerminalEachQuestionIsShownBeforeItsAnswerIsRead) {
    if (const std::string why = harness::whyNoTerminalSession(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    harness::PtySession quiz("quiz");
    // ASSERT rather than EXPECT: after a missed text the later waits would each run out their time
    // as well.
    ASSERT_TRUE(quiz.waitFor("A. 1969\nB.1975\nC.1985\nD.1989\n"));
    quiz.type("c");
    ASSERT_TRUE(quiz.waitFor("correct!\n"));
    // Each wait starts after the last match, so the echo of the typed answer is simply passed
    // over.
    ASSERT_TRUE(quiz.waitFor("D.Dirk Vollenhaus\n"));
    quiz.type("a");
    ASSERT_TRUE(quiz.waitFor("wrong!\nAnswer: B\n"));
    ASSERT_TRUE(quiz.waitFor("D.B++\n"));
    quiz.type("");  // an empty line answers nothing
    // This answers the third question; had the empty line counted as its answer, "wrong!" would
    // have come instead.
    quiz.type("A");
    ASSERT_TRUE(quiz.waitFor("correct!\n"));
    ASSERT_TRUE(quiz.waitFor("D.What's Earth?\n"));
    quiz.type("b");
    // Right, wrong, right, right: 3 of 4 make 75%.
    ASSERT_TRUE(quiz.waitFor("Correct Guesses: 3\n# of Questuions: 4\nscore: 75%"));
    EXPECT_TRUE(quiz.waitForExit());
}

}  // namespace
