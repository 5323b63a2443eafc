#include "checksum.h"

#include <cstdint>

namespace lessons {
namespace {

// One byte into the CRC, most significant bit first, with the polynomial of POSIX cksum
// (that of Ethernet, without its bit reversal).
std::uint32_t crcWith(std::uint32_t crc, unsigned char byte) {
    crc ^= static_cast<std::uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 0x80000000U) != 0 ? (crc << 1) ^ 0x04C11DB7U : crc << 1;
    }
    return crc;
}

}  // namespace

std::string cksum(std::string_view bytes) {
    std::uint32_t crc = 0;
    for (const char c : bytes) {
        crc = crcWith(crc, static_cast<unsigned char>(c));
    }
    // Then the length, least significant byte first, in as few bytes as it takes.
    for (std::size_t length = bytes.size(); length > 0; length >>= 8) {
        crc = crcWith(crc, static_cast<unsigned char>(length & 0xFFU));
    }
    return std::to_string(~crc) + "-" + std::to_string(bytes.size());
}

}  // namespace lessons
