// The one dialect of pattern that lessons matches, in every table: the catalogue's patterns of
// the compiler's messages (tables/explain.toml), and an experiment's fails, warns and undefined
// and a checker's case's says and says_not (tables/<program>.toml). It is the dialect of CMake's
// regular expressions, in which the tables were first written, with two escapes more, so that a
// pattern can be written on one line of a table:
//
//   .        any byte, a line end too
//   [abc]    one of the bytes listed; [^abc] any other; a-z a range; a `]` first (or right after
//            the `^`) is listed, and so is a `-` first or last
//   ^ $      the start and the end of the whole text (not of a line)
//   * + ?    the part before, any number of times, once or more, at most once
//   a|b      either; ( ) a group
//   \n \t    a line end and a tab, within [...] too
//   \x       any other byte x as itself: \. \( \[ \\ (outside [...]; within it a backslash
//            before any other byte stands for itself, as in CMake)
//
// There are no counts ({2}), classes ([[:alpha:]], \d) or back references: an escaped letter
// other than n and t is the letter itself. A pattern matches where it is found anywhere in the
// text, which is matched whole, line ends and all, the same for learners and for the tests.
//
// It runs as a Thompson automaton, all its ways at once, byte by byte, never backtracking and
// never recursing: a text takes time in proportion to its length times the pattern's, and no
// stack however long it is, where std::regex recursed once for each byte that a `.*` passed and
// overflowed the stack on a message of some hundred kilobytes. A pattern itself may nest its
// groups and repeats 100 deep at most, so that reading it needs little stack too.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>
#include <vector>

namespace lessons {

class Pattern {
public:
    // Throws std::invalid_argument, naming the pattern, for an unbalanced ( or [, or one nested
    // too deep.
    explicit Pattern(std::string_view pattern);

    bool foundIn(std::string_view text) const;

    // One step of the automaton.
    struct Step {
        enum class Kind { byte, split, jump, start, end, match };
        Kind kind = Kind::match;
        std::bitset<256> bytes;  // for a byte: the bytes that it takes on to the next step
        std::size_t next = 0;    // where a jump goes, and a split too besides the next step
    };

private:
    std::vector<Step> steps_;
    std::bitset<256> first_;  // the bytes that a match can begin with
};

}  // namespace lessons
