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

}  // namespace lessons
