// What ./run --make keeps of a learner's tasks in mine/progress.txt: a line a task,
// "<name> <id> hints=<n> passed=<checksum>", the hints seen and the copy as it last passed ("-"
// before it ever has), and after them any other fields (which hints were seen, what the last
// check found). It survives a new build folder, so its form, and the checksum's, stay as they
// are: a file written by an older ./run must read the same, and one saved with CRLF line ends
// too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lessons {

// The CRC that POSIX cksum prints: CRC-32 (polynomial 0x04C11DB7, most significant bit first),
// over the bytes and then over their count, complemented.
std::uint32_t posixCrc(std::string_view bytes);

// A copy's checksum as progress.txt keeps it: cksum's CRC and size, "<crc>-<size>".
std::string checksum(std::string_view contents);

// One field of a task's line (hints, passed, ...) in the file's text; "0" for hints and "-" for
// any other where the task has no line yet, or the line no such field.
std::string progressField(std::string_view progress, std::string_view name, std::string_view id,
                          std::string_view field);

// The file's text with one field of a task set: the heading first, then every other line as it
// stood (lines it does not know included), then the task's line, with hints and passed first
// and its other fields kept.
std::string keptProgress(std::string_view progress, std::string_view name, std::string_view id,
                         std::string_view field, std::string_view value);

// A task's state, the same in ./run's list and ./run --make's: "passes" (the copy is as it last
// passed), "passed, changed" (a pass is kept, whatever came after it: an edit, a failed check,
// a reset), "started" or "not started". `copy` is the copy's checksum, nothing where there is
// no copy.
std::string taskState(std::string_view passed, const std::optional<std::string>& copy);

}  // namespace lessons
