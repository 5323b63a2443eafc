// A child for the process runner's tests: one small job, named by its first argument, each a
// way a program can end or a thing it can write.
//   echo            copies standard input to standard output
//   arguments       writes each further argument in brackets, a line each
//   write N [err]   writes N bytes to standard output (or standard error)
//   lines           writes "one\ntwo\n" in text mode (CRLF line ends on Windows)
//   both            writes "out" to standard output and "err" to standard error
//   sleep MS        sleeps that long, then exits with 0
//   exit CODE       exits with that status
//   environment N   writes the value of the environment variable N, or "(none)" without one
//   folder          writes the path of the folder it runs in
//   crash           ends with a fault: SIGSEGV on POSIX, an access violation on Windows
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX  // the -posix MinGW compilers define it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

int main(int argc, char** argv) {
    const std::string job = argc > 1 ? argv[1] : "";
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
#ifdef _WIN32
        Sleep(static_cast<DWORD>(std::stoul(argv[2])));  // MinGW's win32 threads lack sleep_for
#else
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(argv[2])));
#endif
    } else if (job == "exit" && argc > 2) {
        return std::stoi(argv[2]);
    } else if (job == "environment" && argc > 2) {
        const char* const value = std::getenv(argv[2]);
        std::cout << (value != nullptr ? value : "(none)");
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
    } else {
        std::cerr << "lessons_test_child: no job '" << job << "'\n";
        return 100;
    }
    return 0;
}
