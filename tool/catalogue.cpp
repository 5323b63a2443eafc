#include "catalogue.h"

#include <cctype>

namespace lessons {

namespace {

std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '\\' || at + 1 == field.size()) {
            text += field[at];
            continue;
        }
        const char next = field[++at];
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return text;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = line.find('\t', begin);
        parts.push_back(unescaped(std::string_view(line).substr(begin, end - begin)));
        if (end == std::string::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

}  // namespace

std::vector<Entry> readCatalogue(std::istream& in) {
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        const auto part = fields(line);
        if (part.size() < 9) {
            continue;
        }
        entries.push_back({part[0], part[1] == "1", part[2] == "1", part[3], part[4], part[5],
                           part[6], part[7], part[8]});
    }
    return entries;
}

std::string ecmaScriptPattern(std::string_view cmake) {
    std::string pattern;
    for (std::size_t at = 0; at < cmake.size(); ++at) {
        const char c = cmake[at];
        if (c == '\\' && at + 1 < cmake.size()) {
            const char next = cmake[++at];
            // In ECMAScript a backslash before a letter or digit is a class (\d) or a reference.
            if (std::isalnum(static_cast<unsigned char>(next)) != 0) {
                pattern += next;
            } else {
                pattern += '\\';
                pattern += next;
            }
        } else if (c == '.') {
            pattern += "[\\s\\S]";
        } else if (c == '{' || c == '}') {
            pattern += '\\';
            pattern += c;
        } else if (c == '[') {
            pattern += '[';
            if (at + 1 < cmake.size() && cmake[at + 1] == '^') {
                pattern += '^';
                ++at;
            }
            if (at + 1 < cmake.size() && cmake[at + 1] == ']') {
                pattern += "\\]";
                ++at;
            }
            for (++at; at < cmake.size() && cmake[at] != ']'; ++at) {
                if (cmake[at] == '\\' || cmake[at] == '[') {
                    pattern += '\\';
                }
                pattern += cmake[at];
            }
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

}  // namespace lessons
