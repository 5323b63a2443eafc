#include "messages.h"

#include "diagnostics.h"
#include "explain.h"

#include "paths.h"
#include "process.h"
#include "say.h"
#include "text.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace lessons {
namespace {

namespace fs = std::filesystem;

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The byte after the digits from `at` on; `at` itself where there are none.
std::size_t afterDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// Whether a line holds ": note: " and then `then`: a note, or a candidate's note.
bool holdsNote(std::string_view line, std::string_view then = "") {
    const std::string_view note = ": note: ";
    for (auto at = line.find(note); at != std::string_view::npos; at = line.find(note, at + 1)) {
        if (line.substr(at + note.size(), then.size()) == then) {
            return true;
        }
    }
    return false;
}

// A candidate's own note: "note: candidate: 'void f(int)'" (GCC), "note: candidate function not
// viable" (Clang). GCC's "note:   candidate expects 2 arguments", indented, says more of the
// candidate above it, and is not one more.
bool isCandidate(std::string_view line) {
    return holdsNote(line, "candidate");
}

bool isIncludedFrom(std::string_view line) {
    return startsWith(line, "In file included from ");
}

// Clang's count at the end: "2 errors generated.", "1 warning and 1 error generated.".
bool isCount(std::string_view line) {
    // "<digits> error" or "<digits> warning", with an `s` or not; the byte after them.
    const auto counted = [line](std::size_t at, bool warnings) -> std::size_t {
        const std::size_t digits = at;
        at = afterDigits(line, at);
        if (at == digits || line.substr(at, 1) != " ") {
            return std::string_view::npos;
        }
        ++at;
        for (const std::string_view word : {"error", "warning"}) {
            if ((warnings || word == "error") && line.substr(at, word.size()) == word) {
                at += word.size();
                return line.substr(at, 1) == "s" ? at + 1 : at;
            }
        }
        return std::string_view::npos;
    };
    std::size_t at = counted(0, true);
    if (at == std::string_view::npos) {
        return false;
    }
    if (line.substr(at, 5) == " and ") {
        at = counted(at + 5, false);
        if (at == std::string_view::npos) {
            return false;
        }
    }
    return line.substr(at) == " generated.";
}

// Whether the first note from line `at` on is one of the candidates: the lines that tell where
// a candidate stands ("In file included from ...") come before its note.
bool nextNoteIsCandidate(const std::vector<std::string_view>& lines, std::size_t at) {
    for (; at < lines.size(); ++at) {
        if (holdsNote(lines[at])) {
            return isCandidate(lines[at]);
        }
    }
    return false;
}

// A part of the messages with its candidates after the first few left out. Clang's count of
// errors, which it ends with, stays at the end.
std::string cut(const std::vector<std::string_view>& lines) {
    constexpr int keep = 3;
    std::string out;
    std::string counts;
    int candidates = 0;
    int left = 0;
    bool prefixed = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string_view line = lines[at];
        const bool candidate = isCandidate(line);
        if (isIncludedFrom(line) && nextNoteIsCandidate(lines, at)) {
            ++candidates;
            prefixed = true;
        } else if (candidate) {
            if (!prefixed) {
                ++candidates;
            }
            prefixed = false;
        }
        if (isCount(line)) {
            counts += std::string(line) + '\n';
            continue;
        }
        if (candidates > keep) {
            if (candidate) {
                ++left;
            }
            continue;
        }
        out += std::string(line) + '\n';
    }
    if (left > 0) {
        out += "./run: " + std::to_string(left) +
               " more candidates left out (--full shows them all)\n";
    }
    return out + counts;
}

}  // namespace

std::string tidyMessages(std::string_view messages) {
    std::set<std::string> seen;
    std::string out;
    for (const MessagePart& part : messageParts(messages)) {
        std::string whole;
        for (const std::string_view line : part.lines) {
            whole += std::string(line) + '\n';
        }
        if (!seen.insert(whole).second) {
            continue;  // a repeat, word for word
        }
        out += cut(part.lines);
    }
    return out;
}

void printMessages(const Compiled& compiled, bool full) {
    if (compiled.messages.empty()) {
        return;
    }
    if (full) {
        std::cerr << compiled.messages << '\n';
    } else {
        std::cerr << tidyMessages(compiled.messages + '\n');
    }
}

namespace {

std::string plainWords(const Compiled& compiled, const Tree& tree) {
    if (compiled.messages.empty()) {
        return "";
    }
    std::string compiler;
    for (const std::string& word : oneFileWords(tree, "compiler")) {
        compiler += (compiler.empty() ? "" : "\n") + word;
    }
    return explainMessages(compiled.messages, compiler, compiled.folder, tree.tree / "one-file.txt",
                           compiled.source);
}

// Keeps the first line of the first error, which got no plain words, in mine/unexplained.txt.
// Two runs at once take turns, and the file is written whole, then renamed into place. Where it
// cannot be written, the learner has seen the compiler's messages all the same, and ./run says
// nothing of a file that is there for a teacher.
void keepUnexplained(const Compiled& compiled, const Tree& tree) {
    const std::string line = firstErrorLine(compiled.messages);
    if (line.empty()) {
        return;
    }
    try {
        const FileLock lock(tree.tree / "unexplained.lock", [] {});
        const fs::path kept = tree.root / "mine" / "unexplained.txt";
        const std::string before = readTextIfThere(kept).value_or("");
        const std::string after = withUnexplained(before, line);
        if (after != before) {
            writeTextSafely(kept, after);
        }
    } catch (const Failure&) {
    }
}

}  // namespace

std::string withUnexplained(std::string_view kept, std::string_view line) {
    for (const std::string_view one : linesOf(kept)) {
        if (one == line) {
            return std::string(kept);
        }
    }
    std::string after(kept);
    if (!after.empty() && after.back() != '\n') {
        after += '\n';
    }
    return after + std::string(line) + '\n';
}

void explainOnly(const Compiled& compiled, const Tree& tree) {
    std::cerr << plainWords(compiled, tree);
}

void showMessages(const Compiled& compiled, const Tree& tree, bool full) {
    printMessages(compiled, full);
    const std::string words = plainWords(compiled, tree);
    std::cerr << words;
    if (words.empty() && !compiled.ok) {
        keepUnexplained(compiled, tree);
    }
}

}  // namespace lessons
