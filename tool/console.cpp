/*
 * Answers two questions about the console, with one set of definitions per platform: the
 * preprocessor keeps either the Windows pair or the POSIX pair, so a changed signature has to be
 * changed in both.
 */
#include "console.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace lessons {

#ifdef _WIN32

bool inputIsTerminal() {
    return _isatty(_fileno(stdin)) != 0;
}

// There is no table of names on this side, so the answer is the number in decimal.
std::string signalName(int signal) {
    return std::to_string(signal);
}

#else

bool inputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

std::string signalName(int signal) {
    // As `kill -l` names them; the numbers differ between systems, the names do not.
    static const struct {
        int number;
        const char* name;
    } names[] = {{SIGHUP, "HUP"},   {SIGINT, "INT"},   {SIGQUIT, "QUIT"}, {SIGILL, "ILL"},
                 {SIGTRAP, "TRAP"}, {SIGABRT, "ABRT"}, {SIGBUS, "BUS"},   {SIGFPE, "FPE"},
                 {SIGKILL, "KILL"}, {SIGUSR1, "USR1"}, {SIGSEGV, "SEGV"}, {SIGUSR2, "USR2"},
                 {SIGPIPE, "PIPE"}, {SIGALRM, "ALRM"}, {SIGTERM, "TERM"}, {SIGXCPU, "XCPU"},
                 {SIGXFSZ, "XFSZ"}, {SIGSYS, "SYS"}};
    // A signal that is not in the table, SIGCHLD say, falls through to its number.
    for (const auto& known : names) {
        if (known.number == signal) {
            return known.name;
        }
    }
    return std::to_string(signal);
}

#endif

}  // namespace lessons
