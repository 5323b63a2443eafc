#include "explain.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "build.h"
#include "messages.h"
#include "paths.h"
#include "process.h"
#include "regex.h"
#include "say.h"

namespace lessons {

namespace {

// Thrown where the file the messages name does not hold what they say of it (a line past its
// end, say): the matcher then says nothing at all, as the CMake script did when it stopped.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string stripped(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The lines of a text, without carriage returns; a text that ends with a line end has an empty
// last line, as CMake's list of them had.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    return lines;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Unreadable("cannot read " + utf8(path));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string& lineOf(const std::vector<std::string>& lines, long number) {
    if (number < 1 || static_cast<std::size_t>(number) > lines.size()) {
        throw Unreadable("no line " + std::to_string(number));
    }
    return lines[static_cast<std::size_t>(number - 1)];
}

// --- Reading the code around an error -------------------------------------------------------

// One line of C++ in a few words, for finding where a `;` or a brace is missing. Comments, and
// what strings and character literals hold, do not count.
struct CodeLine {
    bool empty = true;   // no code on the line
    long indent = 0;     // the width of the leading blanks, a tab reaching the next multiple
                         // of 8 (as GCC counts columns)
    long bytes = 0;      // their number (as Clang counts columns)
    long tabs = 0;       // how many of them are tabs
    std::string braces;  // the line's `{` and `}` in order
    char last = 'x';     // its last character: S for a `;`, one of {}:,) as it is, else x
    std::string flags;   // P a preprocessor line, L a label (and K a case or default), W a
                         // switch, N a namespace, C a line that begins with `}`

