#include "say.h"

namespace lessons {
namespace {

constexpr std::size_t none = std::string_view::npos;

// Columns on a terminal: one for each character, so the bytes that continue a UTF-8 character
// (a typographic quote, say) do not count.
std::size_t columns(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

// Where a line wider than `width` breaks: the last run of blanks after a word with at most
// `width` columns before it; where the first word alone is wider, the run after it; `none` where
// the line has no run of blanks after a word.
std::size_t breakIn(std::string_view line, std::size_t width) {
    const std::size_t start = line.find_first_not_of(' ');
    std::size_t cut = none;
    std::size_t before = 0;  // the columns before `at`
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (start != none && at > start && line[at] == ' ' && line[at - 1] != ' ') {
            if (before > width) {
                return cut == none ? at : cut;
            }
            cut = at;
        }
        before += columns(line.substr(at, 1));
    }
    return cut;
}

}  // namespace

std::string folded(std::string_view text, std::size_t width) {
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == none ? text.size() : end + 1);
        bool broken = false;
        for (std::size_t cut = 0; columns(line) > width && (cut = breakIn(line, width)) != none;) {
            out.append(line.substr(0, cut)) += '\n';
            const std::size_t next = line.find_first_not_of(' ', cut);
            line.remove_prefix(next == none ? line.size() : next);
            broken = true;
        }
        if (!broken || !line.empty()) {
            out.append(line) += '\n';
        }
    }
    return out;
}

std::string said(std::string_view words) {
    return folded("./run: " + std::string(words));
}

}  // namespace lessons
