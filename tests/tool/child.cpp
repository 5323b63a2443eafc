// A child for the process runner's tests: one small job, named by its first argument, each a
// way a program can end, a thing it can write, or a fault that the runner must bound.
//   echo            copies standard input to standard output
//   arguments       writes each further argument in brackets, a line each
//   write N [err]   writes N bytes to standard output (or standard error)
//   lines           writes "one\ntwo\n" in text mode (CRLF line ends on Windows)
//   both            writes "out" to standard output and "err" to standard error
//   sleep MS [MARKS] sleeps that long, then exits with 0
//   exit CODE       exits with that status
//   environment N.. writes each named variable as NAME=value, or NAME unset, a line each
//   folder          writes the path of the folder it runs in
//   crash           ends with a fault: SIGSEGV on POSIX, an access violation on Windows
// The jobs that start other processes take a folder last (MARKS), where each process of the
// tree writes a file named by its process number as it starts, so that a test can tell which
// are still running; on Linux the folder, in each one's arguments, finds them in /proc too.
//   spin MS MARKS             keeps the processor busy that long: a loop
//   ignore MS MARKS           sleeps that long, deaf to SIGINT, SIGTERM and SIGHUP
//   leave MS hold|free MARKS  starts a copy of itself that sleeps that long, holding its output
//                             open or not, and exits at once
//   escape MS STAY MARKS      starts, through one that exits at once, a copy of itself in a
//                             session of its own that sleeps that long with its output closed
//                             (a daemon); then stays STAY milliseconds itself
//   symbolizer MS MARKS       starts, as a sanitizer's runtime starts llvm-symbolizer, a copy
//                             of itself by that name (Linux) that holds the output that long
//                             after this one has exited
//   processes N MS MARKS      starts N copies of itself that sleep that long, and waits for them
//   allocate MB MARKS         takes a megabyte each millisecond, and writes to it, up to MB
//   file PATH N               writes N bytes to the file, then "written"; "failed" where a write
//                             fails
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX  // the -posix MinGW compilers define it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

std::string self;  // this program's own path, for a copy of itself

void pause(unsigned long milliseconds) {
#ifdef _WIN32
    Sleep(static_cast<DWORD>(milliseconds));  // MinGW's win32 threads lack sleep_for
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
#endif
}

unsigned long processNumber() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// This process is one of the tree: its number, as a file in the folder.
void mark(const std::string& marks) {
    std::ofstream(std::filesystem::path(marks) / std::to_string(processNumber()));
}

// Waits, a few seconds at most, until `count` processes of the tree have marked themselves: a
// copy started is not yet running when its start returns, above all under Wine.
void awaitMarks(const std::string& marks, std::size_t count) {
    for (int turn = 0; turn < 1000; ++turn) {
        std::error_code ignored;
        const auto entries = std::filesystem::directory_iterator(marks, ignored);
        if (static_cast<std::size_t>(std::distance(begin(entries), end(entries))) >= count) {
            return;
        }
        pause(10);
    }
}

void spin(unsigned long milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    volatile unsigned long turns = 0;
    while (std::chrono::steady_clock::now() < until) {
        turns = turns + 1;
    }
}

#ifdef _WIN32

// Starts a copy of this program with the arguments, with our handles or none of them; its
// handle is closed at once, and the copy runs on by itself.
bool startCopy(const std::vector<std::string>& arguments, bool inherit) {
    std::string line = "\"" + self + "\"";
    for (const std::string& argument : arguments) {
        line += " \"" + argument + "\"";
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, inherit ? TRUE : FALSE,
                        inherit ? 0 : DETACHED_PROCESS, nullptr, nullptr, &startup, &started)) {
        return false;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

#else

// Standard input, output and error to /dev/null: the pipes that the runner reads let go.
void letGoOfOutput() {
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    close(nothing);
}

#endif

}  // namespace

