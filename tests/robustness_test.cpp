// Random input for the five programs that read standard input: hundreds of inputs each, made of
// the tokens that matter to the program, cut off at random, with and without a final line end.
// Every run must end by itself with status 0, write a bounded amount, and keep the program's
// own invariants. The seed is printed; set LESSONS_SEED to replay or vary it.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"

namespace {

// Feeds generated input to five programs and judges what they write. Each test builds a
// RandomInputs from its program's tokens, passes what next() returns through runBounded, and
// checks the output by pattern, by counting or against a model of the program. The two programs
// that read one number share expectReplies, which predicts the full output from readInt. The
// generators are separate objects with the same seed, so the inputs of one test do not depend on
// which others ran.
constexpr int inputsPerProgram = 300;

// The static local is set on the first call, so the environment is read and the seed printed once,
// however many generators ask.
std::uint32_t seed() {
    static const std::uint32_t value = [] {
        const char* chosen = std::getenv("LESSONS_SEED");
        // strtoul gives 0 for text that holds no number, so an unset variable, "abc" and "0" all
        // select the default, and 0 itself cannot be chosen as a seed.
        const auto parsed =
            static_cast<std::uint32_t>(chosen != nullptr ? std::strtoul(chosen, nullptr, 10) : 0);
        const std::uint32_t used = parsed != 0 ? parsed : 20261215U;
        std::cout << "random inputs from seed " << used << " (set LESSONS_SEED to change it)\n";
        return used;
    }();
    return value;
}

// Inputs built from a program's tokens, shared with the ones every reader must survive.
class RandomInputs {
public:
    explicit RandomInputs(std::vector<std::string> programTokens)
        : tokens(std::move(programTokens)), generator(seed()) {
        // "\n" is listed twice, so it is drawn twice as often as its neighbours. \xFF is a byte
        // that UTF-8 never uses, and the nines are too many for a 64-bit integer.
        tokens.insert(tokens.end(), {" ", "\t", "\n", "\n", "\r\n", "\xC3\xA9", "\xFF", "x", "abc",
                                     "99999999999999999999999999999999999999999"});
    }

    // Joins 0 to 24 tokens with nothing between them, so "2" and "5" can meet as 25. Every call
    // moves the generator on: replaying input 40 means drawing the 40 before it, with the same
    // tokens in the same order.
    std::string next() {
        std::string input;
        const int count = pick(0, 24);
        for (int i = 0; i < count; ++i) {
            input += tokens[static_cast<std::size_t>(pick(0, static_cast<int>(tokens.size()) - 1))];
        }
        switch (pick(0, 2)) {
        case 0: input += "\n"; break;  // a last line end
        case 1:
            input.resize(static_cast<std::size_t>(pick(0, static_cast<int>(input.size()))));
            break;
        default: break;  // as it is
        }
        return input;
    }

private:
    // The standard fixes the numbers mt19937 yields but not how the distribution maps them, so a
    // seed can give other inputs under another standard library.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator); }

    std::vector<std::string> tokens;
    std::mt19937 generator;
};

harness::RunResult runBounded(const char* program, const std::string& input) {
    harness::RunOptions options;
    options.input = input;
    options.maxOutput = std::size_t{1} << 20U;
    return harness::run(program, options);
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size test must come first: with a longer end the unsigned subtraction would wrap and
    // compare would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Robustness, QuizMarksFourQuestionsAndScoresWhatItCounted) {
    RandomInputs inputs({"a", "b", "c", "d", "A", "B", "C", "D", "cbab", "1", "?"});
    const std::regex result(
        "Correct Guesses: ([0-4])\n# of Questuions: 4\nscore: (0|25|50|75|100)%$");
    for (int i = 0; i < inputsPerProgram; ++i) {
        const harness::RunResult run = runBounded("quiz", inputs.next());
        ASSERT_TRUE(harness::endedCleanly(run)) << "seed " << seed() << ", input " << i;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.output, match, result)) << run.describe();
        const std::size_t correct = countOf(run.output, "correct!\n");
        // Four questions must be marked even when the input runs out early, so the two counts add
        // up to 4. With 3 correct, the next lines expect "3" and "75".
        EXPECT_EQ(correct + countOf(run.output, "wrong!\nAnswer: "), 4U) << run.describe();
        EXPECT_EQ(match[1].str(), std::to_string(correct)) << run.describe();
        EXPECT_EQ(match[2].str(), std::to_string(correct * 25)) << run.describe();
    }
}

TEST(Robustness, TellerBalanceIsNeverNegativeAndHasTwoDecimals) {
    RandomInputs inputs({"1", "2", "3", "4", "0", "5", "-1", "2 100", "500", "0.004", "-5", "1e999",
                         "-1e999", "nan", "inf", "-inf", "50abc", "12.5", "300"});
    const std::regex anyBalance("Your balance is : Tsh ([^\n]*)\n");
    // With no place for a sign or letters, the pattern refuses "-5.00", "nan" and "inf";
    // regex_match holds it to the whole amount.
    const std::regex money("[0-9]+\\.[0-9]{2}");
    const std::string menuEnd = "4. Exit\n";
    for (int i = 0; i < inputsPerProgram; ++i) {
        const harness::RunResult run = runBounded("teller_menu", inputs.next());
        ASSERT_TRUE(harness::endedCleanly(run)) << "seed " << seed() << ", input " << i;
        for (auto line = std::sregex_iterator(run.output.begin(), run.output.end(), anyBalance);
             line != std::sregex_iterator(); ++line) {
            EXPECT_TRUE(std::regex_match((*line)[1].str(), money)) << run.describe();
        }
        // It ends at the menu, when input ends, or right after it with the one farewell.
        EXPECT_TRUE(endsWith(run.output, menuEnd) ||
                    endsWith(run.output, menuEnd + "Thanks for visiting!\n"))
            << run.describe();
        EXPECT_LE(countOf(run.output, "Thanks for visiting!"), 1U) << run.describe();
    }
}

