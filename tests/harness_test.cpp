// The harness's own workings, where a fault would hide one in the programs or mislead the reader
// of a failure.
#include <string>

#include <gtest/gtest.h>

#include "process.h"
#include "text.h"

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

// A long mismatch shows only the lines around the first difference, whole, expected above what
// came; the reader must find the same lines in both, and no line cut.
TEST(Harness, ShowsTheLinesAroundALongMismatch) {
    std::string nine;  // "line number 1\n" to "line number 9\n", 14 bytes a line
    for (char digit = '1'; digit <= '9'; ++digit) {
        nine += std::string("line number ") + digit + "\n";
    }
    // A line of those as shown, numbered: "     4  "line·number·4\n"".
    auto line = [](int number, const std::string& last) {
        return "\n     " + std::to_string(number) + "  \"line\xC2\xB7number\xC2\xB7" + last +
               "\\n\"";
    };
    const std::string marks = "\n  " + std::string(harness::visibleMarks);
    struct Case {
        std::string expected;
        std::string actual;
        std::string shown;
    };
    for (const Case& c : {
             Case{"abc", "abd",
                  "\n  expected: \"abc\"\n  came:     \"abd\""
                  "\n  first difference at line 1, column 3: expected \"c\", came \"d\"" +
                      marks},
             Case{nine, nine.substr(0, 82) + "six\n" + nine.substr(84),
                  "\n  first difference at line 6, column 13: expected \"6\", came \"s\""
                  "\n  expected, lines 4 to 8:" +
                      line(4, "4") + line(5, "5") + line(6, "6") + line(7, "7") + line(8, "8") +
                      "\n  came, lines 4 to 8:" + line(4, "4") + line(5, "5") + line(6, "six") +
                      line(7, "7") + line(8, "8") + marks},
             Case{nine, nine.substr(0, 28),
                  "\n  first difference at line 3, column 1: expected \"l\", came the end"
                  "\n  expected, lines 1 to 5:" +
                      line(1, "1") + line(2, "2") + line(3, "3") + line(4, "4") + line(5, "5") +
                      "\n  came, lines 1 to 2:" + line(1, "1") + line(2, "2") + marks},
         }) {
        EXPECT_TRUE(harness::sameText(harness::mismatch(c.expected, c.actual), c.shown));
    }
}

}  // namespace
