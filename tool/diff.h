// The difference between two texts as a unified diff, in the form `diff -u --label A --label B`
// writes for text files: what ./run --try shows of an experiment's change, and ./run --make of a
// task's solution, without needing a diff program (which Windows lacks). The lines it marks are
// a shortest edit, each run of them placed where it reads best (see diff.cpp).
#pragma once

#include <string>
#include <string_view>

namespace lessons {

// "--- labelA", "+++ labelB", then hunks of the lines changed with three lines of context
// around them ("@@ -3,7 +3,8 @@"); a last line without a line end is followed by "\ No newline
// at end of file". Empty when the texts are the same.
std::string unifiedDiff(std::string_view labelA, std::string_view a, std::string_view labelB,
                        std::string_view b);

}  // namespace lessons
