#include "fill.h"

#include "diagnostics.h"
#include "text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace lessons {
namespace {

// An integer as a sign and a magnitude, so that both a long long's and an unsigned long long's
// whole range fit.
struct Integer {
    bool negative = false;
    unsigned long long magnitude = 0;
};

// A fill read as one type.
struct Reading {
    std::string type;
    bool integer = true;
    Integer whole;      // where it is an integer
    double real = 0.0;  // where it is not
    unsigned char byte = 0;
    bool made = false;
};

template <typename T>
T filledWith(unsigned char byte) {
    unsigned char bytes[sizeof(T)];
    std::memset(bytes, byte, sizeof bytes);
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The fill read as a signed and as an unsigned integer of its width (`bits`, 32 or 64), the
// unsigned one only where it is another number.
void addIntegers(std::vector<Reading>& readings, unsigned char byte, bool made, int bits,
                 const char* signedType, const char* unsignedType) {
    const unsigned long long all = filledWith<unsigned long long>(byte);
    const unsigned long long value = bits == 64 ? all : all & 0xFFFFFFFFULL;
    const unsigned long long top = 1ULL << (bits - 1);
    if (value & top) {
        // Two's complement: the magnitude of the negative number is what it lacks of 2^bits.
        const unsigned long long magnitude = bits == 64 ? ~value + 1 : (1ULL << bits) - value;
        readings.push_back({signedType, true, {true, magnitude}, 0.0, byte, made});
        readings.push_back({unsignedType, true, {false, value}, 0.0, byte, made});
    } else {
        readings.push_back({signedType, true, {false, value}, 0.0, byte, made});
    }
}

// A floating-point fill, where it is a number that no program here would write: not a NaN or
// an infinity, and beyond a million or within a ten-thousandth of 0 (AddressSanitizer's float,
// -0.372549, is left out).
void addReal(std::vector<Reading>& readings, unsigned char byte, bool made, double value,
             const char* type) {
    const double size = std::fabs(value);
    if (std::isfinite(value) && (size > 1e6 || size < 1e-4)) {
        readings.push_back({type, false, {}, value, byte, made});
    }
}

std::vector<Reading> readingsOf(const Fills& fills) {
    std::vector<Reading> readings;
    const auto integers = [&readings](unsigned char byte, bool made) {
        addIntegers(readings, byte, made, 32, "an int", "an unsigned int");
        addIntegers(readings, byte, made, 64, "a long long or std::int64_t",
                    "an unsigned long long");
    };
    const auto reals = [&readings](unsigned char byte, bool made) {
        addReal(readings, byte, made, filledWith<double>(byte), "a double");
        addReal(readings, byte, made, static_cast<double>(filledWith<float>(byte)), "a float");
    };
    if (fills.integers) {
        integers(*fills.integers, false);
    }
    if (fills.floating) {
        reals(*fills.floating, false);
    }
    if (fills.made) {
        integers(*fills.made, true);
        reals(*fills.made, true);
    }
    return readings;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The numbers of a line, as written: a sign right before the first digit belongs to it, and so
// do a fraction and an exponent ("-5.31401e+303").
std::vector<std::string> numbersOf(std::string_view line) {
    std::vector<std::string> numbers;
    for (std::size_t at = 0; at < line.size();) {
        if (!isDigit(line[at]) || (at > 0 && (isDigit(line[at - 1]) || line[at - 1] == '.'))) {
            ++at;
            continue;
        }
        const std::size_t begin =
            at > 0 && (line[at - 1] == '-' || line[at - 1] == '+') ? at - 1 : at;
        while (at < line.size() && isDigit(line[at])) {
            ++at;
        }
        if (at + 1 < line.size() && line[at] == '.' && isDigit(line[at + 1])) {
            for (++at; at < line.size() && isDigit(line[at]); ++at) {
            }
        }
        if (at < line.size() && (line[at] == 'e' || line[at] == 'E')) {
            std::size_t exponent = at + 1;
            if (exponent < line.size() && (line[exponent] == '-' || line[exponent] == '+')) {
                ++exponent;
            }
            if (exponent < line.size() && isDigit(line[exponent])) {
                for (at = exponent; at < line.size() && isDigit(line[at]); ++at) {
                }
            }
        }
        numbers.emplace_back(line.substr(begin, at - begin));
    }
    return numbers;
}

std::optional<Integer> integerOf(std::string_view number) {
    Integer integer;
    if (!number.empty() && (number[0] == '-' || number[0] == '+')) {
        integer.negative = number[0] == '-';
        number.remove_prefix(1);
    }
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), integer.magnitude);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return integer;
}

// How far `value` is above `fill` (below it where negative), where it is within 100000 of it.
std::optional<long long> beyond(const Integer& value, const Integer& fill) {
    constexpr unsigned long long near = 100000;
    if (value.negative != fill.negative) {
        return std::nullopt;  // only around 0, which no fill is near
    }
    const bool larger = value.magnitude >= fill.magnitude;
    const unsigned long long apart =
        larger ? value.magnitude - fill.magnitude : fill.magnitude - value.magnitude;
    if (apart > near) {
        return std::nullopt;
    }
    const long long difference = static_cast<long long>(apart);
    // A larger magnitude is more where the numbers are positive, less where they are negative.
    return larger != value.negative ? difference : -difference;
}

std::string written(const Integer& integer) {
    return (integer.negative ? "-" : "") + std::to_string(integer.magnitude);
}

// As std::cout writes a double by default: six significant digits.
std::string written(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::optional<NeverSet> asFill(const std::string& number, const std::vector<Reading>& readings) {
    const bool integer = number.find_first_of(".eE") == std::string::npos;
    const std::optional<Integer> whole = integer ? integerOf(number) : std::nullopt;
    const double real = std::strtod(number.c_str(), nullptr);
    for (const Reading& reading : readings) {
        NeverSet found;
        found.number = number;
        found.type = reading.type;
        found.byte = reading.byte;
        found.made = reading.made;
        if (reading.integer && whole) {
            if (const std::optional<long long> more = beyond(*whole, reading.whole)) {
                found.pattern = written(reading.whole);
                found.beyond = *more;
                return found;
            }
        } else if (!reading.integer &&
                   std::fabs(real - reading.real) <= 1e-5 * std::fabs(reading.real)) {
            found.pattern = written(reading.real);
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace

Fills fillsOf(std::string_view compiler, bool filled, bool sanitized) {
    Fills fills;
    if (filled && compiler == "GNU") {
        fills.integers = 0xFE;
        fills.floating = 0xFE;
    } else if (filled && (compiler == "Clang" || compiler == "AppleClang")) {
        fills.integers = 0xAA;
    }
    if (sanitized) {
        fills.made = sanitizerFillByte;
    }
    return fills;
}

std::optional<NeverSet> neverSetIn(std::string_view expected, std::string_view written,
                                   const Fills& fills) {
    const std::vector<std::string_view> wanted = linesWithEnds(expected);
    const std::vector<std::string_view> came = linesWithEnds(written);
    std::size_t k = 0;
    while (k < wanted.size() && k < came.size() && wanted[k] == came[k]) {
        ++k;
    }
    if (k == came.size()) {
        return std::nullopt;
    }
    const std::vector<std::string> expectedNumbers =
        numbersOf(k < wanted.size() ? wanted[k] : std::string_view());
    const std::vector<Reading> readings = readingsOf(fills);
    for (const std::string& number : numbersOf(came[k])) {
        if (std::find(expectedNumbers.begin(), expectedNumbers.end(), number) !=
            expectedNumbers.end()) {
            continue;
        }
        if (std::optional<NeverSet> found = asFill(number, readings)) {
            found->line = static_cast<long>(k + 1);
            return found;
        }
    }
    return std::nullopt;
}

std::vector<long> unsetWarnings(std::string_view messages, std::string_view copy) {
    const std::string_view flags[] = {"[-Wuninitialized]", "[-Wmaybe-uninitialized]",
                                      "[-Wsometimes-uninitialized]",
                                      "[-Wconditional-uninitialized]"};
    std::vector<long> lines;
    for (const Diagnostic& diagnostic : diagnosticsOf(messages)) {
        const bool unset =
            std::any_of(std::begin(flags), std::end(flags), [&](std::string_view flag) {
                return diagnostic.message.find(flag) != std::string::npos;
            });
        if (!diagnostic.error && unset && diagnostic.file == copy &&
            std::find(lines.begin(), lines.end(), diagnostic.line) == lines.end()) {
            lines.push_back(diagnostic.line);
        }
    }
    return lines;
}

}  // namespace lessons
