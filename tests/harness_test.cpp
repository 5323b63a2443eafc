// The harness's own workings, where a fault would hide one in the programs or mislead the reader
// of a failure.
#include <string>

#include <gtest/gtest.h>

#include "process.h"

namespace {

TEST(Harness, ReadsCrLfAsLfAndNotesTheFirstOtherLineEnd) {
    struct Case {
        std::string bytes;
        std::string text;
        std::string fault;
    };
    for (const Case& c : {
             Case{"", "", ""},
             Case{"score: 75%", "score: 75%", ""},
             Case{"a\r\nb\r\n", "a\nb\n", ""},
             Case{"a\r\nb\nc\n", "a\nb\nc\n", "a line end that is not CRLF at byte 4"},
             Case{"a\rb", "a\rb", "a line end that is not CRLF at byte 1"},
             Case{"a\r\r\n", "a\r\n", "a line end that is not CRLF at byte 1"},
             Case{"end\r", "end\r", "a line end that is not CRLF at byte 3"},
         }) {
        const harness::WindowsText read = harness::readWindowsText(c.bytes);
        EXPECT_EQ(read.text, c.text) << "bytes " << harness::visible(c.bytes);
        EXPECT_EQ(read.lineEndFault, c.fault) << "bytes " << harness::visible(c.bytes);
    }
}

// A failure message points at the first byte that differs; an off-by-one would send the reader
// to the wrong place.
TEST(Harness, PointsAtTheFirstDifference) {
    struct Case {
        std::string expected;
        std::string actual;
        std::string where;
    };
    for (const Case& c : {
             Case{"same", "same", ""},
             Case{"abc", "abd", R"(line 1, column 3: expected "c", came "d")"},
             Case{"one\ntwo", "one\nto", R"(line 2, column 2: expected "w", came "o")"},
             Case{"a\nb", "a\n", R"(line 2, column 1: expected "b", came the end)"},
             Case{"ab", "ab\n", R"(line 1, column 3: expected the end, came "\n")"},
             Case{"a b", "a  b", "line 1, column 3: expected \"b\", came \"\xC2\xB7\""},
         }) {
        EXPECT_EQ(harness::firstDifference(c.expected, c.actual), c.where)
            << "expected " << harness::visible(c.expected) << ", actual "
            << harness::visible(c.actual);
    }
}

}  // namespace
