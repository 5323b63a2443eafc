// The compiler's messages in plain words: the matcher for the catalogue (tool/catalogue.h,
// written by the teacher in tables/explain.toml). For the first error, what rule was broken,
// where to look and the usual mend, and how many errors there were; where there is no error,
// a line for each warning. Only what an entry matches is explained: no explanation is far
// better than a wrong one. The messages are read by tool/diagnostics.h, the learner's code by
// tool/source.h, and the mends proven by tool/mends.h.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "mends.h"

namespace lessons {

namespace fs = std::filesystem;

// The text of one of the learner's files, named as the messages name it; nothing where there is
// no such file (a file of the system's, say). Throws NoSuchPlace (tool/source.h) where the file
// is there but cannot be read.
using SourceReader = std::function<std::optional<std::string>(const std::string& file)>;

struct Explanation {
    std::vector<std::string> found;  // "<id> <file>:<line>", one for each explanation given
    std::string text;                // the lines to print, unfolded, without a last line end
};

// What the catalogue says of a compiler's messages, as GCC or Clang wrote them in the C locale.
// `family` is CMAKE_CXX_COMPILER_ID (nothing is said for one with no patterns, as MSVC); the
// files the messages name are read through `sources`, and only those it has (and that are not
// absolute paths) are the learner's, which alone are explained. A mend that rests on an edit is
// said only where `prove` shows the edit to mend the fault (never without it). `compiled` is the
// file compiled, as the messages name it, where one was: the linker names it by its name alone,
// or not at all; without it, the linker's errors get no explanation.
Explanation explain(const std::vector<Entry>& catalogue, std::string_view messages,
                    std::string_view family, const SourceReader& sources,
                    const ProofCompiler& prove, const std::string& compiled = "");

// The same for ./run: the catalogue of the project of the build tree's one-file recipe,
// whose compiler proves the mends (in <tree>/messages/proof), and the files in `folder`, to
// which the messages' file names are relative. The plain-words lines, folded at 100 columns as
// ./run's own words are, each ending with a line end; "" for none.
std::string explainMessages(std::string_view messages, std::string_view compiler,
                            const fs::path& folder, const fs::path& recipe,
                            const std::string& compiled = "");

// The pieces of explainMessages, for the tests of the catalogue's cases too.
// The learner's files in `folder`.
SourceReader sourcesIn(const fs::path& folder);
// The catalogue of the project that the recipe's tree was set up for (its tables/explain.toml);
// an empty one where there is none. Throws a Failure for a mistake in it.
std::vector<Entry> catalogueOf(const fs::path& recipe);
// Compiles `source`, a file within `folder`, into `program` as the recipe says, with the extra
// options, from within `folder`, so that its messages name the source as the learner does, in
// the C locale, which the catalogue's patterns read.
ProofRun compileInFolder(const fs::path& recipe, const fs::path& folder, const std::string& source,
                         const fs::path& program, const std::vector<std::string>& extra);
// Proves mends by compiling a scratch copy in `scratch` as the recipe compiles a program.
ProofCompiler scratchProver(const fs::path& recipe, const fs::path& scratch);

}  // namespace lessons
