// teller_menu, run as a whole: menu choices and amounts in, the exact screen out.
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "process.h"
#include "pty_session.h"

namespace {

// Runs teller_menu on scripted input and compares the screen with text put together from these
// constants and balance(). Most cases are rows of one parameterised suite, where the expected
// output reads as a trace: menu, prompt, message if there is one, balance, and the menu again
// until choice 4 or the end of input. Separate tests cover amounts that are not finite, a huge
// line and a live terminal.
const std::string menu =
    "***************\n\nEnter your choice :\n***************\n\n1. show Balance\n"
    "2. Deposit Money\n3. withdraw Money\n4. Exit\n";
const std::string depositPrompt = "Enter amount to be deposited: \n";
const std::string withdrawPrompt = "Enter amount to be withdraw\n";
const std::string badDeposit = "That's was not a valid amount\n";
const std::string insufficient = "insufficient balance\n";
const std::string badWithdrawal = "That's was not valid  amount.\n";
const std::string invalidChoice = "Invalid choices \n";
const std::string thanks = "Thanks for visiting!\n";
// 1e308 as the balance line shows it: the double nearest to it, in full, with two decimals.
const std::string balance1e308 =
    "100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328"
    "978494688899061249669721172515611590283743140088328307009198146046031271664502933027185697"
    "489699588559043338384466165001178426897626212945177628091195786707458122783970171784415105"
    "291802893207873272974885715430223118336.00";

// The amount is the finished text with its decimals; nothing is rounded here, so a row states
// exactly what the screen must show.
std::string balance(const std::string& amount) {
    return "Your balance is : Tsh " + amount + "\n";
}

struct Session {
    // GoogleTest makes this part of the test's name, so it must be unique in the suite and hold
    // just letters, digits and underscores.
    const char* name;
    std::string input;
    std::string output;
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const Session& session, std::ostream* out) {
    *out << harness::visible(session.input);
}

class TellerRun : public ::testing::TestWithParam<Session> {};

// The balance a row builds up ends with its run: rows each start from 0.00 and need no order.
TEST_P(TellerRun, WritesExactly) {
    EXPECT_TRUE(
        harness::wrote(harness::runWithInput("teller_menu", GetParam().input), GetParam().output));
}

// 0.004 deposited twice shows as 0.00 and then 0.01, since the kept balance is 0.008 and rounding
// happens on display. After a choice the rest of the line goes, so "2 100" followed by 7 deposits
// 7; after an amount it stays, so in "50 3" the 3 becomes the next choice and 20 is withdrawn,
// leaving 30.00. In the unreadable withdrawal the 5 after "xyz" is an amount, not a choice: 50 - 5
// = 45.00. A withdrawal of 0, or one cut off by the end of input, shows the balance with no
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Teller, TellerRun,
    ::testing::Values(
        Session{"ShowDepositWithdrawExit", "1\n2\n500\n3\n200\n4\n",
                menu + balance("0.00") + menu + depositPrompt + balance("500.00") + menu +
                    withdrawPrompt + balance("300.00") + menu + thanks},
        Session{"WithdrawalChecks", "2\n300\n3\n400\n3\n-5\n3\n0\n3\n300\n4\n",
                menu + depositPrompt + balance("300.00") +                       // deposit 300
                    menu + withdrawPrompt + insufficient + balance("300.00") +   // 400
                    menu + withdrawPrompt + badWithdrawal + balance("300.00") +  // -5
                    menu + withdrawPrompt + balance("300.00") +                  // 0
                    menu + withdrawPrompt + balance("0.00") +                    // 300
                    menu + thanks},
        Session{"RefusedDeposits", "2\n0\n2\n-5\n4\n",
                menu + depositPrompt + badDeposit + balance("0.00") + menu + depositPrompt +
                    badDeposit + balance("0.00") + menu + thanks},
        Session{"BalanceKeepsMoreThanItShows", "2\n0.004\n2\n0.004\n4\n",
                menu + depositPrompt + balance("0.00") + menu + depositPrompt + balance("0.01") +
                    menu + thanks},
        Session{"RestOfAChoiceLineIsDropped", "2 100\n7\n2abc\n5\n4\n",
                menu + depositPrompt + balance("7.00") + menu + depositPrompt + balance("12.00") +
                    menu + thanks},
        Session{"RestOfAnAmountLineIsTheNextChoice", "2\n50 3\n20\n4\n",
                menu + depositPrompt + balance("50.00") + menu + withdrawPrompt + balance("30.00") +
                    menu + thanks},
        Session{"EmptyLinesAtTheMenuAreSkipped", "\n  \n\t\n1\n4\n",
                menu + balance("0.00") + menu + thanks},
        Session{"InvalidChoices", "0\n5\n-1\n99999999999\nabc\n4\n",
                menu + invalidChoice + menu + invalidChoice + menu + invalidChoice + menu +
                    invalidChoice + menu + invalidChoice + menu + thanks},
        // A failed amount read leaves the stream failed: the next menu read stores nothing,
        // so the same operation runs again, on a new line.
        Session{"UnreadableDepositRunsAgain", "2\nabc\n10\n4\n",
                menu + depositPrompt + badDeposit + balance("0.00") + menu + depositPrompt +
                    balance("10.00") + menu + thanks},
        Session{"UnreadableWithdrawalTakesNothingAndRunsAgain", "2\n50\n3\nxyz\n5\n4\n",
                menu + depositPrompt + balance("50.00") + menu + withdrawPrompt + balance("50.00") +
                    menu + withdrawPrompt + balance("45.00") + menu + thanks},
        Session{"DepositBeyondTheRangeOfADoubleIsRefused", "2\n1e999\n4\n4\n",
                menu + depositPrompt + badDeposit + balance("0.00") + menu + depositPrompt +
                    balance("4.00") + menu + thanks},
        // Each 1e308 is a valid amount, but their sum is too large for a double: refused.
        Session{"DepositThatWouldMakeTheBalanceTooLargeIsRefused", "2\n1e308\n2\n1e308\n1\n4\n",
                menu + depositPrompt + balance(balance1e308) + menu + depositPrompt + badDeposit +
                    balance(balance1e308) + menu + balance(balance1e308) + menu + thanks},
        // Input that ends ends the run, at the next menu.
        Session{"NoInput", "", menu},
        Session{"LastLineWithoutLineEnd", "1", menu + balance("0.00") + menu},
        Session{"InputEndsAtTheDepositPrompt", "2\n",
                menu + depositPrompt + badDeposit + balance("0.00") + menu},
        Session{"InputEndsAfterAnAmount", "2\n12", menu + depositPrompt + balance("12.00") + menu},
        Session{"InputEndsAtTheWithdrawPrompt", "3",
                menu + withdrawPrompt + balance("0.00") + menu}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// However a deposit or a withdrawal is typed, what reaches the balance is a finite amount.
TEST(Teller, NoAmountThatIsNotMoneyReachesTheBalance) {
    // Each input stops after its amount, so the run ends at the next menu and the balance lines in
    // it must still read 0.00.
    for (const char* input : {"2\ninf\n", "2\nnan\n", "2\n-1e999\n", "3\nnan\n", "3\n-inf\n",
                              "3\ninf\n", "3\n1e999\n", "2\n1e999\n"}) {
        const harness::RunResult result = harness::runWithInput("teller_menu", input);
        EXPECT_TRUE(harness::endedCleanly(result));
        const std::string expected = balance("0.00");
        for (std::size_t at = result.output.find("Tsh"); at != std::string::npos;
             at = result.output.find("Tsh", at + 1)) {
            // 18 is the length of "Your balance is : ", so the comparison starts at the beginning
            // of the line and covers it to its line end.
            EXPECT_EQ(result.output.compare(at - 18, expected.size(), expected), 0)
                << result.describe();
        }
    }
}

TEST(Teller, AnAmountIsReadUpToTheFirstCharacterThatCannotContinueIt) {
#ifdef _LIBCPP_VERSION
    GTEST_SKIP() << "libc++ takes the letters a to f as part of a floating-point field, so it "
                    "fails to read \"50abc\" where libstdc++ reads 50 and leaves \"abc\"";
#endif
    // 50 is deposited and "abc" stays on the line, where the next menu reads it as a choice and
    // refuses it.
    EXPECT_TRUE(harness::wrote(
        harness::runWithInput("teller_menu", "2\n50abc\n4\n"),
        menu + depositPrompt + balance("50.00") + menu + invalidChoice + menu + thanks));
}

// The rest of a line is dropped without being kept: 100 MiB after a choice fit in 64 MiB.
// Where no such limit can be set, the run still shows that the line is dropped.
TEST(Teller, AHugeLineAfterAChoiceIsDroppedWithoutBeingStored) {
#ifdef __APPLE__
    GTEST_SKIP() << "macOS accepts RLIMIT_AS but does not enforce it, so nothing here could show "
                    "that the line is not stored";
#endif
    harness::RunOptions options;
    // One line of choice 1, a space and 104857600 letters; the 4 after it shows that the program
    // finds the next line again.
    options.input = "1 " + std::string(std::size_t{100} << 20U, 'x') + "\n4\n";
    options.timeout = std::chrono::seconds(60);
    const std::string noLimit = harness::whyNoAddressSpaceLimit();
    // An empty reason means that a limit can be set.
    if (noLimit.empty()) {
        // 67108864 bytes, less than the line itself, so a program that stored the line could not
        // get the memory.
        options.addressSpaceLimit = std::uint64_t{64} << 20U;
    } else {
        RecordProperty("address_space_limit", "not set: " + noLimit);
    }
    const harness::RunResult result = harness::run("teller_menu", options);
    EXPECT_TRUE(harness::wrote(result, menu + balance("0.00") + menu + thanks));
}

TEST(Teller, AtATerminalEveryPromptIsShownBeforeItsRead) {
    if (const std::string why = harness::whyNoTerminalSession(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    harness::PtySession teller("teller_menu");
    // Each step waits for the text before typing the next answer, so a prompt held back in a
    // buffer makes waitFor fail. ASSERT stops there, as the later steps build on the balance: 500
    // in, 200 out, 300.00 left.
    ASSERT_TRUE(teller.waitFor(menu));
    teller.type("1");
    ASSERT_TRUE(teller.waitFor(balance("0.00") + menu));
    teller.type("2");
    ASSERT_TRUE(teller.waitFor(depositPrompt));
    teller.type("500");
    ASSERT_TRUE(teller.waitFor(balance("500.00") + menu));
    teller.type("3");
    ASSERT_TRUE(teller.waitFor(withdrawPrompt));
    teller.type("200");
    ASSERT_TRUE(teller.waitFor(balance("300.00") + menu));
    teller.type("4");
    ASSERT_TRUE(teller.waitFor(thanks));
    EXPECT_TRUE(teller.waitForExit());
}

}  // namespace
