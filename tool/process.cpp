#include "process.h"

#include "paths.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX  // the -posix MinGW compilers define it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;  // POSIX declares it nowhere; posix_spawnp needs it
#endif

namespace lessons {
namespace {

// How CommandLineToArgvW splits a word back out: within quotes, backslashes are plain unless a
// run of them stands before a quote, where each pair is one backslash and an odd one out makes
// the quote a character of the word. So a run is doubled before a quote and at the very end
// (before the closing quote), and left alone elsewhere, which keeps C:\dir\ paths readable.
std::string quotedForWindows(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
        return word;
    }
    std::string quoted = "\"";
    for (auto at = word.begin();; ++at) {
        std::size_t backslashes = 0;
        while (at != word.end() && *at == '\\') {
            ++at;
            ++backslashes;
        }
        if (at == word.end()) {
            quoted.append(backslashes * 2, '\\');
            break;
        }
        if (*at == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        quoted += *at;
    }
    return quoted + "\"";
}

}  // namespace

std::string windowsCommandLine(const std::string& program,
                               const std::vector<std::string>& arguments) {
    // The program's name is read by other rules: up to the next quote, backslashes and all. A
    // Windows file name cannot hold a quote, so quotes around it are all it ever needs.
    std::string line = program.find_first_of(" \t") == std::string::npos && !program.empty()
                           ? program
                           : "\"" + program + "\"";
    for (const std::string& argument : arguments) {
        line += ' ' + quotedForWindows(argument);
    }
    return line;
}

std::string describe(const Outcome& outcome) {
    std::ostringstream words;
    switch (outcome.ending) {
    case Ending::exited: words << "exited with status " << outcome.code; break;
    case Ending::crashed:
#ifdef _WIN32
        words << "crashed (exception 0x" << std::hex << std::uppercase << outcome.code << ")";
#else
        words << "crashed (signal " << outcome.code << ")";
#endif
        break;
    case Ending::timedOut: words << "was still running at the time limit, so it was stopped"; break;
    case Ending::tooMuchOutput: words << "wrote more than the limit, so it was stopped"; break;
    }
    return words.str();
}

#ifdef _WIN32

namespace {

// A Win32 handle that closes itself: no path out of run() leaks one, an exception included.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Handle() { reset(); }

    HANDLE get() const { return handle_; }
    HANDLE* out() { return &handle_; }
    void reset() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

std::wstring wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size);
    return result;
}

// A pipe whose write end the child inherits and whose read end stays ours alone.
struct Pipe {
    Handle read;
    Handle write;
};

Pipe makePipe(SECURITY_ATTRIBUTES& inheritable) {
    Pipe pipe;
    if (!CreatePipe(pipe.read.out(), pipe.write.out(), &inheritable, 0) ||
        !SetHandleInformation(pipe.read.get(), HANDLE_FLAG_INHERIT, 0)) {
        fail("cannot make a pipe");
    }
    return pipe;
}

