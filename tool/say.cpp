#include "say.h"

#include <sstream>

namespace lessons {
namespace {

// Columns on a terminal: one for each character, so the bytes that continue a UTF-8 character
// (a typographic quote, say) do not count.
std::size_t columns(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

}  // namespace

std::string folded(std::string_view text) {
    constexpr std::size_t width = 100;
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (columns(line) <= width) {
            out.append(line) += '\n';
            continue;
        }
        std::istringstream words{std::string(line)};
        std::string row;
        for (std::string word; words >> word;) {
            if (!row.empty() && columns(row) + 1 + columns(word) > width) {
                out += row + '\n';
                row = word;
            } else {
                row += (row.empty() ? "" : " ") + word;
            }
        }
        out += row + '\n';
    }
    return out;
}

std::string said(std::string_view words) {
    return folded("./run: " + std::string(words));
}

std::string foldedWords(std::string_view line) {
    constexpr std::size_t width = 100;
    std::string out;
    while (line.size() > width) {
        const std::size_t at = line.substr(0, width + 1).rfind(' ');
        if (at == std::string_view::npos || at < 1) {
            break;
        }
        out.append(line.substr(0, at)).append("\n");
        line.remove_prefix(at + 1);
    }
    return out.append(line).append("\n");
}

}  // namespace lessons
