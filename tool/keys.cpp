#include "tool/keys.h"

#include "tool/process.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace lessons {
namespace {

Key keyFor(unsigned char c) {
    switch (c) {
    case '\n':
    case '\r': return Key::enter;
    case 'q':
    case 'Q': return Key::quit;
    default: return Key::other;
    }
}

#ifdef _WIN32

// The console's mode as it was, kept outside any object for the handler of Ctrl-C, which runs in
// a thread of its own and can be handed nothing.
DWORD savedMode = 0;
bool modeSaved = false;

void restoreConsole() {
    if (modeSaved) {
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), savedMode);
    }
}

bool isConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

#else

// The terminal's settings as they were, kept outside any object for the handler of the signals
// that end the tool, which can be handed nothing. tcsetattr is safe to call in a signal handler.
struct termios savedSettings {};
volatile sig_atomic_t settingsSaved = 0;

void restoreTerminal() {
    if (settingsSaved != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    }
}

#endif

}  // namespace

#ifdef _WIN32

bool outputIsTerminal() {
    return isConsole(STD_OUTPUT_HANDLE);
}

KeyReader::KeyReader() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode) == 0) {
        return;
    }
    savedMode = mode;
    modeSaved = true;
    changed_ = SetConsoleMode(input, mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) != 0;
}

KeyReader::~KeyReader() {
    if (changed_) {
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), savedMode);
        modeSaved = false;
    }
}

Key KeyReader::wait(std::chrono::milliseconds time) {
    if (!changed_) {
        std::this_thread::sleep_for(time);
        return Key::none;
    }
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const auto until = std::chrono::steady_clock::now() + time;
    // The console's queue holds more than keys pressed (keys let go, the mouse, a resize): those
    // are read and passed over until a key comes or the time is up.
    for (auto now = std::chrono::steady_clock::now(); now < until;
         now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        if (WaitForSingleObject(input, static_cast<DWORD>(left.count())) != WAIT_OBJECT_0) {
            return Key::none;
        }
        INPUT_RECORD record{};
        DWORD read = 0;
        if (ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0) {
            return Key::none;
        }
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
            record.Event.KeyEvent.uChar.UnicodeChar != 0) {
            const WCHAR c = record.Event.KeyEvent.uChar.UnicodeChar;
            return c < 128 ? keyFor(static_cast<unsigned char>(c)) : Key::other;
        }
    }
    return Key::none;
}

void endQuietlyOnInterrupt() {
    guardInterruption(restoreConsole, true);
}

#else

bool outputIsTerminal() {
    return isatty(STDOUT_FILENO) != 0;
}

KeyReader::KeyReader() {
    struct termios settings {};
    if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &settings) != 0) {
        return;
    }
    savedSettings = settings;
    settingsSaved = 1;
    // Keys one at a time and unseen; Ctrl-C still interrupts (ISIG stays).
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    changed_ = tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
}

KeyReader::~KeyReader() {
    if (changed_) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    }
    settingsSaved = 0;
}

Key KeyReader::wait(std::chrono::milliseconds time) {
    if (!changed_) {
        std::this_thread::sleep_for(time);
        return Key::none;
    }
    struct pollfd input {};
    input.fd = STDIN_FILENO;
    input.events = POLLIN;
    if (poll(&input, 1, static_cast<int>(time.count())) <= 0) {
        return Key::none;
    }
    unsigned char c = 0;
    if (read(STDIN_FILENO, &c, 1) != 1) {
        // The end of input (the terminal gone): a wait as any other, so that saves still count.
        std::this_thread::sleep_for(time);
        return Key::none;
    }
    return keyFor(c);
}

void endQuietlyOnInterrupt() {
    guardInterruption(restoreTerminal, true);
}

#endif

}  // namespace lessons
