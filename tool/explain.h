// The compiler's messages in plain words: the matcher for the catalogue (tool/catalogue.h,
// written by the teacher in explain/CMakeLists.txt). For the first error, what rule was broken,
// where to look and the usual mend, and how many errors there were; where there is no error,
// a line for each warning. Only what an entry matches is explained: no explanation is far
// better than a wrong one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"

namespace lessons {

namespace fs = std::filesystem;

// A compile of the edited copy that proves a mend before it is said.
struct ProofRun {
    int status = 0;
    std::string messages;
};
// Compiles `copy`, a file's text with an edit made, as the file `file` was compiled, with the
// extra options (-fsyntax-only first); its messages name it as `file`, and only its errors are
// read.
using ProofCompiler = std::function<ProofRun(const std::string& file, const std::string& copy,
                                             const std::vector<std::string>& extra)>;

struct Explanation {
    std::vector<std::string> found;  // "<id> <file>:<line>", one for each explanation given
    std::string text;                // the lines to print, unfolded, without a last line end
};

// What the catalogue says of a compiler's messages, as GCC or Clang wrote them in the C locale.
// `family` is CMAKE_CXX_COMPILER_ID (nothing is said for one with no patterns, as MSVC); the
// file names in the messages are relative to `folder`, where they are read. A mend that rests
// on an edit is said only where `prove` shows the edit to mend the fault (never without it).
Explanation explain(const std::vector<Entry>& catalogue, std::string_view messages,
                    std::string_view family, const fs::path& folder, const ProofCompiler& prove);

// The same for ./run: the catalogue from explain.txt beside the build tree's one-file recipe,
// whose compiler proves the mends (in <tree>/messages/proof). The plain-words lines, folded at
// 100 columns as ./run's own words are, each ending with a line end; "" for none.
std::string explainMessages(std::string_view messages, std::string_view compiler,
                            const fs::path& folder, const fs::path& recipe);

// The hidden options of lessons for this job. --explain MESSAGES COMPILER FOLDER RECIPE prints
// what explainMessages says of the messages in the file MESSAGES. The test build's checks:
// --check-explanation RECIPE=.. SOURCE=.. ENTRY=.. LINE=.. OR_NONE=ON|OFF UNPROVEN=ON|OFF
// (one entry of the catalogue, or a near miss, or an unknown fault: see explain/CMakeLists.txt)
// and --check-tidy RECIPE=.. FOLDER=.. (how ./run trims the messages). Each returns
// the status to exit with.
int explainCommand(const std::vector<std::string>& arguments);
int checkExplanation(const std::vector<std::string>& arguments);
int checkTidy(const std::vector<std::string>& arguments);

}  // namespace lessons
