#include "messages.h"

#include "explain.h"

#include "paths.h"
#include "process.h"
#include "regex.h"
#include "say.h"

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

// The lines of a text, without their line ends (a CRLF's CR included, as a Windows build tool
// writes them); a last line without a line end is a line too.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

bool matches(const std::string& line, const Regex& pattern) {
    return pattern.search(line);
}

// tidyMessages' state, line by line: the diagnostic gathered so far, and what was seen before it.
class Tidier {
public:
    void add(const std::string& line) {
        static const Regex context(R"(^[^ ].*: (In .*|At global scope):$)");
        static const Regex included("^In file included from ");
        static const Regex diagnostic(R"(^[^ ].*:[0-9]+:[0-9]+: (fatal error|error|warning): )");
        static const Regex error(": (fatal error|error): ");
        if (matches(line, context) && !matches(line, included)) {
            flush();
            lines_.push_back(line);
            return;
        }
        if (matches(line, diagnostic)) {
            // A diagnostic after GCC's "In function ...:" line belongs to it; any other ends
            // the one before.
            if (hasDiagnostic_ || (!lines_.empty() && !matches(lines_.front(), context))) {
                flush();
            }
            hasDiagnostic_ = true;
            isError_ = matches(line, error);
        }
        lines_.push_back(line);
    }

    std::string finish() {
        flush();
        return out_;
    }

private:
    static constexpr int keep = 3;

    void flush() {
        if (lines_.empty()) {
            return;
        }
        std::string text;
        for (const std::string& line : lines_) {
            text += line + '\n';
        }
        if (seen_.insert(text).second) {
            out_ += cut();
        }
        lines_.clear();
        hasDiagnostic_ = false;
    }

    // Whether the first note from line `at` on is one of the candidates: the lines that tell
    // where a candidate stands ("In file included from ...") come before its note.
    bool nextNoteIsCandidate(std::size_t at) const {
        static const Regex note(": note: ");
        static const Regex candidate(": note: +candidate");
        for (; at < lines_.size(); ++at) {
            if (matches(lines_[at], note)) {
                return matches(lines_[at], candidate);
            }
        }
        return false;
    }

    // The diagnostic with its candidates after the first few left out, unless it is the first
    // error, which is shown whole. Clang's count of errors, which it ends with, stays at the end.
    std::string cut() {
        std::string whole;
        for (const std::string& line : lines_) {
            whole += line + '\n';
        }
        if (isError_ && errorsSeen_++ == 0) {
            return whole;
        }
        static const Regex included("^In file included from ");
        static const Regex candidate(": note: +candidate");
        static const Regex generated(
            R"(^[0-9]+ (errors?|warnings?)( and [0-9]+ errors?)? generated\.$)");
        std::string out;
        std::string counts;
        int candidates = 0;
        int left = 0;
        bool prefixed = false;
        for (std::size_t at = 0; at < lines_.size(); ++at) {
            const std::string& line = lines_[at];
            if (matches(line, included) && nextNoteIsCandidate(at)) {
                ++candidates;
                prefixed = true;
            } else if (matches(line, candidate)) {
                if (!prefixed) {
                    ++candidates;
                }
                prefixed = false;
            }
            if (matches(line, generated)) {
                counts += line + '\n';
                continue;
            }
            if (candidates > keep) {
                if (matches(line, candidate)) {
                    ++left;
                }
                continue;
            }
            out += line + '\n';
        }
        if (left > 0) {
            out += "./run: " + std::to_string(left) +
                   " more candidates left out (--full shows them all)\n";
        }
        return out + counts;
    }

    std::vector<std::string> lines_;
    std::set<std::string> seen_;
    bool hasDiagnostic_ = false;
    bool isError_ = false;  // whether the last error or warning read is an error
    int errorsSeen_ = 0;
    std::string out_;
};

}  // namespace

std::string compilerMessages(std::string_view log, std::string_view prefix) {
    static const Regex progress(R"(^\[[0-9]+/[0-9]+\] )");
    static const Regex objectFile(R"([^ ]*CMakeFiles/[^ ]*\.o: )");
    std::string out;
    int skip = 0;
    for (std::string line : linesOf(log)) {
        // Ninja's "FAILED: target" and the command line after it.
        if (line.rfind("FAILED: ", 0) == 0) {
            skip = 2;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        if (line.empty() || line.rfind("ninja: ", 0) == 0 || progress.search(line)) {
            continue;
        }
        line = objectFile.replace(line, "");
        if (!prefix.empty()) {
            for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) {
                line.erase(at, prefix.size());
            }
        }
        out += line + '\n';
    }
    return out;
}

std::string tidyMessages(std::string_view messages) {
    Tidier tidier;
    for (const std::string& line : linesOf(messages)) {
        tidier.add(line);
    }
    return tidier.finish();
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

void explainOnly(const Compiled& compiled, const Tree& tree) {
    if (compiled.messages.empty()) {
        return;
    }
    std::string compiler;
    for (const std::string& word : oneFileWords(tree, "compiler")) {
        compiler += (compiler.empty() ? "" : "\n") + word;
    }
    std::cerr << explainMessages(compiled.messages, compiler, compiled.folder,
                                 tree.tree / "one-file.txt");
}

void showMessages(const Compiled& compiled, const Tree& tree, bool full) {
    printMessages(compiled, full);
    explainOnly(compiled, tree);
}

}  // namespace lessons
