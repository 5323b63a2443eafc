// A sanitizer's report, read for a learner: AddressSanitizer, UndefinedBehaviorSanitizer and
// LeakSanitizer write for experts, so ./run --try (and the check of a task) shows the report
// trimmed to the lines that matter and tells the fault in plain words.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lessons {

// The report on the program `name` (built from name.cpp), trimmed to what a learner needs: the
// fault, the frames in the program's own file, and the summary. Gone are the frames in the
// libraries, the map of shadow memory, the addresses of the machine's registers, the process
// numbers and the hints for experts; and where a frame, or a few in turn, repeat in a row (a
// stack overflow's trace is some hundreds of one function calling itself), the repeats after
// the first, with a line that says how many frames went. Each line kept ends in a line end.
std::string trimmedReport(std::string_view report, std::string_view name);

// What the report found, and where, in plain words with the sanitizer's own name in brackets:
// " at number_order.cpp:27: a read past the end of an array (stack-buffer-overflow)", or
// without the place (": a read ...") where the report names none; for a leak, the place stands
// within the words (": memory made with `new` at x.cpp:9 is never given back (memory leaks)").
// Empty when the report names no fault.
std::string sanitizerFinding(std::string_view report, std::string_view name);

// The first place in the program's own file that the report names, "number_order.cpp:27" (the
// fault's, where the report names one there), or "" for none.
std::string reportPlace(std::string_view report, std::string_view name);

// A sanitizer's name for a fault in plain words; empty for one that the table does not know.
// `access` is "a read", "a write" or "a read or write"; `side` is "past the end of" or "before
// the start of"; for a leak, `made` is how the memory was made (new, new[] or malloc) and
// `place` where, if the report names it; `detail` is what UndefinedBehaviorSanitizer says after
// the fault's name (" -2147483648 - 1 cannot be represented in type 'int'"), which tells a
// result below the smallest value from one above the largest.
std::string faultInWords(std::string_view fault, std::string_view access, std::string_view side,
                         std::string_view made = "new", std::string_view place = "",
                         std::string_view detail = "");

// The llvm-symbolizer that turns the addresses in a report of clang's into files and lines;
// empty where there is none. Looked for beside the compiler (the first word of the one-file
// recipe's command; clang++-16 is a link to /usr/lib/llvm-16/bin/clang++ on Debian, say, whose
// symbolizer suits it best), in the folder of the link itself, then along `searchPath` (the
// PATH), then in `llvmParent`/llvm-N/bin, the newest first. In each folder, llvm-symbolizer,
// else the newest llvm-symbolizer-N.
std::string findSymbolizer(const std::string& compiler, const std::string& searchPath,
                           const std::filesystem::path& llvmParent = "/usr/lib");

}  // namespace lessons
