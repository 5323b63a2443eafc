// The one dialect of pattern that lessons matches (tool/pattern.h): CMake's regular
// expressions, in which the teachers write the catalogue's, the experiments' and the task
// checker's patterns, with \n and \t for a line end and a tab.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/pattern.h"

namespace {

struct Case {
    std::string pattern;
    std::string text;
    bool found;
};

void expectAll(const std::vector<Case>& cases) {
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::Pattern(one.pattern).foundIn(one.text), one.found)
            << "the pattern " << one.pattern << " in the text " << one.text;
    }
}

TEST(ToolPattern, MatchesAsCMakeDoes) {
    expectAll({
        // `.` takes a line end too, so a pattern reaches from an error to its note.
        {"error: x.*note: y", "a:1:1: error: x\na:2:1: note: y", true},
        {"^b", "a\nb", false},  // ^ and $ are the text's ends, not a line's
        {"a$", "a\nb", false},
        {"b$", "a\nb", true},
        {"{aka '[^']*'}", "'long' {aka 'long int'}", true},  // braces stand for themselves
        {"^[^\"\\]$", "\\", false},  // within [...], a backslash is one of the bytes listed
        {"^[^\"\\]$", "a", true},
        {"^[]x]$", "]", true},  // a `]` first in [...] is listed
        {"^[^]x]$", "]", false},
        {"^[a-c-]+$", "ab-c", true},  // a `-` last is listed, between two a range
        {"\\(\\) \\?", "f() ?", true},
        {"\\d", "d", true},  // an escaped letter is that letter, not a class of digits
        {"\\d", "5", false},
        {"expected (',' or )?';' (before|after)", "expected ';' after", true},
        {"expected (',' or )?';' (before|after)", "expected ',' or ';' before", true},
        {"expected (',' or )?';' (before|after)", "expected ':' after", false},
        {"ab+c", "ac", false},
        {"ab+c", "xabbbc", true},
        {"(a*)*b", "aaa", false},  // a loop of nothing ends
        {"(a*)*b", "aab", true},
        {"(\xe2\x80\x9c|\xe2\x80\x9d) is", "x \xe2\x80\x9d is", true},  // bytes of UTF-8
        {"", "anything", true},
        {"x$", "", false},
        // An escaped dot, or one in brackets, is a dot; a `]` first in them, listed.
        {"a.*b\\.c[.]", "a\nb.c.", true},
        {"a.*b\\.c[.]", "a\nbxc.", false},
        {"[]x.].", "]\n", true},
        {"[^].].", "]\n", false},
    });
}

TEST(ToolPattern, ReadsLineEndsAndTabsWrittenOnOneLine) {
    expectAll({
        {"a\\nb", "a\nb", true},
        {"a\\nb", "anb", false},
        {"a\\tb", "a\tb", true},
        // Within [...] too, so that a table can hold "[^\n]" on one line.
        {"x[^\\n]*y", "x and y", true},
        {"x[^\\n]*y", "x\ny", false},
        {"x[^\\n]*y", "xny", true},  // n itself is not left out
        {"[\\t ]+z", "\t z", true},
        {"^[a\\n]+$", "a\na", true},
        {"[\\]", "\\", true},  // any other backslash in brackets stands for itself
        // The same pattern with a real line end in it, as the tests hand it over.
        {"x[^\n]*y", "x\ny", false},
        {"x[^\n]*y", "x y", true},
    });
}

// The experiments' and the checker's patterns, matched against the whole text for learners and
// tests alike: a pattern that keeps to a line with [^\n] still finds its line among others.
TEST(ToolPattern, FindsATablesPatternAnywhereInTheWholeText) {
    const std::string messages =
        "x.cpp: In function 'int main()':\n"
        "x.cpp:12:20: error: 'std::string Person::firstName' is private within this context\n"
        "   12 |     std::cout << person.firstName;\n"
        "x.cpp:8:17: note: declared private here\n";
    expectAll({
        {"firstName[^\\n]*(is private|private member)", messages, true},
        {"firstName[^\\n]*(is protected|protected member)", messages, false},
        {"Person::Person\\(\\)|constructor for initialization of .const Person", messages, false},
        {"private here$", messages, false},  // the text ends after the line end
        {"private here\\n$", messages, true},
        {"Session 3 of 4, a check of ours.*a line different: line 1 ",
         "Session 3 of 4, a check of ours\n...\na line different: line 1 of 2", true},
    });
}

TEST(ToolPattern, RefusesAPatternThatIsNone) {
    for (const std::string pattern : {"(a", "a)", "[a", "x[^\\n"}) {
        EXPECT_THROW(lessons::Pattern{pattern}, std::invalid_argument) << pattern;
    }
    // Nested too deep to read without much stack.
    EXPECT_THROW(lessons::Pattern(std::string(101, '(') + std::string(101, ')')),
                 std::invalid_argument);
    EXPECT_THROW(lessons::Pattern("a" + std::string(101, '*')), std::invalid_argument);
    EXPECT_NO_THROW(lessons::Pattern(std::string(100, '(') + "a" + std::string(100, ')')));
}

TEST(ToolPattern, ReadsAMegabyteWithoutRunningOutOfStack) {
    // std::regex recursed once for each byte that `.*` passed, and overflowed the stack on a
    // message of half a megabyte.
    const std::string text = "error: x\n" + std::string(1'000'000, 'z') + "\nnote: y";
    EXPECT_TRUE(lessons::Pattern("error: x.*note: y").foundIn(text));
    EXPECT_FALSE(lessons::Pattern("error: x.*note: w").foundIn(text));
    EXPECT_TRUE(lessons::Pattern("x\\n[^\\n]*\\nnote").foundIn(text));
    EXPECT_TRUE(lessons::Pattern("^error: x\\nz*\\n").foundIn(text));
}

}  // namespace
