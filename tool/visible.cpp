#include "visible.h"

#include <algorithm>
#include <cstdio>

namespace lessons {
namespace {

// The visible form of one byte.
std::string shown(char c) {
    switch (c) {
    case ' ': return "\xC2\xB7";  // a middle dot, one column wide in UTF-8
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= '!' && byte <= '~') {
        return std::string(1, c);
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    return hex;
}

// The columns a piece takes on a screen: the middle dot is two bytes but one column.
std::size_t width(const std::string& piece) {
    return piece == "\xC2\xB7" ? 1 : piece.size();
}

// The line of `text` that begins at `start`, with its line end where it has one.
std::string lineAt(std::string_view text, std::size_t start) {
    if (start >= text.size()) {
        return {};
    }
    const std::size_t end = text.find('\n', start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start + 1));
}

}  // namespace

Visible visible(std::string_view bytes) {
    Visible result{"\"", {}};
    std::size_t column = 1;
    for (const char c : bytes) {
        result.columns.push_back(column);
        const std::string piece = shown(c);
        result.text += piece;
        column += width(piece);
    }
    result.columns.push_back(column);
    result.text += '"';
    return result;
}

std::string withPlainLineEnds(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            plain += text[i];
        }
    }
    return plain;
}

std::optional<Difference> firstDifference(std::string_view expected, std::string_view written) {
    const std::string plain = withPlainLineEnds(written);
    const auto differ = std::mismatch(expected.begin(), expected.end(), plain.begin(), plain.end());
    const auto at = static_cast<std::size_t>(differ.first - expected.begin());
    if (at == expected.size() && at == plain.size()) {
        return std::nullopt;
    }
    // The line that holds the first difference starts after the last line end before it.
    const std::size_t lineStart = at == 0 ? 0
                                          : (expected.rfind('\n', at - 1) == std::string_view::npos
                                                 ? 0
                                                 : expected.rfind('\n', at - 1) + 1);
    Difference difference;
    difference.line =
        static_cast<std::size_t>(std::count(expected.begin(), expected.begin() + lineStart, '\n')) +
        1;
    difference.expectedLine = lineAt(expected, lineStart);
    difference.writtenLine = lineAt(plain, lineStart);
    difference.at = at - lineStart;
    return difference;
}

std::vector<std::string> showDifference(const Difference& difference) {
    const Visible expected = visible(difference.expectedLine);
    const Visible written = visible(difference.writtenLine);
    const std::string writtenLabel = "  written:  ";
    const std::size_t caret = writtenLabel.size() + written.columns.at(difference.at);
    return {"  expected: " + expected.text, writtenLabel + written.text,
            std::string(caret, ' ') + "^"};
}

}  // namespace lessons
