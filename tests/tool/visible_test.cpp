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

}  // namespace
