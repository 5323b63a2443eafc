#include "sanitizer.h"

#include "paths.h"
#include "process.h"
#include "regex.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace lessons {
namespace fs = std::filesystem;
namespace {

// The report's lines, without their line ends; a last line without one still counts.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// True for a frame of a stack trace: "    #3 0x55c1... in main /tmp/x.cpp:4".
bool isFrame(std::string_view line) {
    std::size_t at = line.find_first_not_of(' ');
    if (at == 0 || at == std::string_view::npos || line[at] != '#') {
        return false;
    }
    const std::size_t digits = line.find_first_not_of("0123456789", at + 1);
    return digits != at + 1 && digits != std::string_view::npos && line[digits] == ' ';
}

// A line of the map of shadow memory: "  0x1000...: 00 00 f1" or "=>0x1000...: f1 f1[f3]".
bool isShadowLine(std::string_view line) {
    if (!startsWith(line, "=>0x") && !startsWith(line, "  0x")) {
        return false;
    }
    const std::size_t end = line.find_first_not_of("0123456789abcdef", 4);
    return end != 4 && end != std::string_view::npos && line[end] == ':';
}

// The line that says the process ends: "==8905==ABORTING".
bool isAborting(std::string_view line) {
    static const Regex aborting("^==[0-9]+==ABORTING.*");
    return aborting.matches(line);
}

std::string withoutMachineDetails(std::string_view line) {
    static const Regex process("^==[0-9]+==");
    static const Regex registers(" at pc 0x[0-9a-f]+ bp 0x[0-9a-f]+ sp 0x[0-9a-f]+$");
    static const Regex build(" \\(BuildId: [0-9a-f]+\\)$");
    std::string text(line);
    for (const Regex* pattern : {&process, &registers, &build}) {
        text = pattern->replace(text, "", Regex::Replace::firstOnly);
    }
    return text;
}

// The sanitizer's name for the first fault the report names: "stack-buffer-overflow", "SEGV",
// "memory leaks", or UndefinedBehaviorSanitizer's words up to their first colon ("signed
// integer overflow"). Empty where no line names one.
std::string faultOf(const std::vector<std::string_view>& lines) {
    static const Regex sanitizer(".*ERROR: [A-Za-z]*Sanitizer: ([A-Za-z-]*).*");
    static const Regex runtime(".*runtime error: ([^:]*).*");
    for (std::string_view line : lines) {
        if (contains(line, "ERROR: LeakSanitizer: detected memory leaks")) {
            return "memory leaks";
        }
        Groups match;
        if (sanitizer.matches(line, match) || runtime.matches(line, match)) {
            return match[1];
        }
    }
    return "";
}

bool anyLine(const std::vector<std::string_view>& lines, bool (*test)(std::string_view)) {
    return std::any_of(lines.begin(), lines.end(), test);
}

// How the first leak's memory was made, from the first frame under its heading.
std::string howMade(const std::vector<std::string_view>& lines) {
    bool found = false;
    std::string_view frame;
    for (std::string_view line : lines) {
        if (!found) {
            found = startsWith(line, "Direct leak") || startsWith(line, "Indirect leak");
        } else if (contains(line, " #0 ")) {
            frame = line;
            break;
        }
    }
    if (contains(frame, "operator new[]") || contains(frame, "operator new []")) {
        return "new[]";
    }
    return contains(frame, "operator new") ? "new" : "malloc";
}

// Whether `text` matches a shell pattern in which `*` stands for any text.
bool matchesPattern(std::string_view text, std::string_view pattern) {
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) {
        return text == pattern;
    }
    if (!startsWith(text, pattern.substr(0, star))) {
        return false;
    }
    const std::string_view rest = pattern.substr(star + 1);
    for (std::size_t at = star; at <= text.size(); ++at) {
        if (matchesPattern(text.substr(at), rest)) {
            return true;
        }
    }
    return false;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Sanitizers' names for faults, as patterns (`*` for any text), and the plain words for each:
// {access}, {side} and {made} are filled in, and {at place} becomes " at x.cpp:9" where the
// report names a place. The first pattern that matches wins, so the more particular ones come
// first (a SEGV on a null pointer before any SEGV).
struct FaultWords {
    const char* pattern;
    const char* words;
};
constexpr FaultWords faultTable[] = {
    {"stack-buffer-overflow", "{access} {side} an array"},
    {"stack-buffer-underflow", "{access} {side} an array"},
    {"heap-buffer-overflow", "{access} {side} an array"},
    {"global-buffer-overflow", "{access} {side} an array"},
    {"index * out of bounds*", "an index {side} an array"},
    {"heap-use-after-free", "{access} of an object after it was deleted"},
    {"stack-use-after-scope", "{access} of a local variable after its block or function ended"},
    {"stack-use-after-return", "{access} of a local variable after its block or function ended"},
    {"double-free", "an object deleted twice"},
    {"new-delete-type-mismatch", "an object deleted as a type other than the one it was made as"},
    {"alloc-dealloc-mismatch",
     "memory given back otherwise than it was taken (delete for new[], say)"},
    {"SEGV on a null pointer", "{access} through a null pointer"},
    {"SEGV", "{access} of memory that the program does not own (through a bad pointer, say)"},
    {"memory leaks", "memory made with `{made}`{at place} is never given back"},
    {"signed integer overflow", "a result too large for its type"},
    {"negation of *", "a result too large for its type"},
    {"division by zero", "a division by zero"},
    {"integer divide by zero", "a division by zero"},
    {"shift exponent *", "a shift by more bits than its type has"},
    {"*null pointer*", "a use of a null pointer"},
    {"execution reached the end of a value-returning function*",
     "a function that ended without returning its value"},
    {"load of value *", "a value that its type cannot hold (a bool that is 5, say)"},
};

}  // namespace

