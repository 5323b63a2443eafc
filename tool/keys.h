// Keys from the terminal, one at a time, for ./run --make --watch: Enter, q, and Ctrl-C, which
// ends it with a line end of its own. The system-specific part of the watcher: termios and poll
// on POSIX, the console API on Windows.
#pragma once

#include <chrono>

namespace lessons {

enum class Key { none, enter, quit, other };

// True when standard output is a terminal (a console on Windows); for standard input, see
// console.h.
bool outputIsTerminal();

// While it lives, the terminal hands over each key as it is pressed, without echoing it; the
// settings are put back when it goes. Where standard input
// is no terminal, it changes nothing, and wait() only waits.
class KeyReader {
public:
    KeyReader();
    ~KeyReader();
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // The next key pressed within the time; none where none was.
    Key wait(std::chrono::milliseconds time);

private:
    bool changed_ = false;
};

// From now on, Ctrl-C ends the tool with status 0 after a line end on standard error (so that
// the shell's prompt starts a line of its own), putting the terminal back as it was; whatever a
// check was running ends first (see guardInterruption in process.h). The other signals that end
// the tool (a closed terminal, say) put the terminal back too.
void endQuietlyOnInterrupt();

}  // namespace lessons
