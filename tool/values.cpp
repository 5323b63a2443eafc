#include "tool/values.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace lessons {
namespace {

bool isNameByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// A whole number as written ("-12"), within long long; nothing for anything else.
std::optional<long long> wholeNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const bool negative = text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Decimal amounts are kept exactly, as a whole number of hundred-thousandths, so that "a cent
// past" and "a hundred-thousandth past" a boundary are written as a learner would type them.
constexpr long long unitsPerOne = 100000;

std::optional<long long> decimalUnits(std::string_view text) {
    const std::size_t point = text.find('.');
    const auto whole = wholeNumber(text.substr(0, point));
    if (!whole || *whole > 1'000'000'000'000LL || *whole < -1'000'000'000'000LL) {
        return std::nullopt;
    }
    std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (decimals.size() > 5 || !std::all_of(decimals.begin(), decimals.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return std::nullopt;
    }
    long long fraction = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        fraction = fraction * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
    }
    const bool negative = !text.empty() && text.front() == '-';
    return *whole * unitsPerOne + (negative ? -fraction : fraction);
}

// As typed: no exponent, no trailing zeros after the point, and no point for a whole amount.
std::string decimalText(long long units) {
    const bool negative = units < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units)
                                                  : static_cast<unsigned long long>(units);
    std::string text = std::to_string(magnitude / unitsPerOne);
    std::string fraction = std::to_string(magnitude % unitsPerOne);
    fraction.insert(0, 5 - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return (negative ? "-" : "") + text;
}

std::pair<long long, long long> intRange(const Placeholder& placeholder) {
    return placeholder.range.value_or(std::pair<long long, long long>{INT_MIN, INT_MAX});
}

std::vector<std::string> intBoundaries(const Placeholder& placeholder) {
    const auto [low, high] = intRange(placeholder);
    // The extremes, 0 and 1 either side, and the edges of the smaller types that a copy might
    // keep it in, a short and an unsigned short, as far as the range reaches.
    std::vector<long long> values = {low, low + 1, -32769, -32768, -1,       0,
                                     1,   32767,   32768,  65536,  high - 1, high};
    for (const std::string& named : placeholder.named) {
        if (const auto value = wholeNumber(named)) {
            values.insert(values.end(), {*value - 1, *value, *value + 1});
        }
    }
    std::vector<std::string> out;
    for (const long long value : values) {
        const std::string text = std::to_string(value);
        if (value >= low && value <= high && std::find(out.begin(), out.end(), text) == out.end()) {
            out.push_back(text);
        }
    }
    return out;
}

// A whole number of 1 to `most` digits, each count of digits as likely as another, so that
// small and large values are both common.
unsigned long long someDigits(const Draw& draw, std::uint64_t fewest, std::uint64_t most) {
    const std::uint64_t digits = fewest + draw(most - fewest + 1);
    unsigned long long lowest = 1;
    for (std::uint64_t i = 1; i < digits; ++i) {
        lowest *= 10;
    }
    const unsigned long long highest = lowest * 10 - 1;
    return (digits == 1 ? 0 : lowest) + draw(highest - (digits == 1 ? 0 : lowest) + 1);
}

std::string intRandom(const Placeholder& placeholder, const Draw& draw) {
    const auto [low, high] = intRange(placeholder);
    const auto width = static_cast<std::uint64_t>(high - low);
    if (width < 1000) {
        return std::to_string(low + static_cast<long long>(draw(width + 1)));
    }
    while (true) {
        const auto magnitude = static_cast<long long>(someDigits(draw, 1, 10));
        const long long value = draw(2) == 0 ? magnitude : -magnitude;
        if (value >= low && value <= high) {
            return std::to_string(value);
        }
    }
}

// Toward the simplest value, halving the way each time: 0 (or the value of the range nearest
// it), then half-way back, a quarter, ... and the value next to this one.
std::vector<std::string> towards(long long target, long long value) {
    std::vector<std::string> out;
    for (long long gap = value - target; gap != 0; gap /= 2) {
        const std::string text = std::to_string(value - gap);
        if (std::find(out.begin(), out.end(), text) == out.end()) {
            out.push_back(text);
        }
    }
    return out;
}

std::vector<std::string> intSimpler(const Placeholder& placeholder, const std::string& value) {
    const auto [low, high] = intRange(placeholder);
    const auto number = wholeNumber(value);
    if (!number) {
        return {};
    }
    return towards(std::clamp(0LL, low, high), *number);
}

// 1 to `most` bytes, each one of `bytes`.
std::string someOf(std::string_view bytes, std::uint64_t most, const Draw& draw) {
    std::string text;
    const std::uint64_t count = 1 + draw(most);
    while (text.size() < count) {
        text += bytes[draw(bytes.size())];
    }
    return text;
}

// The simplest value of a kind, as the one smaller step from any other.
std::vector<std::string> simplestBut(const std::string& value, const std::string& simplest) {
    return value == simplest ? std::vector<std::string>{} : std::vector<std::string>{simplest};
}

std::vector<std::string> beyondBoundaries(const Placeholder&) {
    return {"2147483648",          "-2147483649",         "4294967296",
            "9223372036854775807", "9223372036854775808", "-9223372036854775809",
            "99999999999999999999"};
}

std::string beyondRandom(const Placeholder&, const Draw& draw) {
    std::string digits = std::to_string(1 + draw(9));
    const std::uint64_t count = 10 + draw(16);
    while (digits.size() < count) {
        digits += static_cast<char>('0' + draw(10));
    }
    if (digits.size() == 10 && digits < "2147483649") {
        digits = "2147483649";  // past the largest int, and past the smallest negated
    }
    return (draw(2) == 0 ? "" : "-") + digits;
}

std::vector<std::string> beyondSimpler(const Placeholder&, const std::string& value) {
    return simplestBut(value, value.front() == '-' ? "-2147483649" : "2147483648");
}

// Letters only, and none that a library reads as part of a number (a to f and x for
// hexadecimal, e and p for an exponent, i and n for inf and nan), so that text read for a number
// is text to every standard library alike.
constexpr std::string_view plainLetters = "ghjklmoqrstuvwyzGHJKLMOQRSTUVWYZ";

std::vector<std::string> textBoundaries(const Placeholder& placeholder) {
    std::vector<std::string> out = {"z", "Hmm", "sorry"};
    out.insert(out.end(), placeholder.named.begin(), placeholder.named.end());
    return out;
}

std::string textRandom(const Placeholder&, const Draw& draw) {
    return someOf(plainLetters, 8, draw);
}

std::vector<std::string> textSimpler(const Placeholder&, const std::string& value) {
    return simplestBut(value, "z");
}

std::vector<std::string> doubleBoundaries(const Placeholder& placeholder) {
    std::vector<long long> values;
    if (placeholder.range) {
        const long long low = placeholder.range->first * unitsPerOne;
        const long long high = placeholder.range->second * unitsPerOne;
        values = {low, low + 1000, high - 1000, high};
    } else {
        // Nothing, a cent, and amounts that a float cannot hold: 16777217 and a cent on a
        // billion.
        values = {
            0,    1000, unitsPerOne, 16'777'217 * unitsPerOne, 999'999'999 * unitsPerOne + 99'000,
            -1000};
    }
    for (const std::string& named : placeholder.named) {
        if (const auto value = decimalUnits(named)) {
            // On it, a cent either side, and a hundred-thousandth either side.
            values.insert(values.end(),
                          {*value - 1000, *value - 1, *value, *value + 1, *value + 1000});
        }
    }
    std::vector<std::string> out;
    for (const long long value : values) {
        const std::string text = decimalText(value);
        if (std::find(out.begin(), out.end(), text) == out.end()) {
            out.push_back(text);
        }
    }
    return out;
}

std::string doubleRandom(const Placeholder& placeholder, const Draw& draw) {
    const long long whole = static_cast<long long>(someDigits(draw, 1, 9));
    // Mostly cents, as prices are; now and then five decimals, which need a double's digits.
    const long long fraction = draw(5) == 0 ? static_cast<long long>(draw(unitsPerOne))
                                            : static_cast<long long>(draw(100)) * 1000;
    long long units = whole * unitsPerOne + fraction;
    if (placeholder.range) {
        const long long low = placeholder.range->first * unitsPerOne;
        const long long high = placeholder.range->second * unitsPerOne;
        units = low + units % (high - low + 1);
    } else if (draw(8) == 0) {
        units = -units;
    }
    return decimalText(units);
}

std::vector<std::string> doubleSimpler(const Placeholder& placeholder, const std::string& value) {
    const auto units = decimalUnits(value);
    if (!units) {
        return {};
    }
    const long long target = placeholder.range
                                 ? std::clamp(0LL, placeholder.range->first * unitsPerOne,
                                              placeholder.range->second * unitsPerOne)
                                 : 0;
    std::vector<std::string> out;
    for (const long long simpler :
         {target, *units / unitsPerOne * unitsPerOne, *units / 1000 * 1000}) {
        const std::string text = decimalText(simpler);
        if (simpler != *units && std::find(out.begin(), out.end(), text) == out.end()) {
            out.push_back(text);
        }
    }
    return out;
}

// Names as people have them: one letter, a lower-case start, a hyphen, an apostrophe, two words
// (for a name, not for a word that std::cin >> reads), and one longer than a buffer of 64.
const std::string longName =
    "Wolfeschlegelsteinhausenbergerdorffvoralternwarengewissenhaftschaferswessen";

std::vector<std::string> nameBoundaries(const Placeholder& placeholder) {
    std::vector<std::string> out = {"A", "amani", "Mary-Jane", "O'Brien", "Anna Maria", longName};
    out.insert(out.end(), placeholder.named.begin(), placeholder.named.end());
    return out;
}

std::vector<std::string> wordBoundaries(const Placeholder& placeholder) {
    std::vector<std::string> out = {"A", "amani", "Mary-Jane", "O'Brien", longName};
    out.insert(out.end(), placeholder.named.begin(), placeholder.named.end());
    return out;
}

std::string namePart(const Draw& draw) {
    std::string part = someOf("abcdefghijklmnopqrstuvwxyz", 12, draw);
    if (draw(5) != 0) {
        part.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(part.front())));
    }
    return part;
}

