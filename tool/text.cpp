/*
 * Reads and writes whole files, cuts text into lines, renames, compares file times, and keeps
 * scratch folders and file locks that last as long as their objects. Trouble with a file ends in
 * fail(), which throws one Failure whose reason comes from troubleWith(). Since errno and
 * GetLastError() are overwritten by later calls, the code takes the reason before it cleans up.
 * The process number goes into temporary names, so that runs side by side keep to their own files,
 * while FileLock makes them take turns. Windows and POSIX have separate branches that keep the
 * same contract.
 */
#include "tool/text.h"

#include "tool/paths.h"
#include "tool/say.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <fstream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace lessons {
namespace {

namespace fs = std::filesystem;

// The error of the last failed call of the C library, which the streams leave behind.
std::error_code lastError() {
    // A stream can fail without setting errno; EIO stands in then, so that the result is never the
    // code for success. Callers set errno to 0 before they open a stream, or an older error would
    // be reported.
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// `doing` is a bare verb phrase that completes the sentence: "read" and a missing a.txt give
// "cannot read a.txt: it is not there".
[[noreturn]] void fail(const std::string& doing, const fs::path& file, const std::error_code& why) {
    throw Failure("cannot " + doing + " " + utf8(file) + ": " + troubleWith(why));
}

// This run of the tool's process number, which no other run at the same moment has.
std::string processNumber() {
#ifdef _WIN32
    return std::to_string(GetCurrentProcessId());
#else
    return std::to_string(getpid());
#endif
}

// A name beside `file` that no other run of the tool picks at the same moment.
fs::path besideName(const fs::path& file) {
    static std::atomic<unsigned> count{0};
    fs::path fresh = file;
    // += adds to the last part of the path, where /= would start a new one: tables/a.toml in
    // process 4242 gives tables/a.toml.new-4242-0, then -1. Staying in the same folder keeps the
    // later rename within one file system.
    fresh += ".new-" + processNumber() + "-" + std::to_string(count++);
    return fresh;
}

}  // namespace

// The views point into the caller's text, which must outlive them. A final newline starts no
// further line: "a\n" is one line, "\n\n" two empty ones, and empty text none.
std::vector<std::string_view> linesOf(std::string_view text, bool crlf) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Only a '\r' that stands before a '\n' is dropped. With crlf set, "a\r\nb\r" gives "a"
        // and "b\r", as the last line has no newline.
        if (crlf && end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Each line keeps its newline, so the pieces put together give the text back byte for byte: "a\nb"
// gives "a\n" and "b". These too are views into the caller's text.
std::vector<std::string_view> linesWithEnds(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, size));
        text.remove_prefix(size);
    }
    return lines;
}

std::string troubleWith(const std::error_code& error) {
    // Maps a system's own code, such as one from GetLastError(), to the portable condition where
    // there is one, so that the same tests serve both platforms.
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::no_space_on_device) {
        return "the disk is full; make room on it, then try again";
    }
    if (condition == std::errc::read_only_file_system) {
        return "the disk is read-only; work in a copy of the project on a disk you can write to";
    }
    if (condition == std::errc::permission_denied ||
        condition == std::errc::operation_not_permitted) {
        return "you may not change it; check who owns the folder, or work in a copy of the "
               "project of your own";
    }
    if (condition == std::errc::is_a_directory) {
        return "it is a folder where a file should be; move the folder away";
    }
    if (condition == std::errc::no_such_file_or_directory) {
        return "it is not there";
    }
    if (condition == std::errc::filename_too_long) {
        return "the name is too long for this system; use a shorter one";
    }
#ifdef EDQUOT
    // std::errc has no name for this error, so the raw number is compared, and only in the
    // category where it means EDQUOT.
    if (error.category() == std::generic_category() && error.value() == EDQUOT) {
        return "your share of the disk is used up; make room on it, then try again";
    }
#endif
    return error.message();
}

