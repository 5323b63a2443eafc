#include "text.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace harness {
namespace {

// Where the two texts first differ: an offset into both. Past the end of both when they do not.
std::size_t differenceAt(std::string_view expected, std::string_view actual) {
    const auto differ =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    return static_cast<std::size_t>(differ.first - expected.begin());
}

// The lines of `text`, each with its line end where it has one.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

// Lines `first` to `last` of `text`, counted from 1, as far as it has them: each whole, made
// visible and numbered, under a heading that says whose they are.
std::string excerpt(std::string_view whose, std::string_view text, std::size_t first,
                    std::size_t last) {
    const std::vector<std::string_view> lines = linesOf(text);
    last = std::min(last, lines.size());
    if (first > last) {
        return "\n  " + std::string(whose) + ": nothing from line " + std::to_string(first) + " on";
    }
    std::string shown = "\n  " + std::string(whose) + ", lines " + std::to_string(first) + " to " +
                        std::to_string(last) + ":";
    for (std::size_t line = first; line <= last; ++line) {
        const std::string number = std::to_string(line);
        shown += "\n" + std::string(6 - std::min<std::size_t>(6, number.size()), ' ') + number +
                 "  " + visible(lines[line - 1]);
    }
    return shown;
}

}  // namespace

std::string visible(std::string_view bytes) {
    std::string shown = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case ' ': shown += "\xC2\xB7"; break;  // a middle dot
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        case '"': shown += "\\\""; break;
        case '\\': shown += "\\\\"; break;
        default:
            if (byte < 0x20 || byte >= 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                shown += hex;
            } else {
                shown += c;
            }
        }
    }
    return shown + "\"";
}

std::string firstDifference(std::string_view expected, std::string_view actual) {
    const std::size_t at = differenceAt(expected, actual);
    if (at == expected.size() && at == actual.size()) {
        return "";
    }
    std::size_t line = 1;
    std::size_t column = 1;
    for (const char c : expected.substr(0, at)) {
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    const std::string wanted = at < expected.size() ? visible(expected.substr(at, 1)) : "the end";
    const std::string came = at < actual.size() ? visible(actual.substr(at, 1)) : "the end";
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": expected " +
           wanted + ", came " + came;
}

std::string mismatch(std::string_view expected, std::string_view actual) {
    const std::string where = "\n  first difference at " + firstDifference(expected, actual);
    const std::string marks = "\n  " + std::string(visibleMarks);
    // Short enough to read whole on one line of a terminal, after "  expected: ".
    constexpr std::size_t shortText = 86;
    const std::string shownExpected = visible(expected);
    const std::string shownActual = visible(actual);
    if (shownExpected.size() <= shortText && shownActual.size() <= shortText) {
        return "\n  expected: " + shownExpected + "\n  came:     " + shownActual + where + marks;
    }
    // The same lines of both: all that comes before the difference is the same in each.
    const std::size_t at = differenceAt(expected, actual);
    const auto line = static_cast<std::size_t>(
        std::count(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
    constexpr std::size_t around = 2;
    const std::size_t first = line > around ? line - around : 1;
    const std::size_t last = line + around;
    return where + excerpt("expected", expected, first, last) +
           excerpt("came", actual, first, last) + marks;
}

::testing::AssertionResult sameText(std::string_view actual, std::string_view expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the text is not what was expected." << mismatch(expected, actual);
}

}  // namespace harness
