// What differs between POSIX and Windows for ./run --try at the learner's console: whether the
// learner is at a terminal, and the names of the signals that stop a program. A program run with
// the terminal is process.h's runAttended.
#pragma once

#include <string>

#include "tool/process.h"

namespace lessons {

// True when standard input is a terminal (the learner types), not a file or a pipe.
bool inputIsTerminal();

// The name a shell gives the signal (SEGV for 11 on Linux, say); the number where none is known.
std::string signalName(int signal);

}  // namespace lessons
