// The harness's own reading of Windows text: a fault here would let a wrong line end through.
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

}  // namespace
