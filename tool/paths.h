// A path as UTF-8 text in a std::string, for messages and for the Windows command line. C++17's
// path::u8string() gives a std::string and C++20's a std::u8string (of char8_t); copying its
// bytes into a std::string reads the same under both standards.
#ifndef LESSONS_TOOL_PATHS_H
#define LESSONS_TOOL_PATHS_H

#include <filesystem>
#include <string>

namespace lessons {

inline std::string utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The other way: a path from UTF-8 text (an argument, a line of a list). C++17 has fs::u8path
// for it, which C++20 deprecates in favour of a path made from a std::u8string (of char8_t).
inline std::filesystem::path pathOf(const std::string& text) {
#ifdef __cpp_lib_char8_t
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::u8path(text);
#endif
}

}  // namespace lessons

#endif