int main(int argc, char** argv) {
    self = std::filesystem::absolute(argv[0]).string();
    const std::string job = argc > 1 ? argv[1] : "";
    const std::vector<std::string> words(argv + std::min(argc, 2), argv + argc);
    const std::string marks = words.empty() ? "" : words.back();
    if (job == "echo") {
        std::cout << std::cin.rdbuf();
    } else if (job == "arguments") {
        for (int i = 2; i < argc; ++i) {
            std::cout << '[' << argv[i] << "]\n";
        }
    } else if (job == "write" && argc > 2) {
        // In pieces, so that a count larger than memory is a program that writes for ever.
        std::ostream& out = argc > 3 ? std::cerr : std::cout;
        const std::string piece(8192, 'x');
        for (unsigned long long left = std::stoull(argv[2]); left > 0;) {
            const auto size = static_cast<std::size_t>(std::min<unsigned long long>(left, 8192));
            out.write(piece.data(), static_cast<std::streamsize>(size));
            left -= size;
        }
        out.flush();
    } else if (job == "lines") {
        std::cout << "one\ntwo\n";
    } else if (job == "both") {
        std::cout << "out" << std::flush;
        std::cerr << "err" << std::flush;
    } else if (job == "sleep" && argc > 2) {
        if (argc > 3) {
            mark(marks);  // a copy started by another job, which marks as it starts
        }
        pause(std::stoul(argv[2]));
    } else if (job == "exit" && argc > 2) {
        return std::stoi(argv[2]);
    } else if (job == "environment") {
        for (int i = 2; i < argc; ++i) {
            const char* value = std::getenv(argv[i]);
            std::cout << argv[i] << (value ? std::string("=") + value : std::string(" unset"))
                      << '\n';
        }
    } else if (job == "folder") {
        std::cout << std::filesystem::current_path().string();
    } else if (job == "crash") {
#ifdef _WIN32
        RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#else
        // The default action, even where a sanitizer has put a handler of its own in its place.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
#endif
    } else if (job == "spin" && argc > 3) {
        mark(marks);
        spin(std::stoul(argv[2]));
    } else if (job == "ignore" && argc > 3) {
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGTERM, SIG_IGN);
#ifdef SIGHUP
        std::signal(SIGHUP, SIG_IGN);
#endif
        mark(marks);
        pause(std::stoul(argv[2]));
    } else if (job == "leave" && argc > 4) {
        mark(marks);
        const bool hold = std::string(argv[3]) == "hold";
        std::cout << "started" << std::endl;
#ifdef _WIN32
        if (!startCopy({"sleep", argv[2], marks}, hold)) {
            return 101;
        }
#else
        if (fork() == 0) {
            mark(marks);
            if (!hold) {
                letGoOfOutput();
            }
            pause(std::stoul(argv[2]));
            _exit(0);
        }
#endif
        awaitMarks(marks, 2);
#ifdef __linux__
    } else if (job == "symbolizer" && argc > 3) {
        mark(marks);
        if (fork() == 0) {
            prctl(PR_SET_NAME, "llvm-symbolizer");
            mark(marks);
            pause(std::stoul(argv[2]));
            _exit(0);
        }
        awaitMarks(marks, 2);
        std::cout << "reported" << std::endl;
#endif
    } else if (job == "escape" && argc > 4) {
        mark(marks);
#ifdef _WIN32
        // No sessions on Windows: a grandchild whose parent has gone is the nearest.
        if (!startCopy({"leave", argv[2], "free", marks}, false)) {
            return 101;
        }
        awaitMarks(marks, 3);
#else
        const pid_t middle = fork();
        if (middle == 0) {
            setsid();
            if (fork() == 0) {
                mark(marks);
                letGoOfOutput();
                pause(std::stoul(argv[2]));
            }
            _exit(0);
        }
        waitpid(middle, nullptr, 0);
        awaitMarks(marks, 2);
#endif
        pause(std::stoul(argv[3]));
    } else if (job == "processes" && argc > 4) {
        mark(marks);
        const int count = std::stoi(argv[2]);
#ifdef _WIN32
        for (int i = 0; i < count; ++i) {
            if (!startCopy({"sleep", argv[3], marks}, true)) {
                std::cout << "refused" << std::endl;
                break;
            }
        }
        pause(std::stoul(argv[3]));
#else
        for (int i = 0; i < count; ++i) {
            if (fork() == 0) {
                mark(marks);
                pause(std::stoul(argv[3]));
                _exit(0);
            }
        }
        while (wait(nullptr) > 0) {
        }
#endif
    } else if (job == "allocate" && argc > 3) {
        mark(marks);
        std::vector<char*> taken;
        for (unsigned long megabytes = std::stoul(argv[2]); megabytes > 0; --megabytes) {
            char* block = new char[1 << 20];
            std::memset(block, 1, 1 << 20);
            taken.push_back(block);
            pause(1);
        }
        std::cout << "allocated " << taken.size() << " MB" << std::endl;
        for (char* block : taken) {
            delete[] block;
        }
    } else if (job == "file" && argc > 3) {
        std::ofstream out(argv[2], std::ios::binary);
        const std::string piece(65536, 'x');
        for (unsigned long long left = std::stoull(argv[3]); left > 0 && out;) {
            const auto size = static_cast<std::size_t>(std::min<unsigned long long>(left, 65536));
            out.write(piece.data(), static_cast<std::streamsize>(size));
            left -= size;
        }
        out.flush();
        std::cout << (out ? "written" : "failed") << std::endl;
        return out ? 0 : 3;
    } else {
        std::cerr << "lessons_test_child: no job '" << job << "'\n";
        return 100;
    }
    return 0;
}