// Standard input for the child: the file, or an inheritable copy of our own (or the NUL device
// where we have none).
Handle inputFor(const Command& command, SECURITY_ATTRIBUTES& inheritable) {
    if (command.input) {
        Handle file(CreateFileW(command.input->wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) {
            fail("cannot open " + utf8(*command.input));
        }
        return file;
    }
    const HANDLE own = GetStdHandle(STD_INPUT_HANDLE);
    Handle copy;
    if (own == nullptr || own == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), copy.out(), 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
        return Handle(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, &inheritable,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    return copy;
}

// Anonymous pipes cannot be waited on with a timeout, so each is read by a thread of its own,
// and the main thread waits on the process and on `overflow`, which a reader sets at the cap.
// Win32 threads rather than std::thread, which MinGW-w64's win32 thread model (Debian's
// default) does not have before GCC 13.
struct Reader {
    HANDLE pipe;
    std::string* into;
    std::atomic<std::size_t>* total;
    std::size_t cap;
    HANDLE overflow;
};

DWORD WINAPI readAll(LPVOID data) {
    const Reader& reader = *static_cast<const Reader*>(data);
    char buffer[65536];
    DWORD count = 0;
    while (ReadFile(reader.pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        reader.into->append(buffer, count);
        if ((*reader.total += count) > reader.cap) {
            SetEvent(reader.overflow);
            break;
        }
    }
    return 0;
}

Handle startReader(Reader& reader) {
    return Handle(CreateThread(nullptr, 0, readAll, &reader, 0, nullptr));
}

// Our environment with `changes` set over it, as the block that CreateProcessW takes: each
// "NAME=value" ended by a NUL, and one NUL more after the last. Windows' names ignore case.
std::wstring environmentBlock(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::wstring> names;
    for (const auto& change : changes) {
        names.push_back(wide(change.first) + L"=");
    }
    std::wstring block;
    wchar_t* const own = GetEnvironmentStringsW();
    for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0';
         entry += wcslen(entry) + 1) {
        const bool changed = std::any_of(names.begin(), names.end(), [entry](const auto& name) {
            return _wcsnicmp(entry, name.c_str(), name.size()) == 0;
        });
        if (!changed) {
            block.append(entry).push_back(L'\0');
        }
    }
    if (own != nullptr) {
        FreeEnvironmentStringsW(own);
    }
    for (const auto& [name, value] : changes) {
        block.append(wide(name + "=" + value)).push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

}  // namespace

Outcome run(const Command& command) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Pipe output = makePipe(inheritable);
    Pipe errors = makePipe(inheritable);
    Handle input = inputFor(command, inheritable);

    // Everything the program starts belongs to the job, so that stopping it stops them all, and
    // a crash ends the process at once instead of calling up a debugger or an error dialog.
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (job.get() == nullptr) {
        fail("cannot make a job object");
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.write.get();
    startup.hStdError = errors.write.get();

    std::wstring line = wide(windowsCommandLine(utf8(command.program), command.arguments));
    std::wstring environment;
    DWORD flags = CREATE_SUSPENDED;  // until it is in the job, so that nothing it starts escapes
    if (!command.environment.empty()) {
        environment = environmentBlock(command.environment);
        flags |= CREATE_UNICODE_ENVIRONMENT;
    }
    const std::wstring folder = command.folder ? command.folder->wstring() : std::wstring();
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags,
                        environment.empty() ? nullptr : environment.data(),
                        command.folder ? folder.c_str() : nullptr, &startup, &started)) {
        fail("cannot start " + utf8(command.program));
    }
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    AssignProcessToJobObject(job.get(), process.get());
    ResumeThread(thread.get());
    // Our copies of the child's ends: without closing them, the pipes would never report the end.
    output.write.reset();
    errors.write.reset();
    input.reset();

    Outcome outcome;
    Handle overflow(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<std::size_t> total{0};
    Reader outputReader{output.read.get(), &outcome.output, &total, command.outputCap,
                        overflow.get()};
    Reader errorsReader{errors.read.get(), &outcome.errors, &total, command.outputCap,
                        overflow.get()};
    Handle readers[] = {startReader(outputReader), startReader(errorsReader)};
    if (readers[0].get() == nullptr || readers[1].get() == nullptr) {
        // A reader that did start must see its pipe end before its Reader goes out of scope.
        TerminateJobObject(job.get(), 1);
        for (const Handle& reader : readers) {
            if (reader.get() != nullptr) {
                WaitForSingleObject(reader.get(), INFINITE);
            }
        }
        fail("cannot start a thread to read " + utf8(command.program));
    }

    const HANDLE waited[] = {process.get(), overflow.get()};
    const DWORD woke =
        WaitForMultipleObjects(2, waited, FALSE, static_cast<DWORD>(command.timeout.count()));
    if (woke == WAIT_OBJECT_0 + 1) {
        outcome.ending = Ending::tooMuchOutput;
    } else if (woke != WAIT_OBJECT_0) {
        outcome.ending = Ending::timedOut;
    }
    // Whatever is left of the job goes too: what it started in the background might otherwise
    // hold the pipes open, and the readers would never finish.
    TerminateJobObject(job.get(), 1);
    for (const Handle& reader : readers) {
        WaitForSingleObject(reader.get(), INFINITE);
    }
    WaitForSingleObject(process.get(), INFINITE);

    if (outcome.ending == Ending::exited) {
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
        outcome.code = code;
        // An exception's code is an NTSTATUS of the error kind: 0xC0000005 for an access
        // violation, 0xC00000FD for a stack overflow. A program's own exit status is
        // hardly ever one of these.
        if ((code & 0xF0000000U) == 0xC0000000U) {
            outcome.ending = Ending::crashed;
        }
    }
    return outcome;
}

int handOver(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::wstring line = wide(windowsCommandLine(utf8(program), arguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // Without STARTF_USESTDHANDLES the program gets our console and standard handles.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &started)) {
        fail("cannot start " + utf8(program));
    }
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    // Ctrl-C goes to every program on the console: the program decides what it does with it,
    // and we wait to hand on its status rather than end before it.
    SetConsoleCtrlHandler(nullptr, TRUE);
    WaitForSingleObject(process.get(), INFINITE);
    SetConsoleCtrlHandler(nullptr, FALSE);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

#else  // POSIX

namespace {

// A file descriptor that closes itself, so that no path out of run() leaks one.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor() { reset(); }

    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

// Both ends close on exec: the child gets the write end only as its 1 or 2, through dup2.
Pipe makePipe() {
    int ends[2];
    if (pipe(ends) != 0) {
        fail(errno, "cannot make a pipe");
    }
    Pipe made{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    return made;
}

// posix_spawn's two attribute objects, destroyed however run() ends.
struct SpawnSettings {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// Our environment with `changes` set over it, as "NAME=value" entries.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const bool changed =
            std::any_of(changes.begin(), changes.end(), [text](const auto& change) {
                return text.size() > change.first.size() && text[change.first.size()] == '=' &&
                       text.compare(0, change.first.size(), change.first) == 0;
            });
        if (!changed) {
            entries.emplace_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The pointers to each word that exec and posix_spawn take, ended by a null pointer.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The exit status or signal from waitpid's report.
void settle(Outcome& outcome, int status) {
    if (WIFSIGNALED(status)) {
        outcome.ending = Ending::crashed;
        outcome.code = static_cast<std::uint32_t>(WTERMSIG(status));
    } else {
        outcome.code = static_cast<std::uint32_t>(WEXITSTATUS(status));
    }
}

}  // namespace

Outcome run(const Command& command) {
    Pipe output = makePipe();
    Pipe errors = makePipe();
    SpawnSettings settings;
    posix_spawn_file_actions_adddup2(&settings.actions, output.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&settings.actions, errors.write.get(), STDERR_FILENO);
    // With its input from a file, the program gets a process group of its own, so that stopping
    // it stops whatever it started too. With our input, it stays in ours: a program in another
    // group that reads from the terminal would be stopped by the terminal itself.
    if (command.input) {
        posix_spawn_file_actions_addopen(&settings.actions, STDIN_FILENO, command.input->c_str(),
                                         O_RDONLY, 0);
        posix_spawnattr_setpgroup(&settings.attributes, 0);
        posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETPGROUP);
    }

    // Last of the file actions, so that the input file is named from our folder, not its own.
    // (posix_spawn_file_actions_addchdir_np: glibc 2.29, musl 1.1.24, macOS 10.15, FreeBSD 13.1.)
    if (command.folder) {
        posix_spawn_file_actions_addchdir_np(&settings.actions, command.folder->c_str());
    }

    const std::string program = command.program.string();
    std::vector<std::string> words{program};
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    const std::vector<char*> argv = pointersTo(words);
    std::vector<std::string> entries;
    std::vector<char*> envp;
    if (!command.environment.empty()) {
        entries = environmentWith(command.environment);
        envp = pointersTo(entries);
    }

    pid_t child = 0;
    if (const int error =
            posix_spawnp(&child, program.c_str(), &settings.actions, &settings.attributes,
                         argv.data(), envp.empty() ? environ : envp.data())) {
        fail(error, "cannot start " + program);
    }
    output.write.reset();
    errors.write.reset();

    const auto deadline = std::chrono::steady_clock::now() + command.timeout;
    const auto left = [&deadline] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
    };
    Outcome outcome;
    pollfd watched[] = {{output.read.get(), POLLIN, 0}, {errors.read.get(), POLLIN, 0}};
    std::string* into[] = {&outcome.output, &outcome.errors};
    std::size_t total = 0;
    int open = 2;
    while (open > 0 && outcome.ending == Ending::exited) {
        if (left().count() <= 0) {
            outcome.ending = Ending::timedOut;
            break;
        }
        if (poll(watched, 2, static_cast<int>(left().count())) < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "cannot wait for " + program);
        }
        for (int i = 0; i < 2; ++i) {
            if (watched[i].fd < 0 || watched[i].revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t count = read(watched[i].fd, buffer, sizeof buffer);
            if (count <= 0) {
                watched[i].fd = -1;  // poll skips a negative descriptor
                --open;
                continue;
            }
            into[i]->append(buffer, static_cast<std::size_t>(count));
            total += static_cast<std::size_t>(count);
            if (total > command.outputCap) {
                outcome.ending = Ending::tooMuchOutput;
            }
        }
    }

    // Its output has ended, but it may still run: it is waited for until the deadline.
    int status = 0;
    while (outcome.ending == Ending::exited) {
        const pid_t waited = waitpid(child, &status, WNOHANG);
        if (waited == child) {
            settle(outcome, status);
            return outcome;
        }
        if (left().count() <= 0) {
            outcome.ending = Ending::timedOut;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(command.input ? -child : child, SIGKILL);
    waitpid(child, &status, 0);
    return outcome;
}

int handOver(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = pointersTo(words);
    execvp(argv[0], argv.data());
    fail(errno, "cannot start " + program.string());
}

#endif

}  // namespace lessons
