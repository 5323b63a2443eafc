#include "diagnostics.h"

#include <array>
#include <limits>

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

}  // namespace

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
        std::string line = withoutObjectFiles(read);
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
    for (MessagePart& part : messageParts(messages)) {
        if (!part.head) {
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
            }
        }
    }
    return found;
}

}  // namespace lessons
