// What differs between POSIX and Windows for ./run --try: whether the learner is at a terminal,
// and running a program that has the terminal to itself until it ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lessons {

// True when standard input is a terminal (the learner types), not a file or a pipe.
bool inputIsTerminal();

// Runs the program with our standard input, output and error, waits for it, and gives the status
// that a shell would: its exit status, or 128 plus the signal that stopped it. Flush what we
// wrote before: the program writes to the same places.
int runAttended(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// The name a shell gives the signal (SEGV for 11 on Linux, say); the number where none is known.
std::string signalName(int signal);

}  // namespace lessons
