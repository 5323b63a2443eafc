// ./run's own words: each line begins "./run: " and is folded between words at 100 columns,
// so that a path or a command is never cut (one longer than a line stands on a line of its own).
#pragma once

#include <string>
#include <string_view>

namespace lessons {

std::string said(std::string_view words);

}  // namespace lessons
