// A value never set in a check's output: the fills of each compiler and of AddressSanitizer read
// as numbers in a written line, and the compiler's warnings of a value used before it is set.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/fill.h"

namespace {

// With both flags true, this set has a byte for local integers, one for local floating-point
// values and one for memory made with new. The rows of a later table refer to it instead of
// copying it, so it has to outlive them.
const lessons::Fills gcc = lessons::fillsOf("GNU", true, true);
const lessons::Fills clang = lessons::fillsOf("Clang", true, true);

// The three GNU rows switch one flag at a time, which shows that the flags act apart: without the
// first the two local bytes go and 0xBE stays, without the second only 0xBE goes.
TEST(ToolFill, KnowsEachBuildsBytes) {
    struct Case {
        const char* compiler;
        bool filled;
        bool sanitized;
        // Kept as int, not as a byte, so that -1 lies outside 0 to 255 and can't be mistaken for a
        // real fill.
        int integers, floating, made;  // -1 for none
    };
    const Case cases[] = {
        {"GNU", true, true, 0xFE, 0xFE, 0xBE},
        // Clang's floating-point fill, a NaN, tells nothing: 0.0 / 0.0 is one too.
        {"Clang", true, true, 0xAA, -1, 0xBE},
        {"AppleClang", true, false, 0xAA, -1, -1},
        // GCC 11, which has no -ftrivial-auto-var-init; MinGW, which has no sanitizers.
        {"GNU", false, true, -1, -1, 0xBE},
        {"GNU", true, false, 0xFE, 0xFE, -1},
        {"MSVC", false, false, -1, -1, -1},
    };
    // Turns an absent byte into the table's -1. The cast to int also makes a failed check print a
    // number instead of a character.
    const auto byte = [](const std::optional<unsigned char>& one) {
        return one ? static_cast<int>(*one) : -1;
    };
    for (const Case& one : cases) {
        const lessons::Fills fills = lessons::fillsOf(one.compiler, one.filled, one.sanitized);
        EXPECT_EQ(byte(fills.integers), one.integers) << one.compiler << " " << one.filled;
        EXPECT_EQ(byte(fills.floating), one.floating) << one.compiler << " " << one.filled;
        // This message names the other flag, because in the table the byte for new follows
        // sanitized, while the two above follow filled.
        EXPECT_EQ(byte(fills.made), one.made) << one.compiler << " " << one.sanitized;
    }
}

TEST(ToolFill, FindsAFillReadAsANumberWhereTheLineDiffers) {
    struct Case {
        const char* what;
        const char* expected;
        const char* written;
        const lessons::Fills& fills;
        // What is found, as "line number pattern type byte made beyond", or "" for nothing.
        std::string found;
    };
    // In the first row the byte 0xFE, four times over, is 0xFEFEFEFE, which is -16843010 as an int
    // and 4278124286 as an unsigned int. The last number of a result is the written value less the
    // pattern: -1431655764 less -1431655766 gives 2 for the counter, and -16843013 less -16843010
    // gives -3.
    const Case cases[] = {
        {"a member never set", "a\nTeam size: 4\n", "a\nTeam size: -16843010\n", gcc,
         "2 -16843010 -16843010 an int fe local 0"},
        {"a counter counted up from the fill", "Correct Guesses: 2\n",
         "Correct Guesses: -1431655764\n", clang, "1 -1431655764 -1431655766 an int aa local 2"},
        {"and down", "Left: 0\n", "Left: -16843013\n", gcc,
         "1 -16843013 -16843010 an int fe local -3"},
        {"an int made with new", "Team size: 4\n", "Team size: -1094795586\n", clang,
         "1 -1094795586 -1094795586 an int be new 0"},
        {"unsigned", "count 3\n", "count 4278124286\n", gcc,
         "1 4278124286 4278124286 an unsigned int fe local 0"},
        {"8 bytes", "Your bithYear is :1990", "Your bithYear is :-6148914691236517206", clang,
         "1 -6148914691236517206 -6148914691236517206 a long long or std::int64_t aa local 0"},
        {"8 bytes less a year", "Your bithYear is :0", "Your bithYear is :-72340172838078699", gcc,
         "1 -72340172838078699 -72340172838076674 a long long or std::int64_t fe local -2025"},
        {"a double, within the text", "Total: Tsh150.84", "Total: Tsh-5.31401e+303", gcc,
         "1 -5.31401e+303 -5.31401e+303 a double fe local 0"},
        {"a float", "x 1\n", "x -1.69474e+38\n", gcc,
         "1 -1.69474e+38 -1.69474e+38 a float fe local 0"},
        {"a double made with new", "x 1\n", "x -1.83255e-06\n", clang,
         "1 -1.83255e-06 -1.83255e-06 a double be new 0"},
        // Not a fill, or not one that tells.
        {"another number", "Team size: 4\n", "Team size: 5\n", gcc, ""},
        {"too far from the fill", "n 1\n", "n -16643010\n", gcc, ""},
        {"another compiler's fill", "n 1\n", "n -1431655766\n", gcc, ""},
        {"Clang's NaN", "Average: 2\n", "Average: -nan\n", clang, ""},
        {"AddressSanitizer's float, a number a program may write", "x 1\n", "x -0.372549\n", clang,
         ""},
        {"a short's fill, which a program may write", "n 1\n", "n -258\n", gcc, ""},
        {"expected too", "a -16843010 b\n", "a -16843010 c\n", gcc, ""},
        {"only in a later line", "a\nb\n", "c\n-16843010\n", gcc, ""},
        {"nothing more written", "a\nb\n", "a\n", gcc, ""},
        {"the same output", "a -16843010\n", "a -16843010\n", gcc, ""},
        {"a line too many", "a\n", "a\n-16843010\n", gcc,
         "2 -16843010 -16843010 an int fe local 0"},
        {"digits within a word", "id x1\n", "id x116843010\n", gcc, ""},
    };
    for (const Case& one : cases) {
        const std::optional<lessons::NeverSet> set =
            lessons::neverSetIn(one.expected, one.written, one.fills);
        // Stays empty when nothing is found, which is what the rows with "" expect.
        std::string found;
        if (set) {
            // Room for two hex digits and the terminating zero, as in "fe".
            char byte[3];
            std::snprintf(byte, sizeof byte, "%02x", set->byte);
            // The order and the single spaces must match the strings in the table, since the whole
            // result is compared as one text.
            found = std::to_string(set->line) + " " + set->number + " " + set->pattern + " " +
                    set->type + " " + byte + " " + (set->made ? "new" : "local") + " " +
                    std::to_string(set->beyond);
        }
        EXPECT_EQ(found, one.found)
            << one.what << "\nexpected: " << one.expected << "\nwritten:  " << one.written;
    }
}

// Notes are passed over, though they name the same file and have line numbers too: 14 and 10 are
// missing from the expected lists.
TEST(ToolFill, ReadsTheLinesWhereTheCompilerWarnedOfAValueNeverSet) {
    struct Case {
        const char* what;
        std::string messages;
        std::vector<long> lines;
    };
    const Case cases[] = {
        {"GCC's",
         "mine/quiz-fifth-question.cpp: In function 'int main()':\n"
         "mine/quiz-fifth-question.cpp:30:27: warning: 'total' may be used uninitialized "
         "[-Wmaybe-uninitialized]\n"
         "   30 |     std::cout << total << '\\n';\n"
         "      |                           ^~~~\n"
         "mine/quiz-fifth-question.cpp:14:9: note: 'total' was declared here\n",
         {30}},
        {"Clang's, each line once, the copy's only",
         "mine/quiz-fifth-question.cpp:12:9: warning: variable 'count' is uninitialized when "
         "used here [-Wuninitialized]\n"
         "        count++;\n"
         "        ^~~~~\n"
         "mine/quiz-fifth-question.cpp:10:14: note: initialize the variable 'count' to silence "
         "this warning\n"
         "mine/quiz-fifth-question.cpp:16:18: warning: variable 'total' is uninitialized when "
         "used here [-Wuninitialized]\n"
         "mine/quiz-fifth-question.cpp:16:30: warning: variable 'total' is uninitialized when "
         "used here [-Wuninitialized]\n"
         "mine/quiz-fifth-question.cpp:20:7: warning: variable 'x' is used uninitialized "
         "whenever 'if' condition is false [-Wsometimes-uninitialized]\n"
         "tables/drivers/quiz.h:3:5: warning: variable 'y' is uninitialized when used here "
         "[-Wuninitialized]\n",
         {12, 16, 20}},
        {"another warning",
         "mine/quiz-fifth-question.cpp:9:9: warning: unused variable 'x' [-Wunused-variable]\n",
         {}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::unsetWarnings(one.messages, "mine/quiz-fifth-question.cpp"), one.lines)
            << one.what << ":\n"
            << one.messages;
    }
}

}  // namespace
