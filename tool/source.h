// What the explainer needs to know of a learner's code, read by hand, line by line, byte by
// byte and without recursion, so that a line of a megabyte takes a megabyte's time and no stack:
// what is code and what is a comment or a string, how each line is indented and how it ends,
// its braces, labels and kinds of block; where a `}` is missing or one too many by the
// indentation; where a missing `;` goes.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// Thrown where a learner's file does not hold what the compiler's messages say of it (a line
// past its end, say): the explainer then says nothing at all.
struct NoSuchPlace : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The lines of a source, without carriage returns; a text that ends with a line end has an
// empty last line, as CMake's list of them had.
std::vector<std::string> sourceLines(std::string_view text);

// The line of that number, counted from 1; throws NoSuchPlace where there is none.
const std::string& lineOf(const std::vector<std::string>& lines, long number);

// One line of C++ in a few words, for finding where a `;` or a brace is missing. Comments, and
// what strings and character literals hold, do not count.
struct CodeLine {
    bool empty = true;   // no code on the line
    long indent = 0;     // the width of the leading blanks, a tab reaching the next multiple
                         // of 8 (as GCC counts columns)
    long bytes = 0;      // their number (as Clang counts columns)
    long tabs = 0;       // how many of them are tabs
    std::string braces;  // the line's `{` and `}` in order
    char last = 'x';     // its last character: S for a `;`, one of {}:,) as it is, else x
    std::string flags;   // P a preprocessor line, L a label (and K a case or default), W a
                         // switch, N a namespace, C a line that begins with `}`

    bool has(char flag) const { return flags.find(flag) != std::string::npos; }
};
std::vector<CodeLine> readCode(const std::vector<std::string>& lines);

// A line with each string literal, character literal, comment that ends on the line, and `//`
// comment stood in for by one blank; a string or a character literal that does not end on the
// line stays as it is.
std::string withoutLiterals(std::string_view line);

// The line up to its first `//` (even within a string).
std::string withoutLineComment(const std::string& text);

// The byte just after a line's last code, before any comment at its end and the blanks before.
std::size_t codeEnd(std::string_view text);

// The byte of a line that the compiler's column names: Clang counts bytes, GCC reaches the next
// multiple of 8 at a tab.
std::size_t byteAt(std::string_view text, long column, bool gcc);

// Where a C++ file lacks one `}`, or has one too many, judged by its indentation: the block a
// `}` closes begins on a line indented as far as that `}`, and the lines within it are indented
// further. Nothing where the indentation does not tell one such place for certain: where it
// tells of more than one, where it disagrees with the count of braces, or where tabs and blanks
// are mixed.
struct BraceFault {
    bool missing = false;  // a `{` never closed at `line`; else an extra `}` at `line`
    long line = 0;
    long before = 0;  // the line before which, by the indentation, the block ends; 0: the end
};
std::optional<BraceFault> braceFault(const std::vector<CodeLine>& code);

// Where a `;` that the compiler expects at line:column is missing: that line, or, where the
// compiler points at the first thing on the line, the end of the line of code before it.
// Nothing where that is not the end of a statement (the line of code before already ends in
// `;`, `{` or `}`, or more code follows on the line), or where the `;` would stand before a
// `{`: then the fault is not a missing `;` after all.
struct Spot {
    long line;
    std::size_t at;  // the byte the `;` goes before
};
std::optional<Spot> semicolonSpot(const std::vector<std::string>& lines, long line, long column,
                                  bool gcc);

}  // namespace lessons