std::string trimmedReport(std::string_view report, std::string_view name) {
    const std::string file = std::string(name) + ".cpp:";
    std::string kept;
    bool shadow = false;
    for (std::string_view line : linesOf(report)) {
        const bool rule = !line.empty() && line.find_first_not_of('=') == std::string_view::npos;
        const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
        const bool longjmpNote = indent > 0 && startsWith(line.substr(indent), "(longjmp");
        if (line.empty() || rule || isAborting(line) || contains(line, "HINT: ") || longjmpNote) {
            continue;
        }
        if (startsWith(line, "Shadow bytes around the buggy address:")) {
            shadow = true;
            continue;
        }
        if ((shadow && isShadowLine(line)) ||
            (isFrame(line) && !contains(line, "/" + file) && !contains(line, " " + file))) {
            continue;
        }
        kept += withoutMachineDetails(line) + '\n';
    }
    return kept;
}

std::string faultInWords(std::string_view fault, std::string_view access, std::string_view side,
                         std::string_view made, std::string_view place) {
    for (const FaultWords& row : faultTable) {
        if (matchesPattern(fault, row.pattern)) {
            std::string words = row.words;
            replaceAll(words, "{access}", access);
            replaceAll(words, "{side}", side);
            replaceAll(words, "{made}", made.empty() ? "new" : made);
            replaceAll(words, "{at place}", place.empty() ? "" : " at " + std::string(place));
            return words;
        }
    }
    return "";
}

