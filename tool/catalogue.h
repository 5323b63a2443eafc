// The catalogue of the compiler's messages in plain words, as lessons reads it: a teacher writes
// it in explain/CMakeLists.txt (one lessons_explain call an entry), and configuring writes it
// to explain.txt in the build tree, an entry a line, for lessons to read at run time.
#pragma once

#include <bitset>
#include <cstddef>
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

// One step of a Pattern's automaton.
struct PatternStep {
    enum class Kind { byte, split, jump, start, end, match };
    Kind kind = Kind::match;
    std::bitset<256> bytes;  // for a byte: the bytes that it takes on to the next step
    std::size_t next = 0;    // where a jump goes, and a split too besides the next step
};

// A pattern of the catalogue: a regular expression in CMake's own dialect (`.` matches any
// byte, a line end too; `^` and `$` only the text's start and end; within [...] a backslash
// stands for itself; `\x` is the byte x), for whether it matches anywhere in a text. It runs
// as a Thompson automaton, all its ways at once, byte by byte, never backtracking: a long
// message takes time in proportion to its length and no stack, where std::regex recurses once
// for each byte that a `.*` passes, and overflows the stack on a message of some hundred
// kilobytes.
class Pattern {
public:
    // Throws std::invalid_argument for an unbalanced ( or [.
    explicit Pattern(std::string_view cmake);
    bool foundIn(std::string_view text) const;

private:
    std::vector<PatternStep> steps_;
};

}  // namespace lessons