std::string readText(const fs::path& file) {
    std::optional<std::string> text = readTextIfThere(file);
    if (!text) {
        fail("read", file, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    // *text is not a plain local name, so without the move the whole string would be copied.
    return std::move(*text);
}

std::optional<std::string> readTextIfThere(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        return std::nullopt;
    }
    // Asked before opening, because some systems open a folder as a stream and fail only at the
    // first read, with a less clear error.
    if (fs::is_directory(status)) {
        fail("read", file, std::make_error_code(std::errc::is_a_directory));
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail("read", file, lastError());
    }
    std::string text = readAll(in);
    if (in.bad()) {
        fail("read", file, lastError());
    }
    return text;
}

std::string readAll(std::istream& in) {
    std::string text;
    std::array<char, 1 << 16> block{};
    // The last, short block makes read() fail yet still counts. 70000 bytes come as 65536, then
    // 4464 with the stream failed, then 0, which ends the loop.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

// The text goes to a new file beside the old, which is then renamed over it, so a failed write
// leaves the old content whole.
void writeTextSafely(const fs::path& file, std::string_view text) {
    std::error_code error;
    // A bare name such as a.txt has an empty parent, which create_directories would not accept.
    if (!file.parent_path().empty()) {
        fs::create_directories(file.parent_path(), error);
        if (error) {
            fail("write", file, error);
        }
    }
    const fs::path fresh = besideName(file);
    {
        errno = 0;
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            // Closing flushes what is still buffered, so a full disk may show only here; the test
            // of `out` must come after it.
            out.close();
        }
        if (!out) {
            const std::error_code why = lastError();
            fs::remove(fresh, error);
            fail("write", file, why);
        }
    }
    if (fs::is_directory(file, error)) {
        fs::remove(fresh, error);
        fail("write", file, std::make_error_code(std::errc::is_a_directory));
    }
    fs::rename(fresh, file, error);
    if (error) {
        // A second error code, since remove() would overwrite the reason that the message needs.
        std::error_code ignored;
        fs::remove(fresh, ignored);
        fail("write", file, error);
    }
}

// True once the file has its new name, false where `to` is taken; any other trouble throws.
bool renameWithoutReplacing(const fs::path& file, const fs::path& to) {
#ifdef _WIN32
    // Without MOVEFILE_REPLACE_EXISTING, Windows refuses a name that is taken.
    if (MoveFileExW(file.c_str(), to.c_str(), 0) != 0) {
        return true;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
        return false;
    }
    fail("rename", file, std::error_code(static_cast<int>(code), std::system_category()));
#else
    // A second name made with link() is refused where it is taken, then the first goes.
    if (link(file.c_str(), to.c_str()) == 0) {
        if (unlink(file.c_str()) != 0) {
            fail("rename", file, lastError());
        }
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // Kept before exists() and rename() can change errno.
    const std::error_code linkError = lastError();
    // A file system without hard links: asked, then renamed (a race only with ourselves).
    std::error_code error;
    if (linkError == std::errc::operation_not_permitted ||
        linkError == std::errc::function_not_supported) {
        if (fs::exists(to, error)) {
            return false;
        }
        fs::rename(file, to, error);
        if (!error) {
            return true;
        }
        fail("rename", file, error);
    }
    fail("rename", file, linkError);
#endif
}

bool newerThan(const fs::path& file, const fs::path& than) {
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    if (error) {
        return false;
    }
    const auto other = fs::last_write_time(than, error);
    // An equal time is not newer. A missing `than` gives the lowest time there is, which would
    // make any file newer, hence the test of the error.
    return !error && time > other;
}

// build/x in process 4242 becomes build/x-4242. What an earlier run with the same number left
// there is removed first, so the folder starts empty.
ScratchFolder::ScratchFolder(fs::path path) : path_(std::move(path += "-" + processNumber())) {
    std::error_code error;
    fs::remove_all(path_, error);
    fs::create_directories(path_, error);
    if (error) {
        fail("make the folder", path_, error);
    }
}

ScratchFolder::~ScratchFolder() {
    // A destructor must not throw, so a folder that cannot be removed is left behind quietly.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

#ifdef _WIN32

FileLock::FileLock(const fs::path& file, const std::function<void()>& waiting) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // The sharing flags let other runs open the file too, so that they wait at the lock and do not
    // fail here.
    handle_ = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        handle_ = nullptr;
        fail("lock", file,
             std::error_code(static_cast<int>(GetLastError()), std::system_category()));
    }
    // The zeroed offset and the length of 1 lock the first byte; runs exclude each other because
    // they lock the same range.
    OVERLAPPED whole{};
    if (LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) ==
        0) {
        waiting();
        if (LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) == 0) {
            const std::error_code why(static_cast<int>(GetLastError()), std::system_category());
            // The destructor does not run for an object whose constructor throws, so the handle is
            // closed here.
            CloseHandle(handle_);
            handle_ = nullptr;
            fail("lock", file, why);
        }
    }
}

FileLock::~FileLock() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);  // which lets the lock go
    }
}

#else

FileLock::FileLock(const fs::path& file, const std::function<void()>& waiting) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // O_CLOEXEC keeps the descriptor out of programs started from here; one that inherited it
    // would hold the lock after this object is gone.
    descriptor_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor_ < 0) {
        fail("lock", file, lastError());
    }
    // The first try does not block, so `waiting` is called, once, only when the lock is not had at
    // once.
    if (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        waiting();
        while (flock(descriptor_, LOCK_EX) != 0) {
            // A signal can interrupt the wait without the lock being gained; then it is simply
            // asked for again.
            if (errno != EINTR) {
                const std::error_code why = lastError();
                close(descriptor_);
                descriptor_ = -1;
                fail("lock", file, why);
            }
        }
    }
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);  // which lets the lock go
    }
}

#endif

}  // namespace lessons
