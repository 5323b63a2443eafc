// The checksum that POSIX cksum prints, as ./run --make keeps it in mine/progress.txt for the
// copy of a task that passed: so that a copy changed since counts as begun again, not passed.
#pragma once

#include <string>
#include <string_view>

namespace lessons {

// "<CRC>-<length in bytes>", as `cksum <file | awk '{ print $1 "-" $2 }'` writes it.
std::string cksum(std::string_view bytes);

}  // namespace lessons
