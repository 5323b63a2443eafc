// Text made visible and where two texts first differ, as a check shows them.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/visible.h"

namespace {

TEST(ToolVisible, ShowsEachKindOfByte) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", "\"\""},
        {"Team size: 4\n",
         "\"Team\xC2\xB7size:\xC2\xB7"
         "4\\n\""},
        {"\t\r\n", "\"\\t\\r\\n\""},
        {"say \"hi\" \\", "\"say\xC2\xB7\\\"hi\\\"\xC2\xB7\\\\\""},
        {std::string("\x01\x7F", 2), "\"\\x01\\x7F\""},
        {std::string(1, '\0'), "\"\\x00\""},
        {"\xC3\xA9", "\"\\xC3\\xA9\""},  // é, two bytes, each shown
        {"~!", "\"~!\""},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::visible(one.bytes).text, one.shown);
    }
}

TEST(ToolVisible, CountsColumnsAsAScreenShowsThem) {
    // The middle dot is two bytes but one column; an escape is as wide as it is written.
    const lessons::Visible shown = lessons::visible("a \n\x01z");
    EXPECT_EQ(shown.columns, (std::vector<std::size_t>{1, 2, 3, 5, 9, 10}));
}

TEST(ToolVisible, ReadsCrlfAsALineEnd) {
    struct Case {
        std::string text;
        std::string plain;
    };
    const std::vector<Case> cases = {{"a\r\nb\r\n", "a\nb\n"},
                                     {"a\rb", "a\rb"},  // a carriage return alone stays
                                     {"a\r\r\n", "a\r\n"},
                                     {"end\r", "end\r"},
                                     {"", ""}};
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::withPlainLineEnds(one.text), one.plain) << one.text;
    }
}

TEST(ToolVisible, FindsTheFirstLineThatDiffers) {
    struct Case {
        std::string expected;
        std::string written;
        std::size_t line;
        std::string expectedLine;
        std::string writtenLine;
        std::size_t at;
    };
    const std::vector<Case> cases = {
        {"a\nb\nc\n", "a\nc\n", 2, "b\n", "c\n", 0},               // a line missing
        {"a\nb\n", "a\nx\nb\n", 2, "b\n", "x\n", 0},               // a line too many
        {"abc\n", "ab", 1, "abc\n", "ab", 2},                      // cut short
        {"a\n", "a\nb\n", 2, "", "b\n", 0},                        // more after the end
        {"a b\n", "a  b\n", 1, "a b\n", "a  b\n", 2},              // a blank too many
        {"x\nyes\n", "x\nyes", 2, "yes\n", "yes", 3},              // the line end missing
        {"one\r\ntwo\n", "one\ntwo\n", 1, "one\r\n", "one\n", 3},  // only the written side's
    };
    for (const Case& one : cases) {
        const std::optional<lessons::Difference> found =
            lessons::firstDifference(one.expected, one.written);
        ASSERT_TRUE(found) << one.written;
        EXPECT_EQ(found->line, one.line) << one.written;
        EXPECT_EQ(found->expectedLine, one.expectedLine) << one.written;
        EXPECT_EQ(found->writtenLine, one.writtenLine) << one.written;
        EXPECT_EQ(found->at, one.at) << one.written;
    }
}

TEST(ToolVisible, FindsNoDifferenceInTheSameTextOrItsCrlfForm) {
    for (const std::string written : {"one\ntwo\n", "one\r\ntwo\r\n", "one\ntwo\r\n"}) {
        EXPECT_FALSE(lessons::firstDifference("one\ntwo\n", written)) << written;
    }
    EXPECT_FALSE(lessons::firstDifference("", ""));
}

TEST(ToolVisible, PutsTheCaretUnderTheFirstByteThatDiffers) {
    // As the check shows it (README, "Make your own"): the caret counts the dot as one column.
    const auto shown = lessons::showDifference(
        *lessons::firstDifference("Department: accounts\n", "Team size: 4\n"));
    EXPECT_EQ(shown, (std::vector<std::string>{"  expected: \"Department:\xC2\xB7"
                                               "accounts\\n\"",
                                               "  written:  \"Team\xC2\xB7size:\xC2\xB7"
                                               "4\\n\"",
                                               "             ^"}));
    const auto later = lessons::showDifference(*lessons::firstDifference("a b c\n", "a b d\n"));
    EXPECT_EQ(later.at(2), std::string(12 + 5, ' ') + "^");
    const auto escaped = lessons::showDifference(*lessons::firstDifference("\tx\n", "\ty\n"));
    EXPECT_EQ(escaped.at(2), std::string(12 + 3, ' ') + "^");
}

}  // namespace
