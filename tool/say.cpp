#include "say.h"

#include <sstream>

namespace lessons {

std::string said(std::string_view words) {
    constexpr std::size_t width = 100;
    const std::string prefix = "./run:";
    std::istringstream in{std::string(words)};
    std::string text;
    std::string line = prefix;
    for (std::string word; in >> word;) {
        if (line != prefix && line.size() + 1 + word.size() > width) {
            text += line + '\n';
            line = prefix;
        }
        line += ' ' + word;
    }
    return text + line + '\n';
}

}  // namespace lessons
