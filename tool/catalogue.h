// The catalogue of the compiler's messages in plain words, as lessons reads it: a teacher writes
// it in explain/CMakeLists.txt (one lessons_explain call an entry), and configuring writes it
// to explain.txt in the build tree, an entry a line, for lessons to read at run time.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// One entry; explain/CMakeLists.txt tells what each part is.
struct Entry {
    std::string id;
    bool anyError = false;  // the pattern is looked for in every error, not only the first
    bool guess = false;     // the rule itself rests on the edit that proves the mend
    std::string where;      // error, semicolon, unclosed-brace, extra-brace, initializer-list
    std::string prove;      // the edit that proves the mend, or empty
    std::string gcc;        // the patterns, in CMake's dialect, as the teacher wrote them
    std::string clang;
    std::string means;
    std::string mend;
};

// The entries of explain.txt, in their order: tab-separated fields (id, ANY_ERROR and GUESS as
// 1 or 0, WHERE, PROVE, GCC, CLANG, MEANS, MEND), each with \\, \t and \n for a backslash, a tab
// and a line end. A line with fewer fields is skipped.
std::vector<Entry> readCatalogue(std::istream& in);

// A CMake regular expression as std::regex's ECMAScript grammar reads the same: CMake's `.`
// also matches a line end, a brace stands for itself, a backslash before a letter or digit
// means that character, and within [...] a backslash, or a `]` right after the `[` or `[^`,
// stands for itself.
std::string ecmaScriptPattern(std::string_view cmake);

}  // namespace lessons