std::string joinedParts(const Draw& draw, std::string_view joins) {
    std::string name = namePart(draw);
    for (std::uint64_t parts = draw(3); parts > 0; --parts) {
        name += joins[draw(joins.size())];
        name += namePart(draw);
    }
    return name;
}

std::string nameRandom(const Placeholder&, const Draw& draw) {
    return joinedParts(draw, " -'");
}

std::string wordRandom(const Placeholder&, const Draw& draw) {
    return joinedParts(draw, "-'");
}

std::vector<std::string> nameSimpler(const Placeholder&, const std::string& value) {
    std::vector<std::string> out;
    if (value != "A") {
        out.push_back("A");
    }
    for (std::size_t cut = value.size() / 2; cut > 0; cut /= 2) {
        const std::string shorter = value.substr(0, value.size() - cut);
        if (!shorter.empty() && std::find(out.begin(), out.end(), shorter) == out.end()) {
            out.push_back(shorter);
        }
    }
    return out;
}

std::vector<std::string> blankBoundaries(const Placeholder&) {
    return {" ", "\n", "\t", "\n\n", "  \n\t "};
}

std::string blankRandom(const Placeholder&, const Draw& draw) {
    return someOf(" \t\n", 4, draw);
}

std::vector<std::string> blankSimpler(const Placeholder&, const std::string& value) {
    return simplestBut(value, " ");
}

}  // namespace