std::string sanitizerFinding(std::string_view report, std::string_view name) {
    const std::vector<std::string_view> lines = linesOf(report);
    std::string fault = faultOf(lines);
    if (fault.empty()) {
        return "";
    }
    std::string access = "a read or write";
    if (anyLine(lines, [](std::string_view line) {
            return startsWith(line, "READ of size") || contains(line, "caused by a READ");
        })) {
        access = "a read";
    } else if (anyLine(lines, [](std::string_view line) {
                   return startsWith(line, "WRITE of size") || contains(line, "caused by a WRITE");
               })) {
        access = "a write";
    }
    const bool before = anyLine(lines, [](std::string_view line) {
        static const Regex left("bytes (to the )?left of");
        return contains(line, "underflows this variable") || left.search(line);
    });
    const std::string side = before ? "before the start of" : "past the end of";
    if (fault == "SEGV" && contains(report, "address points to the zero page")) {
        fault = "SEGV on a null pointer";
    }

    // The first place in the program's own file: "number_order.cpp:27" of
    // ".../number_order.cpp:27:5".
    std::string place;
    const std::string file = std::string(name) + ".cpp:";
    const std::size_t at = report.find(file);
    if (at != std::string_view::npos) {
        const std::string_view rest = report.substr(at + file.size());
        place = file + std::string(rest.substr(0, rest.find_first_not_of("0123456789")));
    }
    const std::string made = fault == "memory leaks" ? howMade(lines) : "";
    const std::string words = faultInWords(fault, access, side, made, place);
    if (!made.empty()) {
        place.clear();  // a leak's place stands within its words
    }
    std::string finding = place.empty() ? "" : " at " + place;
    finding += ": " + (words.empty() ? fault : words + " (" + fault + ")");
    return finding;
}

namespace {

#ifdef _WIN32
const std::string executableSuffix = ".exe";
bool isExecutable(const fs::path& file) {
    std::error_code ignored;
    return fs::is_regular_file(file, ignored);
}
#else
const std::string executableSuffix;
bool isExecutable(const fs::path& file) {
    return access(file.c_str(), X_OK) == 0;
}
#endif

// The number after the last "-" of a name (16 of llvm-16), for the newest first; 0 for none.
long versionOf(const fs::path& path) {
    const std::string name = utf8(path.filename());
    const std::size_t dash = name.rfind('-');
    return dash == std::string::npos ? 0 : std::strtol(name.c_str() + dash + 1, nullptr, 10);
}

// The entries of `folder` whose names begin with `start` and a digit, the newest first.
std::vector<fs::path> newestFirst(const fs::path& folder, const std::string& start) {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = utf8(entry.path().filename());
        if (name.size() > start.size() && startsWith(name, start) &&
            std::isdigit(static_cast<unsigned char>(name[start.size()]))) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::make_pair(versionOf(a), a) > std::make_pair(versionOf(b), b);
    });
    return found;
}

std::vector<std::string> pathFolders(const std::string& searchPath) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (std::size_t end; (end = searchPath.find(pathSeparator, start)) != std::string::npos;
         start = end + 1) {
        folders.push_back(searchPath.substr(start, end - start));
    }
    folders.push_back(searchPath.substr(start));
    return folders;
}

}  // namespace

std::string findSymbolizer(const std::string& compiler, const std::string& searchPath,
                           const fs::path& llvmParent) {
    std::vector<fs::path> folders;
    fs::path command = compiler.find_first_of("/\\") == std::string::npos
                           ? findOnPath(compiler, searchPath)
                           : fs::path(compiler);
    if (!compiler.empty() && !command.empty()) {
        std::error_code failed;
        const fs::path real = fs::canonical(command, failed);
        folders.push_back((failed ? command : real).parent_path());
        folders.push_back(command.parent_path());
    }
    for (const std::string& folder : pathFolders(searchPath)) {
        folders.push_back(fs::path(folder));
    }
    for (const fs::path& llvm : newestFirst(llvmParent, "llvm-")) {
        folders.push_back(llvm / "bin");
    }
    const std::string symbolizer = "llvm-symbolizer";
    for (const fs::path& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        const fs::path plain = folder / (symbolizer + executableSuffix);
        if (isExecutable(plain)) {
            return utf8(plain);
        }
        const std::vector<fs::path> numbered = newestFirst(folder, symbolizer + "-");
        if (!numbered.empty() && isExecutable(numbered.front())) {
            return utf8(numbered.front());
        }
    }
    return "";
}

}  // namespace lessons
