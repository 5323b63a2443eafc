#include "source.h"

#include <cctype>

namespace lessons {

namespace {

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A byte of a C++ name (in ASCII).
bool isWord(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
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

// The byte after the blanks from `at` on.
std::size_t afterBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    return at;
}

// The byte just after the string or character literal whose opening quote stands at `at`; none
// where it does not end on the line. A backslash takes the byte after it, whatever it is.
std::optional<std::size_t> afterQuoted(std::string_view line, std::size_t at) {
    const char quote = line[at];
    for (++at; at < line.size(); ++at) {
        if (line[at] == '\\') {
            if (++at == line.size()) {
                return std::nullopt;
            }
        } else if (line[at] == quote) {
            return at + 1;
        }
    }
    return std::nullopt;
}

// `case` and a byte that ends the word, or `default` and a `:`.
bool isCaseLabel(std::string_view content) {
    if (startsWith(content, "case")) {
        return content.size() > 4 && !isWord(content[4]);
    }
    if (startsWith(content, "default")) {
        const std::size_t at = afterBlanks(content, 7);
        return at < content.size() && content[at] == ':';
    }
    return false;
}

bool isAccessLabel(std::string_view content) {
    for (const std::string_view word : {"public", "private", "protected"}) {
        if (startsWith(content, word)) {
            const std::size_t at = afterBlanks(content, word.size());
            return at < content.size() && content[at] == ':';
        }
    }
    return false;
}

// `switch (` anywhere, after a byte that ends a word.
bool hasSwitch(std::string_view content) {
    for (std::size_t at = content.find("switch"); at != std::string_view::npos;
         at = content.find("switch", at + 1)) {
        if (at > 0 && isWord(content[at - 1])) {
            continue;
        }
        const std::size_t open = afterBlanks(content, at + 6);
        if (open < content.size() && content[open] == '(') {
            return true;
        }
    }
    return false;
}

// `namespace` or `extern` first (after an `inline` and blanks), as a word of its own.
bool opensNamespace(std::string_view content) {
    if (startsWith(content, "inline") && content.size() > 6 && isBlank(content[6])) {
        content.remove_prefix(afterBlanks(content, 6));
    }
    for (const std::string_view word : {"namespace", "extern"}) {
        if (startsWith(content, word)) {
            return content.size() == word.size() || !isWord(content[word.size()]);
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> sourceLines(std::string_view text) {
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

const std::string& lineOf(const std::vector<std::string>& lines, long number) {
    if (number < 1 || static_cast<std::size_t>(number) > lines.size()) {
        throw NoSuchPlace("no line " + std::to_string(number));
    }
    return lines[static_cast<std::size_t>(number - 1)];
}

std::string withoutLiterals(std::string_view line) {
    std::string kept;
    kept.reserve(line.size());
    for (std::size_t at = 0; at < line.size();) {
        const char c = line[at];
        if (c == '"' || c == '\'') {
            if (const auto end = afterQuoted(line, at)) {
                kept += ' ';
                at = *end;
                continue;
            }
        } else if (c == '/' && at + 1 < line.size() && line[at + 1] == '*') {
            const std::size_t close = line.find("*/", at + 2);
            if (close != std::string_view::npos) {
                kept += ' ';
                at = close + 2;
                continue;
            }
        } else if (c == '/' && at + 1 < line.size() && line[at + 1] == '/') {
            kept += ' ';
            break;
        }
        kept += c;
        ++at;
    }
    return kept;
}

namespace {

// A line of code, its comments and literals gone already, in a few words.
CodeLine codeLine(const std::string& line) {
    const std::string content = stripped(line);
    CodeLine record;
    if (content.empty()) {
        return record;
    }
    record.empty = false;
    for (std::size_t at = 0; at < line.size() && isBlank(line[at]); ++at) {
        if (line[at] == '\t') {
            record.indent = (record.indent / 8 + 1) * 8;
            ++record.tabs;
        } else {
            ++record.indent;
        }
        ++record.bytes;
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
    if (isCaseLabel(content)) {
        record.flags += "LK";
    } else if (isAccessLabel(content)) {
        record.flags += 'L';
    }
    if (hasSwitch(content)) {
        record.flags += 'W';
    }
    if (opensNamespace(content)) {
        record.flags += 'N';
    }
    if (content[0] == '}') {
        record.flags += 'C';
    }
    return record;
}

}  // namespace

std::vector<CodeLine> readCode(const std::vector<std::string>& lines) {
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
        line = withoutLiterals(line);
        if (const auto open = line.find("/*"); open != std::string::npos) {
            line = line.substr(0, open);
            inComment = true;
        }
        code.push_back(codeLine(line));
    }
    return code;
}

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

std::size_t byteAt(std::string_view text, long column, bool gcc) {
    std::size_t at = 0;
    long width = 0;
    while (at < text.size() && width < column - 1) {
        width = text[at] == '\t' && gcc ? (width / 8 + 1) * 8 : width + 1;
        ++at;
    }
    return at;
}

std::size_t codeEnd(std::string_view text) {
    // Code, string and character literals whole, and a `/` with what follows it where that
    // begins no comment; up to the first byte that is none of these.
    std::size_t end = 0;
    while (end < text.size()) {
        const char c = text[end];
        if (c == '"' || c == '\'') {
            const auto after = afterQuoted(text, end);
            if (!after) {
                break;
            }
            end = *after;
        } else if (c == '/') {
            if (end + 1 == text.size() || text[end + 1] == '/' || text[end + 1] == '*') {
                break;
            }
            end += 2;
        } else {
            ++end;
        }
    }
    while (end > 0 && isBlank(text[end - 1])) {
        --end;
    }
    return end;
}

std::string withoutLineComment(const std::string& text) {
    const auto at = text.find("//");
    return at == std::string::npos ? text : text.substr(0, at);
}

// `if ((age > 9) {` and `else (age > 9) {` get "expected ';' before '{'" from GCC, which reads
// the `(` after `if` as the start of an if with an initialiser (`if (int n = 3; n > 2)`), and a
// `;` there would not make them right (the else, with one, compiles into a program that runs
// both branches).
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
        // The word the compiler points at, or the one byte there.
        std::size_t length = rest.empty() ? 0 : 1;
        if (!rest.empty() && isWord(rest[0])) {
            while (length < rest.size() && isWord(rest[length])) {
                ++length;
            }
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

}  // namespace lessons