    bool has(char flag) const { return flags.find(flag) != std::string::npos; }
};

std::vector<CodeLine> readCode(const std::vector<std::string>& lines) {
    static const Regex hidden(
        R"rx("([^"\\]|\\.)*"|'([^'\\]|\\.)*'|/\*([^*]|\*+[^*/])*\*+/|//.*)rx");
    static const Regex leading("^[ \t]+");
    static const Regex label("^(case[^A-Za-z0-9_]|default[ \t]*:)");
    static const Regex access("^(public|private|protected)[ \t]*:");
    static const Regex choice("(^|[^A-Za-z0-9_])switch[ \t]*\\(");
    static const Regex space("^(inline[ \t]+)?(namespace|extern)([^A-Za-z0-9_]|$)");
    std::vector<CodeLine> code;
    bool inComment = false;
    for (std::string line : lines) {
        if (inComment) {
            const auto end = line.find("*/");
            if (end == std::string::npos) {
                code.emplace_back();
                continue;
            }
            line = line.substr(end + 2);
            inComment = false;
        }
        line = hidden.replace(line, " ");
        if (const auto open = line.find("/*"); open != std::string::npos) {
            line = line.substr(0, open);
            inComment = true;
        }
        const std::string content = stripped(line);
        CodeLine record;
        if (content.empty()) {
            code.push_back(record);
            continue;
        }
        record.empty = false;
        Groups blanks;
        if (leading.search(line, blanks)) {
            for (const char blank : blanks[0]) {
                if (blank == '\t') {
                    record.indent = (record.indent / 8 + 1) * 8;
                    ++record.tabs;
                } else {
                    ++record.indent;
                }
            }
            record.bytes = static_cast<long>(blanks[0].size());
        }
        for (const char c : content) {
            if (c == '{' || c == '}') {
                record.braces += c;
            }
        }
        const char last = content.back();
        if (last == ';') {
            record.last = 'S';
        } else if (std::string_view("{}:,)").find(last) != std::string_view::npos) {
            record.last = last;
        }
        if (content[0] == '#') {
            record.flags += 'P';
        }
        if (label.search(content)) {
            record.flags += "LK";
        } else if (access.search(content)) {
            record.flags += 'L';
        }
        if (choice.search(content)) {
            record.flags += 'W';
        }
        if (space.search(content)) {
            record.flags += 'N';
        }
        if (content[0] == '}') {
            record.flags += 'C';
        }
        code.push_back(record);
    }
    return code;
}

// Where a C++ file lacks one `}`, or has one too many, judged by its indentation: the block a
// `}` closes begins on a line indented as far as that `}`, and the lines within it are indented
// further. Nothing where the indentation does not tell one such place for certain: where it
// tells of more than one, where it disagrees with the count of braces, or where tabs and blanks
// are mixed.
struct BraceFault {
    bool missing = false;  // a `{` never closed at `line`; else an extra `}` at `line`
    long line = 0;
    long before = 0;  // the line before which, by the indentation, the block ends; 0: the end
};

std::optional<BraceFault> braceFault(const std::vector<CodeLine>& code) {
    // An open block: where its `{` stands, the indentation of the statement that holds it and
    // of the `{`'s own line, its kind (N a namespace, W a switch, - another), and that of the
    // statements within (-1 until the first).
    struct Open {
        long line;
        long indent;
        long lineIndent;
        char kind;
        long inner;
    };
    std::vector<Open> stack;
    long problems = 0;
    long opens = 0;
    long closes = 0;
    bool tabbed = false;
    bool blanked = false;
    bool statementEnded = true;
    long statementIndent = 0;
    BraceFault fault;
    long number = 0;
    for (const CodeLine& record : code) {
        ++number;
        if (record.empty) {
            continue;
        }
        const long indent = record.indent;
        if (record.tabs > 0) {
            tabbed = true;
        } else if (indent > 0) {
            blanked = true;
        }
        if (record.has('P')) {
            statementEnded = true;
            continue;
        }
        // A statement that begins here must stand deeper than the block around it, and a label
        // (public:, case 1:) no less deep; one that does not shows that block's `}` missing.
        if (statementEnded) {
            statementIndent = indent;
            if (!record.has('C')) {
                char topKind = 0;
                while (!stack.empty()) {
                    const Open top = stack.back();
                    topKind = top.kind;
                    if (top.kind == 'N') {  // a namespace: its contents need not be indented
                        if (indent < top.indent) {
                            return std::nullopt;
                        }
                        break;
                    }
                    if (indent > top.indent || (record.has('L') && indent == top.indent)) {
                        break;
                    }
                    stack.pop_back();
                    ++problems;
                    fault = {true, top.line, number};
                }
                if (stack.empty() && indent > 0) {
                    return std::nullopt;  // indented code outside any block tells nothing
                }
                if (record.has('K') && topKind != 'W') {
                    return std::nullopt;  // a case outside a switch: another `}` closed it
                }
                // The statements of one block stand at one indentation: one that does not
                // shows some other `}` to have closed a block early.
                if (!record.has('L') && !stack.empty()) {
                    Open& top = stack.back();
                    if (top.inner == -1) {
                        top.inner = indent;
                    } else if (indent != top.inner) {
                        return std::nullopt;
                    }
                }
            }
        }
        for (const char brace : record.braces) {
            if (brace == '{') {
                ++opens;
                char kind = '-';
                if (const auto at = record.flags.find_first_of("NW"); at != std::string::npos) {
                    kind = record.flags[at];
                }
                stack.push_back({number, statementIndent, indent, kind, -1});
                continue;
            }
            ++closes;
            // A `}` that closes a block opened on its own line, or that follows code on its
            // line, says nothing by its indentation.
            for (;;) {
                if (stack.empty()) {
                    ++problems;
                    fault = {false, number, fault.before};
                    break;
                }
                const Open top = stack.back();
                if (top.line == number || !record.has('C') || indent == top.indent ||
                    indent == top.lineIndent) {
                    stack.pop_back();
                    break;
                }
                if (top.lineIndent != top.indent) {
                    return std::nullopt;  // a `{` within a statement of several lines
                }
                if (indent > top.indent) {
                    ++problems;
                    fault = {false, number, fault.before};
                    break;
                }
                stack.pop_back();  // closed by this `}` too, so its own `}` is missing
                ++problems;
                fault = {true, top.line, number};
            }
        }
        statementEnded = std::string_view("S{}").find(record.last) != std::string_view::npos ||
                         (record.has('L') && record.last == ':');
    }
    for (const Open& open : stack) {
        ++problems;
        fault = {true, open.line, 0};
    }
    const long missing = opens - closes;
    if (problems != 1 || (tabbed && blanked)) {
        return std::nullopt;
    }
    if ((fault.missing && missing == 1) || (!fault.missing && missing == -1)) {
        return fault;
    }
    return std::nullopt;
}

// The byte of a line that the compiler's column names: Clang counts bytes, GCC reaches the next
// multiple of 8 at a tab.
std::size_t byteAt(const std::string& text, long column, bool gcc) {
    std::size_t at = 0;
    long width = 0;
    while (at < text.size() && width < column - 1) {
        width = text[at] == '\t' && gcc ? (width / 8 + 1) * 8 : width + 1;
        ++at;
    }
    return at;
}

// The byte just after a line's last code, before any comment at its end and the blanks before.
std::size_t codeEnd(const std::string& text) {
    static const Regex code(R"rx(^([^"'/]|"([^"\\]|\\.)*"|'([^'\\]|\\.)*'|/[^/*])*)rx");
    Groups found;
    code.search(text, found);
    std::string part = found[0];
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) {
        part.pop_back();
    }
    return part.size();
}

std::string withoutLineComment(const std::string& text) {
    const auto at = text.find("//");
    return at == std::string::npos ? text : text.substr(0, at);
}

struct Spot {
    long line;
    std::size_t at;  // the byte the `;` goes before
};

// Where a `;` that the compiler expects at line:column is missing: that line, or, where the
// compiler points at the first thing on the line, the end of the line of code before it.
// Nothing where that is not the end of a statement (the line of code before already ends in
// `;`, `{` or `}`, or more code follows on the line), or where the `;` would stand before a
// `{`: then the fault is not a missing `;` after all. `if ((age > 9) {` and `else (age > 9) {`
// get "expected ';' before '{'" from GCC, which reads the `(` after `if` as the start of an if
// with an initialiser (`if (int n = 3; n > 2)`), and a `;` there would not make them right (the
// else, with one, compiles into a program that runs both branches).
std::optional<Spot> semicolonSpot(const std::vector<std::string>& lines, long line, long column,
                                  bool gcc) {
    const auto code = readCode(lines);
    if (line > static_cast<long>(code.size()) || line < 1) {
        return std::nullopt;
    }
    auto index = static_cast<std::size_t>(line - 1);
    if (code[index].empty) {
        return std::nullopt;
    }
    const long first = (gcc ? code[index].indent : code[index].bytes) + 1;
    const std::string& text = lines[index];
    const std::size_t at = byteAt(text, column, gcc);
    const std::string rest = stripped(withoutLineComment(text.substr(at)));
    if (startsWith(rest, "{")) {
        return std::nullopt;
    }
    if (column > first) {
        // Where the compiler points within a line, the `;` goes there only at the line's end or
        // before a `}`: "int age() cosnt {" and "int y = 3 4;" get "expected ';'" too. GCC may
        // point at the last word before the `;`, Clang just after it.
        static const Regex word("^([A-Za-z0-9_]+|[\\s\\S])");
        Groups found;
        std::size_t length = 0;
        if (word.search(rest, found)) {
            length = found[0].size();
        }
        if (startsWith(rest, "}")) {
            return Spot{line, at + text.substr(at).find('}')};
        }
        if (stripped(std::string_view(rest).substr(length)).empty()) {
            return Spot{line, codeEnd(text)};
        }
        return std::nullopt;
    }
    while (index > 0) {
        --index;
        if (code[index].empty) {
            continue;
        }
        if (std::string_view("S{}").find(code[index].last) != std::string_view::npos ||
            code[index].has('P')) {
            return std::nullopt;
        }
        return Spot{static_cast<long>(index) + 1, codeEnd(lines[index])};
    }
    return std::nullopt;
}

// --- The messages ----------------------------------------------------------------------------

// One diagnostic with its notes.
struct Diagnostic {
    bool error = false;
    std::string file;
    long line = 0;
    long column = 0;
    long last = 0;        // the line of its last note or continuation in the same file
    std::string text;     // as the compiler wrote it, after GCC's "In function ..." line that
                          // comes before it, if any, without the source lines shown
    std::string message;  // the words after "error: "
    bool mine = false;    // in one of the learner's files
};

// As CMake's IS_ABSOLUTE, which the learner's files were told by.
bool absoluteAsCMake(const std::string& file) {
#ifdef _WIN32
    return (file.size() >= 2 && file[1] == ':') || startsWith(file, "/") || startsWith(file, "\\");
#else
    return startsWith(file, "/") || startsWith(file, "~");
#endif
}

// A line "<file>:<line>:<column>: <kind>: <message>" of one of the kinds, read as CMake's
// regular expression "^(.+):([0-9]+):([0-9]+): (<kind>|...): (.*)$" reads it, the file as long
// as it can be. By hand, since std::regex recurses once for each byte that `.+` passes, and a
// line that names a template can be long.
struct Head {
    std::string file;
    long line = 0;
    long column = 0;
    std::string kind;
    std::string message;
};

std::optional<Head> readHead(std::string_view line, const std::vector<std::string_view>& kinds) {
    // The number that starts at `at`, and the byte after it; none for no digit, or too many.
    const auto number = [line](std::size_t& at) -> std::optional<long> {
        const std::size_t begin = at;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
        }
        if (at == begin || at - begin > 18) {
            return std::nullopt;
        }
        return std::stol(std::string(line.substr(begin, at - begin)));
    };
    for (std::size_t colon = line.size(); colon-- > 1;) {
        if (line[colon] != ':') {
            continue;
        }
        std::size_t at = colon + 1;
        const auto row = number(at);
        if (!row || at >= line.size() || line[at] != ':') {
            continue;
        }
        ++at;
        const auto column = number(at);
        if (!column || line.substr(at, 2) != ": ") {
            continue;
        }
        at += 2;
        for (const std::string_view kind : kinds) {
            if (line.substr(at, kind.size()) == kind && line.substr(at + kind.size(), 2) == ": ") {
                return Head{std::string(line.substr(0, colon)), *row, *column, std::string(kind),
                            std::string(line.substr(at + kind.size() + 2))};
            }
        }
    }
    return std::nullopt;
}

// GCC's "<file>: In function 'int main()':" or "<file>: At global scope:" before a diagnostic.
bool isScope(std::string_view line) {
    const std::string_view global = ": At global scope:";
    if (line.size() > global.size() && line.substr(line.size() - global.size()) == global) {
        return true;
    }
    const auto in = line.find(": In ", 1);
    return in != std::string_view::npos && line.back() == ':' && in + 5 < line.size() - 1;
}

std::vector<Diagnostic> diagnostics(std::string_view messages, const fs::path& folder) {
    static const std::vector<std::string_view> kinds = {"fatal error", "error", "warning", "note"};
    std::vector<Diagnostic> found;
    std::string context;
    for (const std::string& line : splitLines(messages)) {
        if (const auto head = readHead(line, kinds)) {
            if (head->kind == "note" || startsWith(head->message, " ")) {
                if (!found.empty()) {
                    found.back().text += "\n" + line;
                    if (head->file == found.back().file) {
                        found.back().last = head->line;
                    }
                }
            } else {
                Diagnostic one;
                one.error = head->kind != "warning";
                one.file = head->file;
                one.line = head->line;
                one.column = head->column;
                one.last = head->line;
                one.text = context + line;
                one.message = head->message;
                std::error_code ignored;
                one.mine =
                    !absoluteAsCMake(one.file) && fs::exists(folder / pathOf(one.file), ignored);
                found.push_back(one);
            }
            context.clear();
        } else if (isScope(line)) {
            context = line + "\n";
        }
    }
    return found;
}

// --- Places and mends ------------------------------------------------------------------------

// Where an entry points for a diagnostic, and the line (and byte) its edit goes to.
struct Place {
    std::string where;  // in words; empty where it cannot tell
    long line = 0;
    long editLine = 0;       // 0: the diagnostic's own line
    bool editAtEnd = false;  // a brace added after the file's last line
    std::size_t editAt = 0;
};

// The headers whose #include the mend of a name missing from std may name, by the names of std
// that a beginner meets most; for another name the proof adds them all.
const std::vector<std::pair<std::string, std::string>>& knownHeaders() {
    static const std::vector<std::pair<std::string, std::string>> headers = {
        {"string", "string"},
        {"getline", "string"},
        {"stoi", "string"},
        {"stod", "string"},
        {"to_string", "string"},
        {"vector", "vector"},
        {"array", "array"},
        {"cout", "iostream"},
        {"cin", "iostream"},
        {"cerr", "iostream"},
        {"endl", "iostream"},
        {"setprecision", "iomanip"},
        {"setw", "iomanip"},
        {"fixed", "iomanip"},
        {"sort", "algorithm"},
        {"max", "algorithm"},
        {"min", "algorithm"},
        {"swap", "utility"},
        {"move", "utility"},
        {"pair", "utility"},
        {"sqrt", "cmath"},
        {"pow", "cmath"},
        {"abs", "cmath"},
        {"round", "cmath"},
        {"unique_ptr", "memory"},
        {"make_unique", "memory"},
        {"shared_ptr", "memory"},
        {"make_shared", "memory"},
        {"numeric_limits", "limits"},
        {"stringstream", "sstream"},
        {"istringstream", "sstream"},
        {"ostringstream", "sstream"},
        {"map", "map"},
        {"size_t", "cstddef"},
        {"isdigit", "cctype"},
        {"isalpha", "cctype"},
        {"toupper", "cctype"},
        {"tolower", "cctype"},
        {"isspace", "cctype"},
        {"accumulate", "numeric"},
        {"runtime_error", "stdexcept"},
        {"invalid_argument", "stdexcept"},
        {"out_of_range", "stdexcept"},
        {"exit", "cstdlib"},
        {"optional", "optional"},
        {"function", "functional"},
    };
    return headers;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class Matcher {
public:
    Matcher(const fs::path& folder, bool gcc, const ProofCompiler& prove)
        : folder_(folder), gcc_(gcc), prove_(prove) {}

    Place place(const Entry& entry, const Diagnostic& d) const {
        Place spot;
        const std::string& file = d.file;
        if (entry.where == "error") {
            spot.line = d.line;
            spot.where = file + ":" + std::to_string(spot.line) + ".";
        } else if (entry.where == "initializer-list") {
            spot.line = d.last;
            spot.where = file + ":" + std::to_string(spot.line) +
                         ", the constructor's member initialiser list.";
        } else if (entry.where == "semicolon") {
            const auto found = semicolonSpot(lines(file), d.line, d.column, gcc_);
            if (!found) {
                return spot;
            }
            spot.line = found->line;
            spot.editLine = found->line;
            spot.editAt = found->at;
            const std::string at = file + ":" + std::to_string(spot.line);
            spot.where = spot.line == d.line ? at + ", where the compiler points."
                                             : "the end of " + at + " (the compiler names line " +
                                                   std::to_string(d.line) + ", where it noticed).";
        } else {
            const auto fault = braceFault(readCode(lines(file)));
            if (!fault) {
                return spot;
            }
            const std::string at = file + ":" + std::to_string(fault->line);
            if (entry.where == "unclosed-brace" && fault->missing) {
                const std::string end = fault->before == 0
                                            ? "runs on to the end of the file"
                                            : "ends before line " + std::to_string(fault->before);
                spot.where = at +
                             ": the `{` there is never closed (by the indentation, its block " +
                             end + ").";
                spot.editAtEnd = fault->before == 0;
                spot.editLine = fault->before;
            } else if (entry.where == "extra-brace" && !fault->missing) {
                spot.where = at + ": by the indentation, that `}` closes no block of its own.";
                spot.editLine = fault->line;
            } else {
                return spot;
            }
            spot.line = fault->line;
        }
        return spot;
    }

    // The entry's mend for the diagnostic, as the catalogue words it; empty where the mend is
    // an edit (PROVE) that, made in a scratch copy of the file and compiled as the program was,
    // leaves the first error in place or puts another error where the edit stands.
    std::string mend(const Entry& entry, const Diagnostic& d, const Place& spot) const {
        if (entry.prove.empty()) {
            return entry.mend;
        }
        if (!prove_) {
            return "";
        }
        const std::string& edit = entry.prove;
        std::string mend = entry.mend;
        std::vector<std::string> lines = this->lines(d.file);
        std::vector<std::string> options = {"-fsyntax-only"};
        long editLine = spot.editLine;
        std::string edited;
        if (edit == "include") {
            static const Regex quoted("'([A-Za-z0-9_]+)'");
            static const Regex forgot("did you forget to '#include <([a-z_]+)>'");
            Groups found;
            const std::string name = quoted.search(d.message, found) ? found[1] : "";
            std::string header;
            if (forgot.search(d.text, found)) {
                header = found[1];
            }
            for (const auto& [known, its] : knownHeaders()) {
                if (header.empty() && known == name) {
                    header = its;
                }
            }
            std::vector<std::string> headers;
            std::string shown;
            if (header.empty()) {
                for (const auto& pair : knownHeaders()) {
                    if (std::find(headers.begin(), headers.end(), pair.second) == headers.end()) {
                        headers.push_back(pair.second);
                    }
                }
                shown = "the #include of the header that declares it";
            } else {
                headers = {header};
                shown = "`#include <" + header + ">`";
            }
            for (const std::string& one : headers) {
                options.push_back("-include");
                options.push_back(one);
            }
            mend = replaced(mend, "@HEADER@", shown);
            editLine = d.line;
        } else if (edit == "brace-add") {
            // A line of its own with the `}`, before the line where the block ends.
            if (spot.editAtEnd) {
                editLine = static_cast<long>(lines.size());
                edited = lines.back() + "\n}";
            } else {
                edited = "}\n" + lineOf(lines, editLine);
            }
        } else {
            if (editLine == 0) {
                editLine = d.line;
            }
            std::size_t editAt = spot.editAt;
            long column = 0;
            if (edit == "public") {
                // The one class head in the file whose first base is not public: `class Child :
                // Parent`, or `: private Parent` or `: protected Parent` in a class or a struct.
                static const std::string head =
                    "^(.*(class|struct)[ \t]+[A-Za-z0-9_]+[ \t]*(final[ \t]*)?:[ \t]*)";
                static const Regex hidden(head + "(private|protected)[ \t]");
                static const Regex named(head + "[A-Za-z_]");
                static const Regex open(head + "(public|virtual)[^A-Za-z0-9_]");
                static const Regex prefix(head);
                editLine = 0;
                long index = 0;
                for (const std::string& whole : lines) {
                    ++index;
                    const std::string line = withoutLineComment(whole);
                    Groups found;
                    const bool isNamed = named.search(line, found);
                    if (hidden.search(line) ||
                        (isNamed && found[2] == "class" && !open.search(line))) {
                        if (editLine != 0) {
                            return "";  // more than one: which is meant is not known
                        }
                        prefix.search(line, found);
                        editAt = found[1].size();
                        editLine = index;
                    }
                }
                if (editLine == 0) {
                    return "";
                }
            } else if (edit == "const-drop") {
                // The member function's `const`: on the nearest line at or above the error
                // whose code ends its parameters with one.
                static const Regex trailing(
                    "^(.*\\)[ \t]*)const([ \t]*(override|final|noexcept|\\{|$))");
                editLine = 0;
                for (long index = d.line; index > 0 && editLine == 0; --index) {
                    const std::string code = withoutLineComment(lineOf(lines, index));
                    Groups found;
                    if (trailing.search(code, found)) {
                        editAt = found[1].size();
                        editLine = index;
                    }
                }
                if (editLine == 0) {
                    return "";
                }
            } else if (edit == "const-add") {
                // After the parameters of the function that the compiler's note points to.
                static const Regex note(
                    "\n([^\n]+):([0-9]+):([0-9]+): note: +(in call to|'[^']*' declared here)");
                Groups found;
                if (!note.search(d.text, found) || found[1] != d.file) {
                    return "";
                }
                editLine = std::stol(found[2]);
                column = std::stol(found[3]);
            }
            std::string text = lineOf(lines, editLine);
            std::string insert = ";";
            if (edit == "const-drop") {
                std::string head = text.substr(0, editAt);
                while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) {
                    head.pop_back();
                }
                text = head + (editAt + 5 < text.size() ? text.substr(editAt + 5) : "");
                editAt = head.size();
                insert = "";
            } else if (edit == "const-add") {
                const std::size_t at = byteAt(text, column, gcc_);
                const std::string tail = text.substr(at);
                std::size_t open = tail.find('(');
                if (open == std::string::npos) {
                    return "";
                }
                // The `)` that closes that `(`.
                long depth = 0;
                std::optional<std::size_t> close;
                for (; open < tail.size() && !close; ++open) {
                    if (tail[open] == '(') {
                        ++depth;
                    } else if (tail[open] == ')' && --depth == 0) {
                        close = at + open + 1;
                    }
                }
                if (!close) {
                    return "";
                }
                editAt = *close;
                insert = " const";
            } else if (edit == "public") {
                static const Regex access("^(private|protected)[ \t]+");
                text = text.substr(0, editAt) +
                       access.replace(text.substr(editAt), "", Regex::Replace::firstOnly);
                insert = "public ";
            } else if (edit == "brace-drop") {
                editAt = text.find('}');
                if (editAt == std::string::npos) {
                    throw Unreadable("no `}` to drop");
                }
                text.erase(editAt, 1);
                insert = "";
            } else if (edit == "std") {
                editAt = byteAt(text, d.column, gcc_);
                insert = "std::";
            } else if (edit == "paren") {
                editAt = byteAt(text, d.column, gcc_);
                insert = ")";
            }
            if (editAt > text.size()) {
                throw Unreadable("no such byte");
            }
            edited = text.substr(0, editAt) + insert + text.substr(editAt);
        }
        std::string copy;
        for (std::size_t at = 0; at < lines.size(); ++at) {
            const bool isEdited = static_cast<long>(at + 1) == editLine && edit != "include";
            copy += (isEdited ? edited : lines[at]) + (at + 1 < lines.size() ? "\n" : "");
        }
        const ProofRun run = prove_(d.file, copy, options);
        if (run.status != 0) {
            static const std::vector<std::string_view> errors = {"fatal error", "error"};
            for (const std::string& line : splitLines(run.messages)) {
                const auto head = readHead(line, errors);
                if (!head || head->file != d.file) {
                    continue;
                }
                // A brace added moves the lines after it: its error is looked for anywhere.
                if (head->line == editLine ||
                    (head->message == d.message &&
                     (head->line == d.line || startsWith(edit, "brace-")))) {
                    return "";
                }
            }
        }
        return mend;
    }

private:
    std::vector<std::string> lines(const std::string& file) const {
        return splitLines(readFile(folder_ / pathOf(file)));
    }

    fs::path folder_;
    bool gcc_;
    const ProofCompiler& prove_;
};

}  // namespace

Explanation explain(const std::vector<Entry>& catalogue, std::string_view messages,
                    std::string_view family, const fs::path& folder, const ProofCompiler& prove) {
    static const Regex clang("^(Apple)?Clang$");
    const bool gcc = family == "GNU";
    if (!gcc && !clang.matches(family)) {
        return {};
    }
    const auto all = diagnostics(messages, folder);
    const Matcher matcher(folder, gcc, prove);
    const auto errors =
        std::count_if(all.begin(), all.end(), [](const Diagnostic& d) { return d.error; });
    Explanation said;
    try {
        // The entries that have a pattern for this compiler.
        std::vector<std::pair<const Entry*, Pattern>> entries;
        for (const Entry& entry : catalogue) {
            const std::string& pattern = gcc ? entry.gcc : entry.clang;
            if (!pattern.empty()) {
                entries.emplace_back(&entry, Pattern(pattern));
            }
        }
        if (errors > 0) {
            const auto first =
                std::find_if(all.begin(), all.end(), [](const Diagnostic& d) { return d.error; });
            for (const auto& [entry, pattern] : entries) {
                // The first error, or, for an entry that reads them all, the first it matches.
                std::vector<const Diagnostic*> candidates;
                for (const Diagnostic& d : all) {
                    if (&d == &*first || (entry->anyError && d.error)) {
                        candidates.push_back(&d);
                    }
                }
                const auto matched = std::find_if(candidates.begin(), candidates.end(),
                                                  [&pattern = pattern](const Diagnostic* d) {
                                                      return d->mine && pattern.foundIn(d->text);
                                                  });
                if (matched == candidates.end()) {
                    continue;
                }
                const Diagnostic& d = **matched;
                const Place spot = matcher.place(*entry, d);
                if (spot.where.empty()) {
                    continue;
                }
                const std::string mend = matcher.mend(*entry, d, spot);
                if (entry->guess && mend.empty()) {
                    return {};  // the rule rested on an edit that does not mend it
                }
                said.text = "./run: in plain words: " + entry->means +
                            "\n./run: where to look: " + spot.where;
                if (!mend.empty()) {
                    said.text += "\n./run: the usual mend: " + mend;
                }
                if (errors > 1) {
                    said.text += "\n./run: the compiler reports " + std::to_string(errors) +
                                 " errors; the later ones often follow from an earlier one, so "
                                 "mend this one first and try again.";
                }
                said.found = {entry->id + " " + d.file + ":" + std::to_string(spot.line)};
                return said;
            }
            return said;
        }
        for (const Diagnostic& d : all) {
            if (!d.mine) {
                continue;
            }
            for (const auto& [entry, pattern] : entries) {
                if (entry->anyError || !pattern.foundIn(d.text)) {
                    continue;
                }
                const Place spot = matcher.place(*entry, d);
                const std::string one = entry->id + " " + d.file + ":" + std::to_string(spot.line);
                if (spot.where.empty() ||
                    std::find(said.found.begin(), said.found.end(), one) != said.found.end()) {
                    break;
                }
                said.found.push_back(one);
                said.text += std::string(said.text.empty() ? "" : "\n") + "./run: the warning at " +
                             d.file + ":" + std::to_string(spot.line) +
                             ", in plain words: " + entry->means + " " + entry->mend;
                break;
            }
        }
    } catch (const Unreadable&) {
        return {};
    } catch (const std::invalid_argument&) {
        return {};  // a malformed pattern: its entry's test says which
    }
    return said;
}

namespace {

// Compiles source, a file within folder, into program as the recipe says, with the extra
// options, from within folder, so that its messages name the source as the learner does. The
// compiler speaks plain English (the C locale), which the catalogue's patterns read.
ProofRun compileInFolder(const fs::path& recipe, const fs::path& folder, const std::string& source,
                         const fs::path& program, const std::vector<std::string>& extra) {
    const auto command = recipeFileWords(recipe, "command");
    if (command.empty()) {
        return {1, ""};
    }
    Command compile;
    compile.folder = folder;
    compile.environment = {{"LC_ALL", "C"}};
    compile.timeout = std::chrono::minutes(2);
    compile.outputCap = 16 * 1024 * 1024;
    for (std::size_t at = 0; at < command.size(); ++at) {
        const std::string& word = command[at];
        std::vector<std::string> words = {word};
        if (word == "@SOURCE@") {
            words = {source};
        } else if (word == "@OUTPUT@") {
            words = {utf8(program)};
        } else if (word == "@EXTRA@") {
            words = extra;
        }
        if (at == 0) {
            compile.program = pathOf(word);
        } else {
            compile.arguments.insert(compile.arguments.end(), words.begin(), words.end());
        }
    }
    ProofRun result;
    try {
        const Outcome outcome = run(compile);
        result.status = outcome.ending == Ending::exited ? static_cast<int>(outcome.code) : 1;
        result.messages = outcome.output + outcome.errors;
    } catch (const std::system_error& error) {
        return {1, error.what()};
    }
    return result;
}

std::vector<Entry> catalogueBeside(const fs::path& recipe) {
    std::ifstream in(recipe.parent_path() / "explain.txt");
    return readCatalogue(in);
}

// Proves mends by compiling a scratch copy in `scratch` as the recipe compiles a program.
ProofCompiler scratchProver(const fs::path& recipe, const fs::path& scratch) {
    return [recipe, scratch](const std::string& file, const std::string& copy,
                             const std::vector<std::string>& extra) {
        const fs::path path = scratch / pathOf(file);
        fs::create_directories(path.parent_path());
        {
            std::ofstream out(path, std::ios::binary);
            out << copy;
        }
        // -fsyntax-only: the compiler stops after its checks and writes no program.
        ProofRun run = compileInFolder(recipe, scratch, file, "unwritten", extra);
        std::error_code ignored;
        fs::remove(path, ignored);
        return run;
    };
}

ProofCompiler proverFor(const fs::path& recipe) {
    std::error_code ignored;
    if (recipe.empty() || !fs::exists(recipe, ignored)) {
        return {};
    }
    return scratchProver(recipe, recipe.parent_path() / "messages" / "proof");
}

std::map<std::string, std::string> settings(const std::vector<std::string>& arguments) {
    std::map<std::string, std::string> values;
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        const auto equals = arguments[at].find('=');
        if (equals == std::string::npos) {
            throw std::runtime_error("expected NAME=VALUE, not " + arguments[at]);
        }
        values[arguments[at].substr(0, equals)] = arguments[at].substr(equals + 1);
    }
    return values;
}

// True for what CMake's if() takes for true among the values that the test build passes.
bool isOn(const std::string& value) {
    return value == "ON" || value == "TRUE" || value == "1" || value == "YES";
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : std::string(between)) + part;
    }
    return text;
}

}  // namespace

std::string explainMessages(std::string_view messages, std::string_view compiler,
                            const fs::path& folder, const fs::path& recipe) {
    // Where the matcher itself fails (a scratch folder it cannot write, say), it says nothing:
    // the compiler's messages have been shown, and no explanation is better than a wrong one.
    try {
        const Explanation said =
            explain(catalogueBeside(recipe), messages, compiler, folder, proverFor(recipe));
        return said.text.empty() ? "" : folded(said.text);
    } catch (const std::exception&) {
        return "";
    }
}

int explainCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 5) {
        throw std::runtime_error("usage: lessons --explain MESSAGES COMPILER FOLDER RECIPE");
    }
    std::ifstream in(pathOf(arguments[1]), std::ios::binary);
    std::ostringstream messages;
    messages << in.rdbuf();
    std::cerr << explainMessages(messages.str(), arguments[2], pathOf(arguments[3]),
                                 pathOf(arguments[4]));
    return 0;
}

// Compiled as the build tree compiles a one-file program, an entry's tiny program must get that
// entry's explanation, at its marked line, and no other; with its mend, where the entry proves
// it. With ENTRY empty, the program has a fault that the catalogue does not know, and must get
// no explanation at all. With OR_NONE on, it is a near miss, and must get one of the entries in
// ENTRY (a list with commas) or none; with UNPROVEN on too, without the entry's mend.
int checkExplanation(const std::vector<std::string>& arguments) {
    auto values = settings(arguments);
    const fs::path recipe = pathOf(values["RECIPE"]);
    const fs::path source = pathOf(values["SOURCE"]);
    const bool orNone = isOn(values["OR_NONE"]);
    const bool unproven = isOn(values["UNPROVEN"]);
    const std::string line = values["LINE"];
    const auto family = joined(recipeFileWords(recipe, "compiler"), ";");
    const auto suffix = joined(recipeFileWords(recipe, "suffix"), ";");
    const fs::path folder = source.parent_path();
    const std::string file = utf8(source.filename());
    const auto catalogue = catalogueBeside(recipe);
    const std::string messages =
        compileInFolder(recipe, folder, file, pathOf(utf8(source.stem()) + suffix), {}).messages;
    const Explanation said =
        explain(catalogue, messages, family, folder, scratchProver(recipe, folder / "proof"));
    const std::string found = joined(said.found, ";");

    std::string entry;
    std::string expected;
    std::istringstream entries(values["ENTRY"]);
    for (std::string one; std::getline(entries, one, ',');) {
        if (found == one + " " + file + ":" + line || expected.empty()) {
            expected = one + " " + file + ":" + line;
            entry = one;
        }
    }
    const auto fail = [&](const std::string& why) {
        std::cerr << file << ", compiled by " << family << ": " << why
                  << "\nThe compiler's messages:\n"
                  << messages << "\nThe explanation:\n"
                  << said.text << '\n';
        return 1;
    };
    const bool mendSaid = said.text.find("\n./run: the usual mend: ") != std::string::npos;
    if (!entry.empty() && !orNone && found == expected) {
        const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                     [&](const Entry& one) { return one.id == entry; });
        if (it != catalogue.end() && !it->prove.empty() && !mendSaid) {
            return fail("the mend of " + entry + " (" + it->prove +
                        ") did not mend it, so it was not stated.");
        }
    }
    if (unproven && found == expected && mendSaid) {
        return fail("the mend of " + entry + " was said, but it does not mend this program.");
    }
    if (orNone && found.empty()) {
        expected.clear();
    }
    if (found != expected) {
        return fail(
            "expected " + (expected.empty() ? "no explanation" : expected) +
            ", but the explanations were: " + (found.empty() ? "none" : joined(said.found, ", ")));
    }
    return 0;
}

namespace {

std::size_t countOf(const std::string& text, const Regex& pattern) {
    return pattern.all(text).size();
}

}  // namespace

// Two programs, compiled as the build tree compiles a one-file program: a `void` function's
// call written to std::cout, whose second error lists every operator<< as a candidate, and a
// constructor whose parameter shadows a member, which GCC warns of once for each constructor it
// emits (and Clang not at all). The first error must stand whole, the later list must be cut to
// three candidates with the count of the others, and no diagnostic may stand twice.
int checkTidy(const std::vector<std::string>& arguments) {
    auto values = settings(arguments);
    const fs::path recipe = pathOf(values["RECIPE"]);
    const fs::path folder = pathOf(values["FOLDER"]);
    const std::map<std::string, std::string> programs = {
        {"candidates", R"(#include <iostream>

void twice(int n) {
    return n * 2;
}

int main() {
    std::cout << twice(3) << "\n";
    return 0;
}
)"},
        {"repeated", R"(#include <string>

class Person {
public:
    explicit Person(std::string name) : name(name) {}
    std::string get() const { return name; }

private:
    std::string name;
};

int main() {
    const Person person("Amani");
    return static_cast<int>(person.get().size());
}
)"},
    };
    fs::create_directories(folder);
    std::map<std::string, std::pair<std::string, std::string>> tidied;  // messages, tidied
    for (const auto& [name, program] : programs) {
        std::ofstream(folder / (name + ".cpp"), std::ios::binary) << program;
        const std::string messages =
            compileInFolder(recipe, folder, name + ".cpp", name, {}).messages;
        const fs::path saved = folder / (name + ".txt");
        std::ofstream(saved, std::ios::binary) << messages;
        tidied[name] = {messages, tidyMessages(messages)};
    }

    std::string problems;
    const auto& [messages, shown] = tidied["candidates"];
    // The first error, up to the next diagnostic, as the compiler wrote it.
    static const Regex firstError(
        "[^\n]*candidates.cpp:4:[0-9]+: error: [^\n]*\n([ 0-9]+\\|[^\n]*\n)*");
    static const Regex candidate(": note: +candidate");
    Groups first;
    const std::size_t all = countOf(messages, candidate);
    const std::size_t kept = countOf(shown, candidate);
    if (!firstError.search(messages, first)) {
        problems += "no first error at candidates.cpp:4 in the messages\n";
    } else if (shown.find(first[0]) == std::string::npos) {
        problems += "the first error is not shown whole:\n" + first[0] + "\n";
    }
    const std::string more = std::to_string(static_cast<long>(all) - 3);
    if (all < 10) {
        problems += "only " + std::to_string(all) + " candidates in the messages: no list to cut\n";
    } else if (kept != 3 ||
               shown.find("\n./run: " + more + " more candidates left out") == std::string::npos) {
        problems += std::to_string(kept) + " candidates kept of " + std::to_string(all) +
                    ", and not the line for " + more + " more\n";
    }

    const std::string& repeated = tidied["repeated"].second;
    static const Regex warning("[^\n]*: warning: [^\n]*");
    std::vector<std::string> seen;
    for (const std::string& one : warning.all(repeated)) {
        if (std::find(seen.begin(), seen.end(), one) != seen.end()) {
            problems += "shown twice: " + one + "\n";
        }
        seen.push_back(one);
    }
    // Clang's -Wshadow leaves a constructor's parameters alone.
    if (seen.empty() && joined(recipeFileWords(recipe, "compiler"), ";") == "GNU") {
        problems += "no warning of the shadowed member is shown\n";
    }
    if (!problems.empty()) {
        std::cerr << problems << "The messages as tidied:\n" << shown << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lessons
