#include "diagnostics.h"

#include <array>
#include <limits>
#include <tuple>
#include <utility>

namespace lessons {

namespace {

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of the digits from `at` on, `at` left after them; none where there is no digit.
std::optional<long> numberAt(std::string_view line, std::size_t& at) {
    const std::size_t begin = at;
    long value = 0;
    constexpr long largest = std::numeric_limits<long>::max();
    for (; at < line.size() && isDigit(line[at]); ++at) {
        const long digit = line[at] - '0';
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    if (at == begin) {
        return std::nullopt;
    }
    return value;
}

struct Kind {
    std::string_view word;
    Severity severity;
};
constexpr std::array<Kind, 4> kinds = {{
    {"fatal error", Severity::fatalError},
    {"error", Severity::error},
    {"warning", Severity::warning},
    {"note", Severity::note},
}};

// The byte after the digits from `at` on; `at` itself where there are none.
std::size_t afterDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// Ninja's "[3/7] " before a line of its progress.
bool isProgress(std::string_view line) {
    if (!startsWith(line, "[")) {
        return false;
    }
    const std::size_t slash = afterDigits(line, 1);
    if (slash == 1 || line.substr(slash, 1) != "/") {
        return false;
    }
    const std::size_t close = afterDigits(line, slash + 1);
    return close > slash + 1 && line.substr(close, 2) == "] ";
}

// The line without the linker's object files, which live in the build tree: each word (between
// blanks) that ends in ".o:", holds "CMakeFiles/" before that and has a blank after it goes,
// with that blank.
std::string withoutObjectFiles(std::string_view line) {
    std::string kept;
    std::size_t begin = 0;
    while (begin < line.size()) {
        const std::size_t end = line.find(' ', begin);
        if (end == std::string_view::npos) {
            kept += line.substr(begin);
            break;
        }
        const std::string_view word = line.substr(begin, end - begin);
        const std::size_t folder = word.find("CMakeFiles/");
        const bool object = word.size() >= 3 && word.substr(word.size() - 3) == ".o:" &&
                            folder != std::string_view::npos && folder + 11 <= word.size() - 3;
        if (!object) {
            kept += line.substr(begin, end + 1 - begin);
        }
        begin = end + 1;
    }
    return kept;
}

bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

// A temporary object file's name without its ".o": GCC's "cc" and six letters or digits
// (mkstemps' XXXXXX), Clang's the source's name, "-" and six hexadecimal digits.
bool isTemporaryObject(std::string_view name) {
    const auto all = [](std::string_view text, bool (*test)(char)) {
        for (const char c : text) {
            if (!test(c)) {
                return false;
            }
        }
        return true;
    };
    if (name.size() == 8 && startsWith(name, "cc") && all(name.substr(2), isLetterOrDigit)) {
        return true;
    }
    return name.size() > 7 && name[name.size() - 7] == '-' &&
           all(name.substr(name.size() - 6), isHexDigit);
}

// The line without its temporary object files: each path whose file is one, from the last ": "
// or "; " before it (the linker's name, or the place before, ends there), with the ":" after it
// and one blank after that.
std::string withoutTemporaryObjectsIn(std::string_view line) {
    std::string kept;
    std::size_t copied = 0;
    for (std::size_t at = line.find(".o:"); at != std::string_view::npos;
         at = line.find(".o:", at + 1)) {
        std::size_t start = copied;
        for (const std::string_view before : {": ", "; "}) {
            const std::size_t found = line.rfind(before, at);
            if (found != std::string_view::npos && found + 2 > start && found + 2 <= at) {
                start = found + 2;
            }
        }
        const std::size_t slash = line.find_last_of("/\\", at);
        const std::size_t name =
            slash == std::string_view::npos || slash < start ? start : slash + 1;
        if (name >= at || !isTemporaryObject(line.substr(name, at - name))) {
            continue;
        }
        kept += line.substr(copied, start - copied);
        copied = at + 3;
        if (line.substr(copied, 1) == " ") {
            ++copied;
        }
    }
    kept += line.substr(copied);
    return kept;
}

// A place as the linker names it (see readLinkerError): the file, and the line where it has one.
std::pair<std::string, long> linkerPlace(std::string_view place) {
    // The linker's own name first, as MinGW's writes it on the same line: "C:/.../ld.exe: ".
    if (const std::size_t named = place.rfind(": "); named != std::string_view::npos) {
        place.remove_prefix(named + 2);
    }
    if (!place.empty() && place.back() == ')') {
        const std::size_t section = place.rfind(":(");
        if (section == std::string_view::npos) {
            return {"", 0};
        }
        return {std::string(place.substr(0, section)), 0};
    }
    const std::size_t colon = place.rfind(':');
    if (colon != std::string_view::npos && colon > 0) {
        std::size_t at = colon + 1;
        const auto line = numberAt(place, at);
        if (line && at == place.size()) {
            return {std::string(place.substr(0, colon)), *line};
        }
    }
    return {"", 0};
}

// GNU ld's line before its errors that names the function they are in.
bool isLinkerScope(std::string_view line) {
    return !line.empty() && line[0] != ' ' &&
           line.find(": in function `") != std::string_view::npos && endsWith(line, "':");
}

}  // namespace

std::string withoutTemporaryObjects(std::string_view messages) {
    std::string out;
    while (!messages.empty()) {
        const std::size_t end = messages.find('\n');
        out += withoutTemporaryObjectsIn(messages.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        out += '\n';
        messages.remove_prefix(end + 1);
    }
    return out;
}

std::optional<Diagnostic> readLinkerError(std::string_view line) {
    if (line.empty() || line[0] == ' ') {
        return std::nullopt;
    }
    for (const std::string_view kind :
         {": undefined reference to `", ": multiple definition of `"}) {
        const std::size_t at = line.find(kind);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::size_t begin = at + kind.size();
        const bool multiple = kind[2] == 'm';
        const std::string_view firstDefined = ": first defined here";
        const std::size_t end = multiple ? line.find("'; ", begin) : line.rfind('\'');
        if (end == std::string_view::npos || end <= begin ||
            (!multiple && end + 1 != line.size()) || (multiple && !endsWith(line, firstDefined))) {
            return std::nullopt;
        }
        Diagnostic found;
        found.error = true;
        found.linker = true;
        std::tie(found.file, found.line) = linkerPlace(line.substr(0, at));
        found.last = found.line;
        found.message = std::string(line.substr(at + 2));
        found.text = std::string(line);
        found.symbol = std::string(line.substr(begin, end - begin));
        if (multiple) {
            const std::size_t place = end + 3;
            const auto [file, number] =
                linkerPlace(line.substr(place, line.size() - firstDefined.size() - place));
            found.notes.push_back(
                Located{file, number, 0, Severity::note, std::string(firstDefined.substr(2))});
        }
        return found;
    }
    return std::nullopt;
}

std::vector<std::string_view> messageLines(std::string_view messages) {
    std::vector<std::string_view> lines;
    while (!messages.empty()) {
        const std::size_t end = messages.find('\n');
        std::string_view line = messages.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        messages.remove_prefix(end == std::string_view::npos ? messages.size() : end + 1);
    }
    return lines;
}

std::string compilerMessages(std::string_view log, std::string_view prefix) {
    std::string out;
    int skip = 0;
    for (const std::string_view read : messageLines(log)) {
        // Ninja's "FAILED: target" and the command line after it.
        if (startsWith(read, "FAILED: ")) {
            skip = 2;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        if (read.empty() || startsWith(read, "ninja: ") || isProgress(read)) {
            continue;
        }
        std::string line = withoutObjectFiles(withoutTemporaryObjectsIn(read));
        if (!prefix.empty()) {
            for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) {
                line.erase(at, prefix.size());
            }
        }
        out += line + '\n';
    }
    return out;
}

std::optional<Located> readLocated(std::string_view line) {
    if (line.empty() || line[0] == ' ') {
        return std::nullopt;
    }
    // From the last colon back, so that the file is as long as it can be. Each colon reads the
    // digits after it and after the next colon at most, so a line takes time in proportion to
    // its length.
    for (std::size_t colon = line.size(); colon-- > 1;) {
        if (line[colon] != ':') {
            continue;
        }
        std::size_t at = colon + 1;
        const auto row = numberAt(line, at);
        if (!row || at >= line.size() || line[at] != ':') {
            continue;
        }
        ++at;
        const auto column = numberAt(line, at);
        if (!column || line.substr(at, 2) != ": ") {
            continue;
        }
        at += 2;
        for (const Kind& kind : kinds) {
            if (line.substr(at, kind.word.size()) == kind.word &&
                line.substr(at + kind.word.size(), 2) == ": ") {
                return Located{std::string(line.substr(0, colon)), *row, *column, kind.severity,
                               std::string(line.substr(at + kind.word.size() + 2))};
            }
        }
    }
    return std::nullopt;
}

bool isScope(std::string_view line) {
    if (line.empty() || line[0] == ' ' || startsWith(line, "In file included from ")) {
        return false;
    }
    const std::string_view global = ": At global scope:";
    if (line.size() > global.size() && endsWith(line, global)) {
        return true;
    }
    const std::size_t in = line.find(": In ", 1);
    return in != std::string_view::npos && line.back() == ':' && in + 5 <= line.size() - 1;
}

std::vector<MessagePart> messageParts(std::string_view messages) {
    std::vector<MessagePart> parts;
    MessagePart part;
    const auto flush = [&parts, &part] {
        if (!part.lines.empty()) {
            parts.push_back(std::move(part));
        }
        part = MessagePart();
    };
    for (const std::string_view line : messageLines(messages)) {
        if (isScope(line)) {
            flush();
            part.scoped = true;
            part.lines.push_back(line);
            continue;
        }
        auto located = readLocated(line);
        if (located && located->severity != Severity::note) {
            // A diagnostic after a scope line belongs to it; any other ends the part before.
            if (part.head || (!part.lines.empty() && !part.scoped)) {
                flush();
            }
            part.head = std::move(located);
            part.headAt = part.lines.size();
        }
        part.lines.push_back(line);
    }
    flush();
    return parts;
}

std::vector<Diagnostic> diagnosticsOf(std::string_view messages) {
    std::vector<Diagnostic> found;
    const auto addNote = [&found](std::string_view line, Located note) {
        Diagnostic& to = found.back();
        to.text += '\n';
        to.text += line;
        if (note.file == to.file) {
            to.last = note.line;
        }
        to.notes.push_back(std::move(note));
    };
    // The linker's errors, which stand among the lines of a part where the compiler warned.
    const auto linkerError = [&found](const std::vector<std::string_view>& lines, std::size_t at) {
        auto error = readLinkerError(lines[at]);
        if (!error) {
            return false;
        }
        if (at > 0 && isLinkerScope(lines[at - 1])) {
            error->text = std::string(lines[at - 1]) + "\n" + error->text;
        }
        found.push_back(std::move(*error));
        return true;
    };
    for (MessagePart& part : messageParts(messages)) {
        if (!part.head) {
            for (std::size_t at = 0; at < part.lines.size(); ++at) {
                linkerError(part.lines, at);
            }
            continue;
        }
        Located& head = *part.head;
        if (startsWith(head.message, " ")) {
            if (found.empty()) {
                continue;
            }
            addNote(part.lines[part.headAt], std::move(head));
        } else {
            Diagnostic one;
            one.error = head.severity != Severity::warning;
            one.file = std::move(head.file);
            one.line = head.line;
            one.column = head.column;
            one.last = head.line;
            one.message = std::move(head.message);
            if (part.scoped) {
                one.text = std::string(part.lines.front()) + "\n";
            }
            one.text += part.lines[part.headAt];
            found.push_back(std::move(one));
        }
        for (std::size_t at = part.headAt + 1; at < part.lines.size(); ++at) {
            if (auto note = readLocated(part.lines[at])) {
                addNote(part.lines[at], std::move(*note));
            } else {
                linkerError(part.lines, at);
            }
        }
    }
    return found;
}

std::string firstErrorLine(std::string_view messages) {
    for (const Diagnostic& d : diagnosticsOf(messages)) {
        if (!d.error) {
            continue;
        }
        // Its text begins with the scope line, if any; the error's own line is the first that
        // reads as one.
        for (const std::string_view line : messageLines(d.text)) {
            if (d.linker ? readLinkerError(line).has_value() : readLocated(line).has_value()) {
                return std::string(line);
            }
        }
    }
    return "";
}

}  // namespace lessons
