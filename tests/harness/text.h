// Texts compared in a way a reader of a failure can follow: bytes made visible, where two texts
// first part, and, for long texts, only the lines around that place. Needs only the standard
// library, so that every test can use it.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace harness {

// Bytes made visible: blanks as '·', line ends and other control bytes escaped, the whole in
// quotes, so that a missing newline or a trailing blank cannot hide.
std::string visible(std::string_view bytes);

// What visible()'s marks mean, for the end of a failure message.
inline constexpr std::string_view visibleMarks =
    "(within the quotes, \xC2\xB7 is a blank, \\n a line end and \\xNN any other byte that "
    "does not print)";

// Where `actual` first differs from `expected`: the line and column in `expected`, counted from
// 1, and the byte each has there. Empty when the two are the same.
std::string firstDifference(std::string_view expected, std::string_view actual);

// The body of a failure message for two texts that differ, each of its lines indented. Short
// texts are shown whole; of long ones, only the lines around the first difference, what was
// expected above what came, each line whole and numbered. Ends with visibleMarks.
std::string mismatch(std::string_view expected, std::string_view actual);

// Passes when `actual` is exactly `expected`; otherwise says how they differ, with mismatch().
// For text, in place of EXPECT_EQ, whose diff of long texts marks what came with "-".
::testing::AssertionResult sameText(std::string_view actual, std::string_view expected);

}  // namespace harness
