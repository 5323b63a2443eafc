#include "sanitizer.h"

#include "paths.h"
#include "process.h"
#include "text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace lessons {
namespace fs = std::filesystem;
namespace {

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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

// The byte after the bytes from `at` on that `test` takes.
std::size_t after(std::string_view text, std::size_t at, bool (*test)(char)) {
    while (at < text.size() && test(text[at])) {
        ++at;
    }
    return at;
}

// The length of the process number at the start of a line, "==8905==", or 0 for none.
std::size_t processPrefix(std::string_view line) {
    if (!startsWith(line, "==")) {
        return 0;
    }
    const std::size_t end = after(line, 2, isDigit);
    return end > 2 && line.substr(end, 2) == "==" ? end + 2 : 0;
}

// The line that says the process ends: "==8905==ABORTING".
bool isAborting(std::string_view line) {
    const std::size_t prefix = processPrefix(line);
    return prefix > 0 && startsWith(line.substr(prefix), "ABORTING");
}

// Whether the text from `at` on is "0x" and hexadecimal digits, and then `then`; the byte after
// them.
std::size_t afterHex(std::string_view text, std::size_t at) {
    if (text.substr(at, 2) != "0x") {
        return std::string_view::npos;
    }
    const std::size_t end = after(text, at + 2, isHexDigit);
    return end > at + 2 ? end : std::string_view::npos;
}

// The machine's registers at the end of a line: " at pc 0x.. bp 0x.. sp 0x..".
std::size_t registersAt(std::string_view line) {
    for (std::size_t at = line.find(" at pc "); at != std::string_view::npos;
         at = line.find(" at pc ", at + 1)) {
        std::size_t next = at + 7;
        for (const std::string_view then : {" bp ", " sp ", ""}) {
            next = afterHex(line, next);
            if (next == std::string_view::npos || line.substr(next, then.size()) != then) {
                next = std::string_view::npos;
                break;
            }
            next += then.size();
        }
        if (next == line.size()) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The build's id at the end of a line: " (BuildId: 2790b6fc...)".
std::size_t buildIdAt(std::string_view line) {
    const std::string_view start = " (BuildId: ";
    const std::size_t at = line.rfind(start);
    if (at == std::string_view::npos || line.back() != ')') {
        return std::string_view::npos;
    }
    const std::size_t end = after(line, at + start.size(), isHexDigit);
    return end > at + start.size() && end + 1 == line.size() ? at : std::string_view::npos;
}

std::string withoutMachineDetails(std::string_view line) {
    line.remove_prefix(processPrefix(line));
    if (const std::size_t at = registersAt(line); at != std::string_view::npos) {
        line = line.substr(0, at);
    }
    if (const std::size_t at = buildIdAt(line); at != std::string_view::npos) {
        line = line.substr(0, at);
    }
    return std::string(line);
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isFaultByte(char c) {
    return isLetter(c) || c == '-';
}

// The fault the first line that names one names: the sanitizer's name for it
// ("stack-buffer-overflow", "SEGV", "memory leaks"), or UndefinedBehaviorSanitizer's words up
// to their first colon ("signed integer overflow") with the words after it (" 2147483647 + 1
// cannot be represented in type 'int'"). Empty where no line names one.
struct Fault {
    std::string name;
    std::string detail;
};

Fault faultOf(const std::vector<std::string_view>& lines) {
    for (std::string_view line : lines) {
        if (contains(line, "ERROR: LeakSanitizer: detected memory leaks")) {
            return {"memory leaks", ""};
        }
        // "ERROR: AddressSanitizer: <fault>", the last on the line.
        const std::string_view error = "ERROR: ";
        for (std::size_t at = line.rfind(error); at != std::string_view::npos;
             at = at == 0 ? std::string_view::npos : line.rfind(error, at - 1)) {
            const std::size_t name = at + error.size();
            const std::size_t end = after(line, name, isLetter);
            const std::string_view sanitizer = line.substr(name, end - name);
            if (sanitizer.size() >= 9 && sanitizer.substr(sanitizer.size() - 9) == "Sanitizer" &&
                line.substr(end, 2) == ": ") {
                const std::size_t begin = end + 2;
                return {std::string(line.substr(begin, after(line, begin, isFaultByte) - begin)),
                        ""};
            }
        }
        const std::string_view runtime = "runtime error: ";
        if (const std::size_t at = line.rfind(runtime); at != std::string_view::npos) {
            const std::string_view words = line.substr(at + runtime.size());
            const std::size_t colon = std::min(words.find(':'), words.size());
            return {std::string(words.substr(0, colon)),
                    std::string(words.substr(std::min(colon + 1, words.size())))};
        }
    }
    return {};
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

// The number at `at` of UndefinedBehaviorSanitizer's words, "-2147483648" or "1": whether it
// is negative, and the byte after it; none where there is no number.
std::optional<std::pair<bool, std::size_t>> numberAt(std::string_view words, std::size_t at) {
    const bool negative = words.substr(at, 1) == "-";
    const std::size_t digits = at + (negative ? 1 : 0);
    const std::size_t end = after(words, digits, isDigit);
    if (end == digits) {
        return std::nullopt;
    }
    return std::make_pair(negative, end);
}

// Whether a signed integer overflow's words, " -2147483648 - 1 cannot be represented in type
// 'int'", tell of a result below the smallest value of the type: a sum of two negative numbers,
// a negative number less a positive one, a product of a negative and a positive one. Any other
// overflow is above the largest.
bool belowTheSmallest(std::string_view detail) {
    const std::size_t begin = std::min(detail.find_first_not_of(' '), detail.size());
    const auto left = numberAt(detail, begin);
    if (!left || detail.substr(left->second, 1) != " " || left->second + 3 > detail.size() ||
        detail[left->second + 2] != ' ') {
        return false;
    }
    const char operation = detail[left->second + 1];
    const auto right = numberAt(detail, left->second + 3);
    if (!right || !startsWith(detail.substr(right->second), " cannot be represented")) {
        return false;
    }
    switch (operation) {
    case '+':
    case '-': return left->first;
    case '*': return left->first != right->first;
    default: return false;
    }
}

// Sanitizers' names for faults, as patterns (`*` for any text), and the plain words for each:
// {access}, {side} and {made} are filled in, and {at place} becomes " at x.cpp:9" where the
// report names a place. The first row that matches wins (its pattern, and its test of the
// sanitizer's words after the name where it has one), so the more particular ones come first
// (a SEGV on a null pointer before any SEGV).
struct FaultWords {
    const char* pattern;
    const char* words;
    bool (*when)(std::string_view detail) = nullptr;
};
constexpr FaultWords faultTable[] = {
    {"stack-buffer-overflow", "{access} {side} an array"},
    {"stack-buffer-underflow", "{access} {side} an array"},
    {"heap-buffer-overflow", "{access} {side} an array"},
    {"global-buffer-overflow", "{access} {side} an array"},
    {"index -* out of bounds*", "a negative index, before the start of an array"},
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
    {"signed integer overflow", "a result too small for its type (below its smallest value)",
     belowTheSmallest},
    {"signed integer overflow", "a result too large for its type"},
    // The smallest value has no opposite in its type: -(-2147483648) is one more than the
    // largest int.
    {"negation of *", "the negation of its type's smallest value, which has no opposite in it"},
    {"division by zero", "a division by zero"},
    {"integer divide by zero", "a division by zero"},
    {"shift exponent * is negative*", "a shift by a negative number of bits"},
    {"shift exponent *", "a shift by more bits than its type has"},
    {"*null pointer*", "a use of a null pointer"},
    {"execution reached the end of a value-returning function*",
     "a function that ended without returning its value"},
    {"load of value *", "a value that its type cannot hold (a bool that is 5, say)"},
};

// The part of a frame that is the same each time a function calls itself from the same line:
// all after its number and address ("in count(int) /tmp/x.cpp:4").
std::string_view frameKey(std::string_view frame) {
    const std::size_t number = frame.find('#');
    const std::size_t address = frame.find(' ', number);
    const std::size_t rest = frame.find(' ', address + 1);
    return rest == std::string_view::npos ? frame : frame.substr(rest);
}

// The longest repeats of a few frames in a row (a function that calls itself, or two that call
// each other), from the frame at `at`: how many frames the block has and how many times it
// stands in a row.
std::pair<std::size_t, std::size_t> repeatAt(const std::vector<std::string_view>& keys,
                                             std::size_t at) {
    constexpr std::size_t longestBlock = 8;
    std::pair<std::size_t, std::size_t> best = {1, 1};
    for (std::size_t block = 1; block <= longestBlock && at + 2 * block <= keys.size(); ++block) {
        std::size_t times = 1;
        while (at + (times + 1) * block <= keys.size() &&
               std::equal(keys.begin() + static_cast<long>(at),
                          keys.begin() + static_cast<long>(at + block),
                          keys.begin() + static_cast<long>(at + times * block))) {
            ++times;
        }
        if ((times - 1) * block > (best.second - 1) * best.first) {
            best = {block, times};
        }
    }
    return best;
}

// A stack trace's frames with each repeat after the first left out, and a line instead that
// says how many frames went: a stack overflow's trace is some hundreds of the same frame.
std::string withoutRepeats(const std::vector<std::string>& frames) {
    std::vector<std::string_view> keys(frames.begin(), frames.end());
    for (std::string_view& key : keys) {
        key = frameKey(key);
    }
    std::string kept;
    for (std::size_t at = 0; at < frames.size();) {
        const auto [block, times] = repeatAt(keys, at);
        const std::size_t left = (times - 1) * block;
        if (left < 2) {
            kept += frames[at++] + '\n';
            continue;
        }
        for (std::size_t one = at; one < at + block; ++one) {
            kept += frames[one] + '\n';
        }
        const std::string indent = frames[at].substr(0, frames[at].find('#'));
        kept += indent + "... " + std::to_string(left) + " more frames" +
                (block == 1 ? " like the one above"
                            : ", the " + std::to_string(block) + " above over and over") +
                ", left out\n";
        at += times * block;
    }
    return kept;
}

}  // namespace

std::string trimmedReport(std::string_view report, std::string_view name) {
    const std::string file = std::string(name) + ".cpp:";
    std::string kept;
    std::vector<std::string> frames;  // the frames kept in a row, not yet in `kept`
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
        const bool frame = isFrame(line);
        if ((shadow && isShadowLine(line)) ||
            (frame && !contains(line, "/" + file) && !contains(line, " " + file))) {
            continue;
        }
        if (frame) {
            frames.push_back(withoutMachineDetails(line));
            continue;
        }
        kept += withoutRepeats(frames) + withoutMachineDetails(line) + '\n';
        frames.clear();
    }
    return kept + withoutRepeats(frames);
}

std::string faultInWords(std::string_view fault, std::string_view access, std::string_view side,
                         std::string_view made, std::string_view place, std::string_view detail) {
    for (const FaultWords& row : faultTable) {
        if (matchesPattern(fault, row.pattern) && (row.when == nullptr || row.when(detail))) {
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

std::string reportPlace(std::string_view report, std::string_view name) {
    // "number_order.cpp:27" of ".../number_order.cpp:27:5".
    const std::string file = std::string(name) + ".cpp:";
    const std::size_t at = report.find(file);
    if (at == std::string_view::npos) {
        return "";
    }
    const std::string_view rest = report.substr(at + file.size());
    return file + std::string(rest.substr(0, rest.find_first_not_of("0123456789")));
}

std::string sanitizerFinding(std::string_view report, std::string_view name) {
    const std::vector<std::string_view> lines = linesOf(report);
    auto [fault, detail] = faultOf(lines);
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
        return contains(line, "underflows this variable") || contains(line, "bytes left of") ||
               contains(line, "bytes to the left of");
    });
    const std::string side = before ? "before the start of" : "past the end of";
    if (fault == "SEGV" && contains(report, "address points to the zero page")) {
        fault = "SEGV on a null pointer";
    }

    std::string place = reportPlace(report, name);
    const std::string made = fault == "memory leaks" ? howMade(lines) : "";
    const std::string words = faultInWords(fault, access, side, made, place, detail);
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
