// A value never set, as a check's output shows it. A check's build fills what the program never
// gives a value with a pattern of bytes: the compiler each automatic variable (a local, and each
// member of a local object; -ftrivial-auto-var-init=pattern, see cmake/PatternFill.cmake), and
// AddressSanitizer the memory that new makes (its malloc fill). So an int never set reads as an
// odd number such as -16843010, not as a 0 that happens to be right, and where a line of the
// output holds such a number, the check can say what it most likely is. Pure functions on text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// The bytes that a check's build fills with, where it does.
struct Fills {
    // The compiler's, for an automatic variable of an integer type, and of a floating-point one.
    std::optional<unsigned char> integers;
    std::optional<unsigned char> floating;
    // AddressSanitizer's, for memory made with new (or malloc), of any type.
    std::optional<unsigned char> made;
};

// The byte that AddressSanitizer fills new memory with in a check's sessions (its malloc_fill_byte,
// which the check sets, as its default is), and how much of each block it fills at most (its
// max_malloc_fill_size, which the check sets above the default of 4096 bytes).
constexpr unsigned char sanitizerFillByte = 0xBE;
constexpr long sanitizerFillSize = 1L << 20;

// What the build of the compiler family `compiler` (GNU, Clang or AppleClang, as one-file.txt
// names it) fills with, where it fills automatic variables (`filled`) and has AddressSanitizer
// (`sanitized`). GCC fills every type with 0xFE; Clang fills integers and pointers with 0xAA,
// and floating point with 0xFF, a NaN, which is left out: 0.0 / 0.0 gives one too, so a NaN
// tells nothing. So is any other family's.
Fills fillsOf(std::string_view compiler, bool filled, bool sanitized);

// A number that a written line holds where the expected line has another, and that is a fill
// read as a type: a value never set, most likely.
struct NeverSet {
    long line = 0;           // the written line, counted from 1
    std::string number;      // as it was written: "-16843007"
    std::string pattern;     // the fill read as the type, as a stream writes it: "-16843010"
    std::string type;        // "an int", "an unsigned int", ..., "a double"
    unsigned char byte = 0;  // the byte filled with: 0xFE
    bool made = false;       // AddressSanitizer's fill, of memory made with new
    long long beyond = 0;    // how much more than the fill an integer is (less where negative):
                             // 3 for an int counted up from it three times
};

// The first line where `written` differs from `expected`, where it holds a number that is one of
// the fills read as a 4- or 8-byte integer (signed or unsigned; an integer within 100000 of it
// too, for a value counted from the fill), or as a float or a double (as a stream writes it
// with its six digits, and only where it is no number a program would write: beyond a million,
// or within a ten-thousandth of 0), and that the expected line does not hold. Shorter integers
// are left out: their fills (-258 for GCC's) are numbers that a program may well write.
std::optional<NeverSet> neverSetIn(std::string_view expected, std::string_view written,
                                   const Fills& fills);

// The lines of the file `copy` where the compiler warned of a value used before it is set, in
// the order of the messages, each once: GCC's -Wuninitialized and -Wmaybe-uninitialized,
// Clang's -Wuninitialized, -Wsometimes-uninitialized and -Wconditional-uninitialized.
std::vector<long> unsetWarnings(std::string_view messages, std::string_view copy);

}  // namespace lessons
