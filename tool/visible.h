// Text made visible for a reader, and where two texts first differ: what a check shows when a
// program writes something other than what was expected. A blank is shown as '·' and a line
// end as \n, so that a missing line end or a blank too many cannot hide.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// Bytes in quotes, made visible: a blank as a middle dot, a line end as \n, a tab as \t, a
// carriage return as \r, a quote or a backslash escaped, and any other byte that does not print
// as \xNN. `columns[i]` is the column at which byte i's visible form begins, counted from the
// opening quote (column 0); the last entry is where the closing quote stands.
struct Visible {
    std::string text;
    std::vector<std::size_t> columns;
};
Visible visible(std::string_view bytes);

// The text with each CRLF read as a line end (LF): a Windows program's line ends count as ours.
std::string withPlainLineEnds(std::string_view text);

}  // namespace lessons
