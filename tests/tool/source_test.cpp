// What the explainer reads of a learner's code (tool/source.h): comments and literals skipped,
// each line's indentation, braces, end and kind, and where a `;` is missing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/source.h"

namespace {

TEST(ToolSource, LeavesOutLiteralsAndComments) {
    struct Case {
        std::string line;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"std::cout << \"a { b\" << 'c';  // }", "std::cout <<   <<  ;   "},
        {"x = \"say \\\"hi\\\"\"; y = '\\'';", "x =  ; y =  ;"},
        {"a /* { */ b /* c", "a   b /* c"},        // a comment that goes on stays for the caller
        {"s = \"open {", "s = \"open {"},          // so does a string that does not end
        {"s = \"ends in \\", "s = \"ends in \\"},  // nor one whose backslash takes nothing
        {"a/**/b/*/ x */c", "a b c"},
        {"x / y", "x / y"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::withoutLiterals(one.line), one.code) << one.line;
    }
}

TEST(ToolSource, FindsTheEndOfALinesCode) {
    struct Case {
        std::string line;
        std::size_t end;
    };
    const std::vector<Case> cases = {
        {"    int count = 3  // the start", 17},
        {"    s = \"// no comment\"; /* one */", 24},
        {"    x = a / b\t", 13},
        {"    s = \"never ends", 7},  // up to the string that does not end
        {"x /\"y\"", 5},              // a `/` takes the byte after it, a quote too
        {"", 0},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::codeEnd(one.line), one.end) << one.line;
    }
}

TEST(ToolSource, ReadsEachLineInAFewWords) {
    const std::vector<std::string> lines = {
        "namespace shop {",            // 1
        "class Till {",                // 2
        "public:",                     // 3
        "\tint f(int n) {",            // 4
        "        switch (n) {",        // 5
        "        case 1: return 2;",   // 6
        "        default :",           // 7
        "            return 0; /* a",  // 8
        "            comment */ }",    // 9
        "#include <x>",                // 10
        "inline namespace v1 {}",      // 11
        "    } // end",                // 12
        "casey = 1,",                  // 13
        "",                            // 14
    };
    const auto code = lessons::readCode(lines);
    ASSERT_EQ(code.size(), lines.size());
    EXPECT_TRUE(code[0].has('N'));
    EXPECT_EQ(code[0].last, '{');
    EXPECT_TRUE(code[2].has('L'));
    EXPECT_FALSE(code[2].has('K'));
    EXPECT_EQ(code[3].indent, 8);
    EXPECT_EQ(code[3].bytes, 1);
    EXPECT_EQ(code[3].tabs, 1);
    EXPECT_TRUE(code[4].has('W'));
    EXPECT_TRUE(code[5].has('K'));
    EXPECT_TRUE(code[6].has('K'));
    EXPECT_EQ(code[7].last, 'S');
    EXPECT_EQ(code[8].braces, "}");  // after the comment's end, its indentation gone with it
    EXPECT_EQ(code[8].indent, 1);
    EXPECT_TRUE(code[9].has('P'));
    EXPECT_TRUE(code[10].has('N'));
    EXPECT_EQ(code[10].braces, "{}");
    EXPECT_TRUE(code[11].has('C'));
    EXPECT_EQ(code[11].last, '}');
    EXPECT_FALSE(code[12].has('K'));
    EXPECT_EQ(code[12].last, ',');
    EXPECT_TRUE(code[13].empty);
}

TEST(ToolSource, CountsColumnsAsEachCompilerDoes) {
    EXPECT_EQ(lessons::byteAt("\tstring s;", 9, true), 1U);   // GCC: a tab to the next 8
    EXPECT_EQ(lessons::byteAt("\tstring s;", 2, false), 1U);  // Clang: a byte each
    EXPECT_EQ(lessons::byteAt("ab", 40, false), 2U);
}

// A megabyte of code on one line, and a name of 50,000 letters: std::regex recursed once for
// each byte of a string or a comment, and crashed on a line of some 18,000.
TEST(ToolSource, ReadsAMegabyteLineInItsLengthsTime) {
    const std::string name(50'000, 'n');
    const std::string statement =
        "    const char* s = \"" + std::string(1'000'000, 's') + "\"; int " + name + " = 1";
    const std::string text = "int main() {\n" + statement + " /* " + std::string(1'000'000, 'c') +
                             " */  // " + std::string(1'000'000, '/') + "\n    return 0;\n}\n";
    const auto lines = lessons::sourceLines(text);
    const auto code = lessons::readCode(lines);
    ASSERT_EQ(code.size(), 5U);
    EXPECT_EQ(code[1].last, 'x');
    const auto spot = lessons::semicolonSpot(lines, 3, 5, true);
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->line, 2);
    EXPECT_EQ(spot->at, statement.size());
    EXPECT_FALSE(lessons::braceFault(code).has_value());
}

}  // namespace