TEST(Robustness, GameWritesOneOutcomeAtMostAndItFitsTheMoves) {
    RandomInputs inputs({"r", "p", "s", "R", "P", "S", "rock", "q", "7", "'"});
    const std::map<std::string, char> moves = {{"Rock", 'r'}, {"Paper", 'p'}, {"Scissors", 's'}};
    // The key is the player's move, then the computer's: "rs" is Rock against Scissors, a win. The
    // texts differ from pair to pair in wording and spacing and are compared exactly.
    const std::map<std::string, std::string> outcomes = {
        {"rr", "it's a tie!"}, {"rp", "You loose!"}, {"rs", "You win!"},
        {"pr", "You win!"},    {"pp", "its tie!"},   {"ps", "You  loose!"},
        {"sr", "You loose!"},  {"sp", "You win!"},   {"ss", "it's tie!"}};
    // The whole result is optional, because input can end before a valid move; the output then
    // stops at the prompt and match[1] is unset.
    const std::regex ending(
        "'s' for scissors\n(Your choice is : (\\w+)\nComputer choice is : (\\w+)\n([^\n]*)\n)?$");
    for (int i = 0; i < inputsPerProgram; ++i) {
        const harness::RunResult run = runBounded("game", inputs.next());
        ASSERT_TRUE(harness::endedCleanly(run)) << "seed " << seed() << ", input " << i;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.output, match, ending)) << run.describe();
        if (match[1].matched) {
            const std::string pair = {moves.at(match[2].str()), moves.at(match[3].str())};
            EXPECT_EQ(match[4].str(), outcomes.at(pair)) << run.describe();
        }
        EXPECT_EQ(countOf(run.output, "Rock-paper-scissors Game!\n"), 1U) << run.describe();
    }
}

// What formatted extraction of an int makes of `input`: nothing when only blanks come before
// the end; otherwise the number its digits form, clamped to the range of an int, or 0.
struct ReadInt {
    bool typed = false;
    std::int64_t value = 0;
};

ReadInt readInt(const std::string& input) {
    std::size_t at = input.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) {
        return {};
    }
    bool negative = false;
    if (input[at] == '+' || input[at] == '-') {
        negative = input[at] == '-';
        ++at;
    }
    std::int64_t magnitude = 0;
    bool digits = false;
    for (; at < input.size() && input[at] >= '0' && input[at] <= '9'; ++at) {
        digits = true;
        // The cap keeps the long run of nines from overflowing: 2^40 * 10 + 9 still fits in 64
        // bits, and 2^40 is far enough above INT_MAX to be clamped at the end.
        magnitude =
            std::min<std::int64_t>(magnitude * 10 + (input[at] - '0'), std::int64_t{1} << 40);
    }
    // A failed extraction stores 0, so "abc" or a lone "-" counts as typed, with the value 0.
    if (!digits) {
        return {true, 0};
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return {true, std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)};
}

const std::vector<std::string> numberTokens = {
    "0",  "1",          "17",         "18",          "99",   "100",   "-",  "+",
    "-1", "2147483647", "2147483648", "-2147483648", "2025", "25abc", "007"};

// Every run writes exactly the prompt and, when a number was typed, what `reply` makes of it.
template <typename Reply>
void expectReplies(const char* program, const std::string& prompt, Reply reply) {
    RandomInputs inputs(numberTokens);
    for (int i = 0; i < inputsPerProgram; ++i) {
        const std::string input = inputs.next();
        const ReadInt number = readInt(input);
        const std::string expected = prompt + (number.typed ? reply(number.value) : "");
        EXPECT_TRUE(harness::wrote(runBounded(program, input), expected))
            << "seed " << seed() << ", input " << i;
    }
}

TEST(Robustness, AgeGateGivesTheVerdictOfTheNumberRead) {
    expectReplies("age_gate", "Enter your age\n", [](std::int64_t age) {
        // The order decides: 100 and above is taken before the test for 18, and what is left at
        // the end is 0 to 17, including the 0 of an unreadable number.
        return age >= 100  ? "Your age is too long"
               : age >= 18 ? "Your allowed to enter"
               : age < 0   ? "Your not born yet"
                           : " your not enough to enter in this site";
    });
}

TEST(Robustness, BornWhenWritesTheExactDifference) {
    expectReplies("born_when", "Enter Your Year\n", [](std::int64_t years) {
        // The difference is taken in 64 bits: for the clamped -2147483648 it is 2147485673, more
        // than an int holds.
        return "Your bithYear is :" + std::to_string(2025 - years);
    });
}

}  // namespace