const std::vector<ValueKind>& valueKinds() {
    static const std::vector<ValueKind> all = {
        {"int",
         "a whole number that an int holds: its extremes, 0 and 1 either side, the edges of a "
         "short",
         intBoundaries, intRandom, intSimpler},
        {"double",
         "an amount as typed, with cents or five decimals: 0, a cent, amounts a float cannot hold",
         doubleBoundaries, doubleRandom, doubleSimpler},
        {"beyond-int", "a whole number that no int holds, and some that no long long holds",
         beyondBoundaries, beyondRandom, beyondSimpler},
        {"not-a-number", "letters, typed where a number is read", textBoundaries, textRandom,
         textSimpler},
        {"name", "a name: one letter, lower case, a hyphen, an apostrophe, two words, a long one",
         nameBoundaries, nameRandom, nameSimpler},
        {"word", "a name without blanks, as std::cin >> reads one", wordBoundaries, wordRandom,
         nameSimpler},
        {"blank", "what std::cin >> skips between two values: blanks, tabs and line ends",
         blankBoundaries, blankRandom, blankSimpler},
    };
    return all;
}

const ValueKind* valueKind(std::string_view name) {
    for (const ValueKind& kind : valueKinds()) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}

std::optional<std::string> valuesProblem(const Placeholder& placeholder) {
    if (placeholder.name == "int" && placeholder.range &&
        (placeholder.range->first < INT_MIN || placeholder.range->second > INT_MAX)) {
        return "beyond what an int holds";
    }
    for (const std::string& named : placeholder.named) {
        if ((placeholder.name == "int" && !wholeNumber(named)) ||
            (placeholder.name == "double" && !decimalUnits(named))) {
            return "whose " + named + " is not a value of " + placeholder.name;
        }
    }
    return std::nullopt;
}

std::optional<Placeholder> readPlaceholder(std::string_view written) {
    Placeholder placeholder;
    std::size_t at = 0;
    while (at < written.size() && isNameByte(written[at])) {
        placeholder.name += written[at++];
    }
    if (placeholder.name.empty()) {
        return std::nullopt;
    }
    const auto skipBlanks = [&] {
        while (at < written.size() && written[at] == ' ') {
            ++at;
        }
    };
    skipBlanks();
    if (at < written.size() && written[at] != ':') {
        const std::size_t end = std::min(written.find(':', at), written.size());
        std::string_view range = written.substr(at, end - at);
        while (!range.empty() && range.back() == ' ') {
            range.remove_suffix(1);
        }
        const std::size_t dots = range.find("..");
        if (dots == std::string_view::npos) {
            return std::nullopt;
        }
        const auto low = wholeNumber(range.substr(0, dots));
        const auto high = wholeNumber(range.substr(dots + 2));
        if (!low || !high) {
            return std::nullopt;
        }
        placeholder.range = {*low, *high};
        at = end;
    }
    if (at < written.size()) {  // the colon, then the named values
        ++at;
        std::string value;
        for (; at <= written.size(); ++at) {
            if (at == written.size() || written[at] == ' ') {
                if (!value.empty()) {
                    placeholder.named.push_back(value);
                }
                value.clear();
            } else {
                value += written[at];
            }
        }
    }
    return placeholder;
}

}  // namespace lessons
