// game: the outcome table and the move reader called directly, and whole runs.
#include <ctime>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "console.h"
#include "process.h"
#include "pty_session.h"
#include "text.h"

// With main renamed, chooseWinner, showChoice and getUserChoice can be called here directly, while
// the whole runs further down start the built program instead.
#define main game_main
#include "interactive/game.cpp"
#undef main

namespace {

using harness::CinFeed;
using harness::CoutCapture;

const std::string title = "Rock-paper-scissors Game!\n";
const std::string menu =
    "Choose one of the following\n************************\n'r' for rock\n'p' for paper\n"
    "'s' for scissors\n";

// Every cell of the table: (user, computer) -> the line written.
const std::map<std::pair<char, char>, std::string> outcomes = {
    {{'r', 'r'}, "it's a tie!\n"}, {{'r', 'p'}, "You loose!\n"}, {{'r', 's'}, "You win!\n"},
    {{'p', 'r'}, "You win!\n"},    {{'p', 'p'}, "its tie!\n"},   {{'p', 's'}, "You  loose!\n"},
    {{'s', 'r'}, "You loose!\n"},  {{'s', 'p'}, "You win!\n"},   {{'s', 's'}, "it's tie!\n"},
};

// The capture lives for one call only, so the text returned is what this pair of moves wrote and
// nothing from an earlier pair.
std::string winnerText(char user, char computer) {
    CoutCapture out;
    chooseWinner(user, computer);
    return out.text();
}

TEST(Game, ChooseWinnerWritesTheTablesEntryForEveryPair) {
    for (const auto& [moves, line] : outcomes) {
        EXPECT_EQ(winnerText(moves.first, moves.second), line)
            << "user " << moves.first << ", computer " << moves.second;
    }
}

TEST(Game, ChooseWinnerOutsideTheMoves) {
    // A user character that is not a move writes nothing at all, and an upper-case letter is not a
    // move.
    EXPECT_EQ(winnerText('x', 'r'), "");
    EXPECT_EQ(winnerText('R', 'p'), "");
    // Any computer character other than r and p is taken as scissors.
    EXPECT_EQ(winnerText('r', 'x'), "You win!\n");
    EXPECT_EQ(winnerText('p', '\0'), "You  loose!\n");
    EXPECT_EQ(winnerText('s', 'S'), "it's tie!\n");
}

TEST(Game, ShowChoiceNamesOnlyTheThreeMoves) {
    for (const auto& [move, name] : std::map<char, std::string>{
             {'r', "Rock\n"}, {'p', "Paper\n"}, {'s', "Scissors\n"}, {'R', ""}, {'x', ""}}) {
        CoutCapture out;
        showChoice(move);
        EXPECT_TRUE(harness::sameText(out.text(), name)) << "move " << move;
    }
}

TEST(Game, GetUserChoiceAsksUntilItReadsAMove) {
    // A menu is expected for each character read, the refused ones too, and one more where the
    // input ends. `xyz` with its line end gives 4: three refusals, then a read that skips the line
    // end as blank space and finds nothing. `unread` is what must be left in std::cin: after
    // `rock`, the r is taken and `ock` stays.
    struct Case {
        std::string typed;
        char move;
        int menus;
        std::string unread;
    };
    for (const Case& c : {
             Case{"p\n", 'p', 1, "\n"},
             Case{"xp\n", 'p', 2, "\n"},
             Case{"rock\n", 'r', 1, "ock\n"},
             Case{"R\nP\nS\ns", 's', 4, ""},
             Case{"\n  \n\ts", 's', 1, ""},
             Case{"", noMove, 1, ""},  // input ended: no endless menu
             Case{"xyz\n", noMove, 4, ""},
         }) {
        CinFeed in(c.typed);
        CoutCapture out;
        EXPECT_EQ(getUserChoice(), c.move) << "typed " << harness::visible(c.typed);
        std::string menus;
        for (int i = 0; i < c.menus; ++i) {
            menus += menu;
        }
        // The title is expected once, however often the menu is repeated.
        EXPECT_TRUE(harness::sameText(out.text(), title + menus))
            << "typed " << harness::visible(c.typed);
        EXPECT_EQ(in.rest(), c.unread) << "typed " << harness::visible(c.typed);
    }
}

TEST(Game, TheComputerDrawsTheSameMoveWithinOneSecond) {
    const std::time_t before = std::time(nullptr);
    const char first = getComputerChoice();
    const char second = getComputerChoice();
    EXPECT_TRUE(first == 'r' || first == 'p' || first == 's');
    // The clock is read again after both draws: if it still shows the second noted before them,
    // both fell within that second and must agree. If the second has changed, the draws may
    // differ, so they are not compared.
    if (std::time(nullptr) == before) {
        EXPECT_EQ(first, second);
    }
}

// A whole run cannot fix the computer's move; the outcome must be the one for the moves shown.
TEST(Game, AWholeRunShowsBothMovesAndTheirOutcome) {
    const std::map<std::string, char> names = {{"Rock", 'r'}, {"Paper", 'p'}, {"Scissors", 's'}};
    // The first entry names std::tuple so that the list's element type can be deduced; the others
    // are converted to it.
    for (const auto& [typed, menus, user] : {std::tuple{"r\n", 1, "Rock"},
                                             {"p", 1, "Paper"},
                                             {"s\n", 1, "Scissors"},
                                             {"xp\n", 2, "Paper"}}) {
        const harness::RunResult result = harness::runWithInput("game", typed);
        ASSERT_TRUE(harness::endedCleanly(result));
        std::string expected = title;
        for (int i = 0; i < menus; ++i) {
            expected += menu;
        }
        expected += std::string("Your choice is : ") + user + "\nComputer choice is : ";
        // Only the part before the computer's move can be known beforehand. This has to be
        // asserted before the rest is cut off, as substr throws when its start lies past the end
        // of a shorter output.
        ASSERT_TRUE(harness::sameText(result.output.substr(0, expected.size()), expected))
            << result.describe();

        const std::string rest = result.output.substr(expected.size());
        const std::size_t lineEnd = rest.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << result.describe();
        const auto computer = names.find(rest.substr(0, lineEnd));
        // A name that is not one of the three moves stops the test here, before the iterator is
        // dereferenced.
        ASSERT_NE(computer, names.end()) << result.describe();
        // All that follows the computer's line is compared, so anything written after the outcome
        // fails too.
        EXPECT_EQ(rest.substr(lineEnd + 1), outcomes.at({names.at(user), computer->second}))
            << result.describe();
    }
}

TEST(Game, InputEndingBeforeAMoveEndsTheRunQuietly) {
    // The x is refused and brings a second menu, at which the input ends; with no input the first
    // menu is the last.
    EXPECT_TRUE(harness::wrote(harness::runWithInput("game", "x"), title + menu + menu));
    EXPECT_TRUE(harness::wrote(harness::runWithInput("game", ""), title + menu));
}

TEST(Game, AtATerminalTheMenuIsShownBeforeEachRead) {
    if (const std::string why = harness::whyNoTerminalSession(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    harness::PtySession game("game");
    // Each wait comes before the next key is typed, so a menu held back in a buffer until after
    // the read would fail the test. R is refused, which is why the menu must come again before s.
    ASSERT_TRUE(game.waitFor(title + menu));
    game.type("R");
    ASSERT_TRUE(game.waitFor(menu));
    game.type("s");
    ASSERT_TRUE(game.waitFor("Your choice is : Scissors\nComputer choice is : "));
    EXPECT_TRUE(game.waitForExit());
}

}  // namespace
