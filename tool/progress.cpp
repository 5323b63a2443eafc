#include "progress.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lessons {
namespace {

constexpr std::uint32_t polynomial = 0x04C11DB7;

// The table for a byte at a time, built once by the compiler: entry b is the CRC's change when
// b is shifted through its top eight bits.
constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000U) != 0 ? (crc << 1) ^ polynomial : crc << 1;
        }
        table[byte] = crc;
    }
    return table;
}

constexpr auto table = crcTable();

std::uint32_t addByte(std::uint32_t crc, unsigned char byte) {
    return (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
}

// The fields of a line as awk splits it by default: between runs of blanks and tabs.
std::vector<std::string_view> awkFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) {
            return fields;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
}

// The key of a field "key=value"; the whole field where it has no "=".
std::string_view keyOf(std::string_view field) {
    return field.substr(0, field.find('='));
}

bool isTaskLine(std::string_view line, std::string_view name, std::string_view id) {
    const auto fields = awkFields(line);
    return fields.size() >= 2 && fields[0] == name && fields[1] == id;
}

}  // namespace

std::uint32_t posixCrc(std::string_view bytes) {
    std::uint32_t crc = 0;
    for (const char byte : bytes) {
        crc = addByte(crc, static_cast<unsigned char>(byte));
    }
    // Then the count, least significant byte first, in as few bytes as it needs (none for 0).
    for (std::uint64_t size = bytes.size(); size != 0; size >>= 8) {
        crc = addByte(crc, static_cast<unsigned char>(size & 0xFF));
    }
    return ~crc;
}

std::string checksum(std::string_view contents) {
    return std::to_string(posixCrc(contents)) + "-" + std::to_string(contents.size());
}

std::string progressField(std::string_view progress, std::string_view name, std::string_view id,
                          std::string_view field) {
    for (const std::string_view line : linesOf(progress, true)) {
        if (!isTaskLine(line, name, id)) {
            continue;
        }
        const std::vector<std::string_view> fields = awkFields(line);
        for (std::size_t i = 2; i < fields.size(); ++i) {
            if (fields[i].size() > field.size() + 1 && keyOf(fields[i]) == field) {
                return std::string(fields[i].substr(field.size() + 1));
            }
        }
        break;
    }
    return field == "hints" ? "0" : "-";
}

std::string keptProgress(std::string_view progress, std::string_view name, std::string_view id,
                         std::string_view field, std::string_view value) {
    // hints and passed first, as every ./run has written them; then the task's other fields
    // (those of a later ./run too) as they stood, and the one set, where it is another.
    std::string hints = progressField(progress, name, id, "hints");
    std::string passed = progressField(progress, name, id, "passed");
    std::string others;
    bool set = false;
    for (const std::string_view line : linesOf(progress, true)) {
        if (!isTaskLine(line, name, id)) {
            continue;
        }
        const std::vector<std::string_view> fields = awkFields(line);
        for (std::size_t i = 2; i < fields.size(); ++i) {
            const std::string_view key = keyOf(fields[i]);
            if (key == "hints" || key == "passed") {
                continue;
            }
            if (key == field) {
                others.append(" ").append(field).append("=").append(value);
                set = true;
            } else {
                others.append(" ").append(fields[i]);
            }
        }
        break;
    }
    if (field == "hints") {
        hints = value;
    } else if (field == "passed") {
        passed = value;
    } else if (!set) {
        others.append(" ").append(field).append("=").append(value);
    }
    std::string text =
        "# What ./run --make keeps of your tasks: the hints seen, and the copy that passed.\n";
    for (const std::string_view line : linesOf(progress, true)) {
        if ((line.empty() || line.front() != '#') && !isTaskLine(line, name, id)) {
            text.append(line).append("\n");
        }
    }
    text.append(name).append(" ").append(id);
    return text.append(" hints=" + hints + " passed=" + passed + others + "\n");
}

std::string taskState(std::string_view passed, const std::optional<std::string>& copy) {
    if (passed != "-" && copy && *copy == passed) {
        return "passes";
    }
    if (passed != "-") {
        return "passed, changed";
    }
    return copy ? "started" : "not started";
}

}  // namespace lessons
