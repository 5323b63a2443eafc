#include "process.h"

#include "paths.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <unordered_set>

#ifdef __linux__
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

extern char** environ;  // POSIX declares it nowhere; the child's environment starts from it
#endif

namespace lessons {
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t megabyte = std::uint64_t{1} << 20;

// How long the runner waits, once the program has ended, for whatever still holds its output
// open (a child of it) to let go. Past it the tree ends, and the run tells of a child left
// running: a check would otherwise wait for the child until the time limit, and tell a loop.
constexpr std::chrono::milliseconds grace{500};

// How often the runner looks at a running program: whether it has ended, and what it uses.
constexpr std::chrono::milliseconds tick{10};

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

// Output as it streams in, kept up to the cap. A std::string grown by doubling copies what it
// holds at each step and may take twice that, and a program that floods its output would make
// the tool as large; so where the cap is modest (a learner's program's) the room is reserved at
// once, which the system backs with memory only as it is written, and the text never moves. Past
// 128 MB (CMake's output, whose cap is a gigabyte) it grows as it goes. What is kept stays within
// the cap, and the tool within it and one read's buffer.
class Kept {
public:
    explicit Kept(std::size_t cap) {
        if (cap <= reservedAtOnce) {
            text_.reserve(cap);
        }
    }

    void append(const char* data, std::size_t size) { text_.append(data, size); }

    // The text, given a room of its own size where it took far less than was reserved.
    std::string take() {
        if (text_.capacity() > 2 * text_.size() + 4096) {
            text_.shrink_to_fit();
        }
        return std::move(text_);
    }

private:
    static constexpr std::size_t reservedAtOnce = std::size_t{128} << 20;
    std::string text_;
};

// True where the program was built with AddressSanitizer, whose runtime's entry point is named
// in the file (linked in by clang, taken from libasan by GCC). Such a program reserves terabytes
// of address space at its start, so a limit on the address space would stop it there.
bool builtWithAddressSanitizer(const fs::path& program) {
    std::ifstream file(program, std::ios::binary);
    const std::string_view mark = "__asan_init";
    std::string text;
    std::vector<char> buffer(std::size_t{1} << 16);
    while (file) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        text.append(buffer.data(), static_cast<std::size_t>(file.gcount()));
        if (text.find(mark) != std::string::npos) {
            return true;
        }
        // The end of this piece stays, for a name that the next one finishes.
        text.erase(0, text.size() - std::min(text.size(), mark.size() - 1));
    }
    return false;
}

using Changes = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The command's changes to the environment, with the memory limit handed to AddressSanitizer
// where the program has it: hard_rss_limit_mb, which GCC 12's and clang 16's runtimes both
// honour (a thread of theirs reads the resident memory, and past the limit ends the program
// with a report and status 1). Added last to ASAN_OPTIONS, so that it counts over an earlier
// setting of the same option.
Changes environmentChanges(const Command& command, bool sanitized) {
    Changes changes = command.environment;
    if (!sanitized || command.limits.memory == 0) {
        return changes;
    }
    std::optional<std::string> options;
    if (const char* ours = std::getenv("ASAN_OPTIONS")) {
        options = ours;
    }
    for (const auto& [name, value] : changes) {
        if (name == "ASAN_OPTIONS") {
            options = value;
        }
    }
    const std::string limit = "hard_rss_limit_mb=" + std::to_string(std::max<std::uint64_t>(
                                                         1, command.limits.memory / megabyte));
    changes.emplace_back("ASAN_OPTIONS",
                         options && !options->empty() ? *options + ":" + limit : limit);
    return changes;
}

// AddressSanitizer's own words when the program passed the limit that environmentChanges set.
bool sanitizerMemoryLimit(const std::string& errors) {
    return errors.find("AddressSanitizer: hard rss limit exhausted") != std::string::npos;
}

std::string inMegabytes(std::uint64_t bytes) {
    return std::to_string(bytes / megabyte) + " MB";
}

#ifdef _WIN32
constexpr bool onWindows = true;
#else
constexpr bool onWindows = false;
#endif

bool mayBeRun(const fs::path& path) {
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored)) {
        return false;
    }
#ifdef _WIN32
    return true;
#else
    return access(path.c_str(), X_OK) == 0;
#endif
}

}  // namespace

Limits learnersLimits() {
    Limits limits;
    // A learner's program needs a few megabytes; one that keeps adding to a vector at the end
    // of its input reaches this within a second, long before the computer feels it.
    limits.memory = 512 * megabyte;
    limits.fileSize = 64 * megabyte;
    // A program that runs another (system("clear"), say) starts a shell and the program; the
    // sanitizers start llvm-symbolizer for a report.
    limits.processes = 32;
    limits.coreFiles = false;
    return limits;
}

Command learnersProgram(const fs::path& program) {
    Command command;
    command.program = program;
    command.timeout = std::chrono::seconds(5);
    command.outputCap = std::size_t{10} << 20;
    command.limits = learnersLimits();
    return command;
}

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
        if (onWindows) {
            words << "crashed (exception 0x" << std::hex << std::uppercase << outcome.code << ")";
        } else {
            words << "crashed (signal " << outcome.code << ")";
        }
        break;
    case Ending::timedOut: words << "was still running at the time limit, so it was stopped"; break;
    case Ending::tooMuchOutput: words << "wrote more than the limit, so it was stopped"; break;
    case Ending::tooMuchMemory:
        words << "used more memory than the limit, so it was stopped";
        break;
    case Ending::fileTooLarge:
        words << "wrote a file up to the limit, so the system stopped it";
        break;
    case Ending::tooManyProcesses:
        words << "ran more processes than the limit, so it was stopped";
        break;
    case Ending::childLeftRunning:
        words << "exited with status " << outcome.code
              << ", but left a process running, which was stopped";
        break;
    }
    return words.str();
}

std::string limitReached(const Outcome& outcome, const Limits& limits) {
    switch (outcome.ending) {
    case Ending::tooMuchMemory:
        return "used more than " + inMegabytes(limits.memory) + " of memory";
    case Ending::fileTooLarge:
        return "tried to make a file larger than " + inMegabytes(limits.fileSize);
    case Ending::tooManyProcesses:
        return "had more than " + std::to_string(limits.processes) + " processes running at once";
    case Ending::childLeftRunning: return "left a process it started still running after it ended";
    default: return "";
    }
}

fs::path findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without a PATH, execvp looks in the system's own folders.
    return findOnPath(name, path != nullptr ? path : (onWindows ? "" : "/bin:/usr/bin"));
}

fs::path findOnPath(const std::string& name, const std::string& searchPath) {
    if (name.empty()) {
        return {};
    }
#ifdef _WIN32
    const std::vector<std::string> endings = {"", ".exe", ".cmd", ".bat", ".com"};
    const bool isPath = name.find_first_of("/\\") != std::string::npos;
#else
    const std::vector<std::string> endings = {""};
    const bool isPath = name.find('/') != std::string::npos;
#endif
    std::vector<fs::path> folders;
    if (isPath) {
        folders.emplace_back();
    } else {
        std::istringstream list(searchPath);
        for (std::string folder; std::getline(list, folder, pathSeparator);) {
            if (!folder.empty()) {
                folders.emplace_back(folder);
            }
        }
    }
    for (const fs::path& folder : folders) {
        for (const std::string& ending : endings) {
            fs::path candidate = folder / (name + ending);
            if (mayBeRun(candidate)) {
                return candidate;
            }
        }
    }
    return {};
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

// The guard. The console's handler runs in a thread of its own and can be handed nothing, so
// what it needs is global: the jobs of the runs going on, in a small fixed table of atomics,
// and what the tool puts back before it ends.
constexpr std::size_t registrySize = 8;
std::atomic<HANDLE> liveJobs[registrySize];
std::atomic<void (*)()> restoreOnInterruption{nullptr};
std::atomic<bool> quietInterruption{false};

BOOL WINAPI onConsoleEvent(DWORD event) {
    for (std::atomic<HANDLE>& job : liveJobs) {
        if (const HANDLE live = job.load()) {
            TerminateJobObject(live, 1);
        }
    }
    if (void (*restore)() = restoreOnInterruption.load()) {
        restore();
    }
    if (event == CTRL_C_EVENT && quietInterruption.load()) {
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), "\n", 1, &written, nullptr);
        ExitProcess(0);
    }
    return FALSE;  // the system's own handler, next, ends the tool as the event would
}

void installGuard() {
    static std::atomic<bool> installed{false};
    if (!installed.exchange(true)) {
        SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    }
}

// A job in the table while it lives, so that an interruption ends it.
class Registration {
public:
    Registration(Registration&&) = delete;
    Registration& operator=(Registration&&) = delete;
    explicit Registration(HANDLE job) {
        for (std::atomic<HANDLE>& slot : liveJobs) {
            HANDLE free = nullptr;
            if (slot.compare_exchange_strong(free, job)) {
                slot_ = &slot;
                return;
            }
        }
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() {
        if (slot_ != nullptr) {
            slot_->store(nullptr);
        }
    }

private:
    std::atomic<HANDLE>* slot_ = nullptr;
};

// Everything the program starts belongs to its job, so that ending the job ends them all; the
// job ends when its last handle closes, ours, however the tool ends. A crash ends the process at
// once instead of calling up a debugger or an error dialog. The limits are the job's own:
// committed memory (not for a program with AddressSanitizer, which reserves a great deal) and
// active processes. Windows has no limit on the size of a file. Its news of a limit reached
// comes through a completion port.
struct Job {
    Handle job;
    Handle port;
};

Job makeJob(const Limits& limits, bool sanitized) {
    Job made;
    made.job = Handle(CreateJobObjectW(nullptr, nullptr));
    if (made.job.get() == nullptr) {
        fail("cannot make a job object");
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION information{};
    DWORD flags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (limits.processes > 0) {
        flags |= JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
        information.BasicLimitInformation.ActiveProcessLimit = static_cast<DWORD>(limits.processes);
    }
    if (limits.memory > 0 && !sanitized) {
        flags |= JOB_OBJECT_LIMIT_JOB_MEMORY;
        information.JobMemoryLimit = static_cast<SIZE_T>(limits.memory);
    }
    information.BasicLimitInformation.LimitFlags = flags;
    SetInformationJobObject(made.job.get(), JobObjectExtendedLimitInformation, &information,
                            sizeof information);
    made.port = Handle(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
    if (made.port.get() != nullptr) {
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{};
        association.CompletionKey = made.job.get();
        association.CompletionPort = made.port.get();
        SetInformationJobObject(made.job.get(), JobObjectAssociateCompletionPortInformation,
                                &association, sizeof association);
    }
    return made;
}

// The limit that the job's news tells of, if any: read from the port without waiting.
std::optional<Ending> limitReported(const Job& job) {
    if (job.port.get() == nullptr) {
        return std::nullopt;
    }
    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED detail = nullptr;
    while (GetQueuedCompletionStatus(job.port.get(), &message, &key, &detail, 0)) {
        if (message == JOB_OBJECT_MSG_JOB_MEMORY_LIMIT ||
            message == JOB_OBJECT_MSG_PROCESS_MEMORY_LIMIT) {
            return Ending::tooMuchMemory;
        }
        if (message == JOB_OBJECT_MSG_ACTIVE_PROCESS_LIMIT) {
            return Ending::tooManyProcesses;
        }
    }
    return std::nullopt;
}

JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting(const Job& job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION information{};
    QueryInformationJobObject(job.job.get(), JobObjectBasicAccountingInformation, &information,
                              sizeof information, nullptr);
    return information;
}

// The processor time of every process of the job, in 100-nanosecond units as Windows counts;
// none where none was counted (Wine's jobs count none, and its GetProcessTimes misses most).
std::optional<std::chrono::milliseconds> processorTimeOf(const Job& job) {
    const JOBOBJECT_BASIC_ACCOUNTING_INFORMATION used = accounting(job);
    const long long units = used.TotalUserTime.QuadPart + used.TotalKernelTime.QuadPart;
    if (units == 0) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(units / 10'000);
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
// and the main thread waits on the process and on `overflow`, which a reader sets past the cap.
// Both readers count into one total, and keep what is within the cap. Win32 threads rather than
// std::thread, which MinGW-w64's win32 thread model (Debian's default) does not have before
// GCC 13.
struct Reader {
    HANDLE pipe;
    Kept* into;
    std::atomic<std::size_t>* total;
    std::size_t cap;
    HANDLE overflow;
};

DWORD WINAPI readAll(LPVOID data) {
    const Reader& reader = *static_cast<const Reader*>(data);
    char buffer[65536];
    DWORD count = 0;
    while (ReadFile(reader.pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        const std::size_t before = reader.total->fetch_add(count);
        if (before < reader.cap) {
            reader.into->append(buffer, std::min<std::size_t>(count, reader.cap - before));
        }
        if (before + count > reader.cap) {
            SetEvent(reader.overflow);
            break;
        }
    }
    return 0;
}

// The environment block for CreateProcessW: ours with the changes, each entry "NAME=value"
// ended by a NUL, and one more NUL at the end. Windows' names ignore case.
std::wstring environmentBlock(const Changes& changes) {
    const auto sameName = [](const std::wstring& entry, const std::wstring& name) {
        return entry.size() > name.size() && entry[name.size()] == L'=' &&
               CompareStringOrdinal(entry.c_str(), static_cast<int>(name.size()), name.c_str(),
                                    static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
    };
    std::vector<std::wstring> entries;
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = own; *entry != L'\0'; entry += wcslen(entry) + 1) {
            entries.emplace_back(entry);
        }
        FreeEnvironmentStringsW(own);
    }
    for (const auto& [name, value] : changes) {
        const std::wstring wideName = wide(name);
        entries.erase(
            std::remove_if(entries.begin(), entries.end(),
                           [&](const std::wstring& entry) { return sameName(entry, wideName); }),
            entries.end());
        if (value) {
            entries.push_back(wideName + L"=" + wide(*value));
        }
    }
    std::wstring block;
    for (const std::wstring& entry : entries) {
        block += entry;
        block += L'\0';
    }
    block += L'\0';
    return block;
}

Handle startReader(Reader& reader) {
    return Handle(CreateThread(nullptr, 0, readAll, &reader, 0, nullptr));
}

bool sanitizedProgram(const Command& command) {
    if (command.limits.memory == 0) {
        return false;
    }
    fs::path found = findOnPath(utf8(command.program));
    return !found.empty() && builtWithAddressSanitizer(found);
}

// The one way a program starts: suspended until it is in its job, so that nothing it starts
// escapes, with the standard handles given in `startup` (or, without STARTF_USESTDHANDLES,
// ours and our console).
Handle startInJob(const Command& command, const Job& job, STARTUPINFOW& startup, bool sanitized) {
    std::wstring line = wide(windowsCommandLine(utf8(command.program), command.arguments));
    std::wstring environment;
    DWORD flags = CREATE_SUSPENDED;
    const Changes changes = environmentChanges(command, sanitized);
    if (!changes.empty()) {
        environment = environmentBlock(changes);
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
    AssignProcessToJobObject(job.job.get(), process.get());
    ResumeThread(thread.get());
    return process;
}

// An exception's code is an NTSTATUS of the error kind: 0xC0000005 for an access violation,
// 0xC00000FD for a stack overflow. A program's own exit status is hardly ever one of these.
void settle(Outcome& outcome, HANDLE process) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    outcome.code = code;
    if ((code & 0xF0000000U) == 0xC0000000U) {
        outcome.ending = Ending::crashed;
    }
}

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// Waits for the process to end, the time to run out, the event to be set (the output's cap),
// or the job to tell of a limit; gives the runner's ending, or none where it ended by itself.
std::optional<Ending> waitFor(HANDLE process, HANDLE overflow, const Job& job,
                              std::chrono::steady_clock::time_point deadline,
                              std::chrono::seconds processor) {
    const HANDLE waited[] = {process, overflow};
    const DWORD count = overflow != nullptr ? 2 : 1;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return Ending::timedOut;
        }
        const DWORD woke = WaitForMultipleObjects(
            count, waited, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 50)));
        if (woke == WAIT_OBJECT_0) {
            // Ended, maybe for want of memory or of another process: the job tells.
            return limitReported(job);
        }
        if (woke == WAIT_OBJECT_0 + 1) {
            return Ending::tooMuchOutput;
        }
        if (const std::optional<Ending> limit = limitReported(job)) {
            return limit;
        }
        if (processor.count() > 0) {
            if (const auto used = processorTimeOf(job); used && *used >= processor) {
                return Ending::timedOut;
            }
        }
    }
}

// A run with the learner's console: our standard handles, in a job.
Outcome attend(const Command& command, bool leaveInterruptToIt) {
    installGuard();
    const bool sanitized = sanitizedProgram(command);
    const Job job = makeJob(command.limits, sanitized);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const auto started = std::chrono::steady_clock::now();
    const Registration registration(job.job.get());
    Handle process = startInJob(command, job, startup, sanitized);
    // Ctrl-C reaches every program on the console: where the program is to decide what it does
    // with it, we wait to hand on its status rather than end before it.
    if (leaveInterruptToIt) {
        SetConsoleCtrlHandler(nullptr, TRUE);
    }
    Outcome outcome;
    const std::optional<Ending> stopped =
        waitFor(process.get(), nullptr, job, started + command.timeout, command.limits.processor);
    if (leaveInterruptToIt) {
        SetConsoleCtrlHandler(nullptr, FALSE);
    }
    outcome.time = since(started);
    const bool left =
        !stopped && command.limits.processes > 0 && accounting(job).ActiveProcesses > 0;
    TerminateJobObject(job.job.get(), 1);
    WaitForSingleObject(process.get(), INFINITE);
    outcome.processorTime = processorTimeOf(job);
    if (stopped) {
        outcome.ending = *stopped;
        return outcome;
    }
    settle(outcome, process.get());
    if (outcome.ending == Ending::exited && left) {
        outcome.ending = Ending::childLeftRunning;
    }
    return outcome;
}

}  // namespace

Outcome run(const Command& command) {
    installGuard();
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Pipe output = makePipe(inheritable);
    Pipe errors = makePipe(inheritable);
    Handle input = inputFor(command, inheritable);
    const bool sanitized = sanitizedProgram(command);
    const Job job = makeJob(command.limits, sanitized);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.write.get();
    startup.hStdError = errors.write.get();
    const auto started = std::chrono::steady_clock::now();
    const Registration registration(job.job.get());
    Handle process = startInJob(command, job, startup, sanitized);
    // Our copies of the child's ends: without closing them, the pipes would never report the end.
    output.write.reset();
    errors.write.reset();
    input.reset();

    Outcome outcome;
    Kept kept[] = {Kept(command.outputCap), Kept(command.outputCap)};
    Handle overflow(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<std::size_t> total{0};
    Reader outputReader{output.read.get(), &kept[0], &total, command.outputCap, overflow.get()};
    Reader errorsReader{errors.read.get(), &kept[1], &total, command.outputCap, overflow.get()};
    Handle readers[] = {startReader(outputReader), startReader(errorsReader)};
    if (readers[0].get() == nullptr || readers[1].get() == nullptr) {
        // A reader that did start must see its pipe end before its Reader goes out of scope.
        TerminateJobObject(job.job.get(), 1);
        for (const Handle& reader : readers) {
            if (reader.get() != nullptr) {
                WaitForSingleObject(reader.get(), INFINITE);
            }
        }
        fail("cannot start a thread to read " + utf8(command.program));
    }

    const std::optional<Ending> stopped = waitFor(
        process.get(), overflow.get(), job, started + command.timeout, command.limits.processor);
    outcome.time = since(started);
    bool left = false;
    if (!stopped) {
        // It has ended: what it started and left behind is still in the job, and may hold the
        // pipes open, so that the readers would never finish.
        left = command.limits.processes > 0 && accounting(job).ActiveProcesses > 0;
        const HANDLE both[] = {readers[0].get(), readers[1].get()};
        left = WaitForMultipleObjects(2, both, TRUE, static_cast<DWORD>(grace.count())) ==
                   WAIT_TIMEOUT ||
               left;
    }
    TerminateJobObject(job.job.get(), 1);
    for (const Handle& reader : readers) {
        WaitForSingleObject(reader.get(), INFINITE);
    }
    WaitForSingleObject(process.get(), INFINITE);
    outcome.processorTime = processorTimeOf(job);
    outcome.output = kept[0].take();
    outcome.errors = kept[1].take();
    if (stopped) {
        outcome.ending = *stopped;
        return outcome;
    }
    settle(outcome, process.get());
    if (outcome.ending == Ending::exited && sanitized && sanitizerMemoryLimit(outcome.errors)) {
        outcome.ending = Ending::tooMuchMemory;
    } else if (outcome.ending == Ending::exited && left) {
        outcome.ending = Ending::childLeftRunning;
    }
    return outcome;
}

Outcome runAttended(const Command& command) {
    return attend(command, false);
}

int runAttended(const fs::path& program, const std::vector<std::string>& arguments) {
    Command command = learnersProgram(program);
    command.arguments = arguments;
    command.timeout = std::chrono::hours(24);
    const Outcome outcome = runAttended(command);
    switch (outcome.ending) {
    case Ending::exited:
    case Ending::crashed:
    case Ending::childLeftRunning: return static_cast<int>(outcome.code);
    default: return 1;  // TerminateJobObject's status for what it ends
    }
}

int handOver(const fs::path& program, const std::vector<std::string>& arguments) {
    Command command;
    command.program = program;
    command.arguments = arguments;
    command.timeout = std::chrono::hours(24 * 365);
    return static_cast<int>(attend(command, true).code);
}

void guardInterruption(void (*restore)(), bool quietInterrupt) {
    installGuard();
    restoreOnInterruption.store(restore);
    quietInterruption.store(quietInterrupt);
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

// The pointers to each word that exec takes, ended by a null pointer.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Our environment with the changes, as "NAME=value" entries.
std::vector<std::string> environmentWith(const Changes& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    for (const auto& [name, value] : changes) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&name = name](const std::string& entry) {
                                         return entry.size() > name.size() &&
                                                entry[name.size()] == '=' &&
                                                entry.compare(0, name.size(), name) == 0;
                                     }),
                      entries.end());
        if (value) {
            entries.push_back(name + "=" + *value);
        }
    }
    return entries;
}

// The guard. A signal handler can be handed nothing, so what it needs is global: the runs going
// on, as kill() takes them (a process group, negative, or a process alone), in a small fixed
// table of lock-free atomics, which a handler may read; what the tool puts back before it ends;
// and this process's own number, since a child between fork and exec has the handler too.
constexpr std::size_t registrySize = 8;
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<void (*)()>::is_always_lock_free,
              "a signal handler may read only lock-free atomics");
std::array<std::atomic<pid_t>, registrySize> liveRuns{};
std::atomic<void (*)()> restoreOnInterruption{nullptr};
std::atomic<bool> quietInterruption{false};
std::atomic<pid_t> guardian{0};
constexpr std::array<int, 4> guardedSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<std::atomic<bool>, guardedSignals.size()> handled{};
// On Linux the tool is its children's subreaper: whatever a program leaves behind, whether it
// has left its process group or session (setsid, a double fork) or not, comes to the tool when
// its parent ends, and is found among the tool's children. On macOS and the BSDs there is no
// such thing: an orphan goes to init, and what ends with a run is its process group, so that a
// process that has left the group, and its output pipes, escape.
std::atomic<bool> adopting{false};

#ifdef __linux__

// One process as /proc/N/stat tells it.
struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    char state = '?';
    std::uint64_t residentPages = 0;
    bool symbolizer = false;  // see symbolizerAlone
};

// A decimal number at `at`, which moves past it.
std::uint64_t number(const char*& at, const char* end) {
    std::uint64_t value = 0;
    while (at < end && *at >= '0' && *at <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(*at - '0');
        ++at;
    }
    return value;
}

// Reads /proc/<name>/stat: after the program's name in parentheses (which may hold anything, a
// ')' too, hence the last one), the state, the parent, and as the 24th field the resident
// pages. Only calls that a signal handler may make: it runs in one.
bool readEntry(int proc, const char* name, ProcessEntry& entry) {
    std::array<char, 64> path{};
    std::size_t length = 0;
    for (; name[length] != '\0' && length < 40; ++length) {
        path.at(length) = name[length];
    }
    std::memcpy(&path.at(length), "/stat", 6);
    const int file = openat(proc, path.data(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    std::array<char, 1024> text{};
    const ssize_t size = read(file, text.data(), text.size());
    close(file);
    if (size <= 0) {
        return false;
    }
    const char* end = text.data() + size;
    const char* at = end;
    while (at > text.data() && *(at - 1) != ')') {
        --at;
    }
    if (at == text.data() || end - at < 4) {
        return false;
    }
    const char* open =
        static_cast<const char*>(std::memchr(text.data(), '(', static_cast<std::size_t>(size)));
    if (open != nullptr) {
        const std::string_view program(open + 1, static_cast<std::size_t>(at - 1 - (open + 1)));
        // Its name cut at 15 characters: llvm-symbolizer-16 too is "llvm-symbolizer".
        entry.symbolizer = program.substr(0, 15) == "llvm-symbolizer" || program == "addr2line" ||
                           program == "atos";
    }
    const char* field = name;
    entry.pid = static_cast<pid_t>(number(field, name + length));
    entry.state = at[1];
    at += 3;  // ") S "
    entry.parent = static_cast<pid_t>(number(at, end));
    // From the 4th field (the parent) on to the 24th: twenty more.
    for (int skipped = 0; skipped < 20 && at < end; ++at) {
        if (*at == ' ') {
            ++skipped;
        }
    }
    entry.residentPages = number(at, end);
    return true;
}

// Calls `each` for every process that /proc lists, with getdents64 rather than readdir, which
// may allocate: this runs in a signal handler too.
template <typename Each>
void eachProcess(Each&& each) {
    const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) {
        return;
    }
    alignas(8) std::array<char, 8192> buffer{};
    for (long got = 0; (got = syscall(SYS_getdents64, proc, buffer.data(), buffer.size())) > 0;) {
        // Each entry: its inode (8 bytes), offset (8), length (2), type (1), then its name.
        for (long at = 0; at < got;) {
            unsigned short length = 0;
            std::memcpy(&length, buffer.data() + at + 16, sizeof length);
            const char* name = buffer.data() + at + 19;
            at += length;
            ProcessEntry entry;
            if (name[0] >= '1' && name[0] <= '9' && readEntry(proc, name, entry)) {
                each(entry);
            }
        }
    }
    close(proc);
}

bool gone(const ProcessEntry& entry) {
    return entry.state == 'Z' || entry.state == 'X' || entry.state == 'x';
}

void add(struct rusage& to, const struct rusage& more) {
    to.ru_utime.tv_sec += more.ru_utime.tv_sec;
    to.ru_utime.tv_usec += more.ru_utime.tv_usec;
    to.ru_stime.tv_sec += more.ru_stime.tv_sec;
    to.ru_stime.tv_usec += more.ru_stime.tv_usec;
}

// Ends every child of this process and reaps it, pass after pass until none is left: a killed
// process's own children come to us only once it has gone, and are ended in the next pass.
// Bounded, in case processes come faster than they go. Only calls that a signal handler may
// make; adds the processor time of those reaped to `used`, where given.
void endChildren(struct rusage* used) {
    const pid_t self = getpid();
    for (int pass = 0; pass < 2000; ++pass) {
        int found = 0;
        eachProcess([&](const ProcessEntry& entry) {
            if (entry.parent != self) {
                return;
            }
            ++found;
            if (!gone(entry)) {
                kill(entry.pid, SIGKILL);
                return;
            }
            struct rusage usage {};
            int status = 0;
            if (wait4(entry.pid, &status, WNOHANG, &usage) == entry.pid && used != nullptr) {
                add(*used, usage);
            }
        });
        if (found == 0) {
            return;
        }
        const struct timespec pause = {0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
}

// True where a child of ours other than `except` is still running.
bool childRunning(pid_t except) {
    const pid_t self = getpid();
    bool running = false;
    eachProcess([&](const ProcessEntry& entry) {
        running = running || (entry.parent == self && entry.pid != except && !gone(entry) &&
                              !entry.symbolizer);
    });
    return running;
}

// The sanitizers' runtime starts a symbolizer to name the lines of a report and does not wait
// for it: it ends by itself soon after the program, whose end closes its input, and holds the
// program's standard error until then. It is not the learner's. True while such a one is all that
// is left of the run, however long a busy machine keeps it from ending.
bool symbolizerAlone(pid_t program) {
    if (!adopting.load()) {
        return false;
    }
    const pid_t self = getpid();
    bool symbolizer = false;
    bool other = false;
    eachProcess([&](const ProcessEntry& entry) {
        if (entry.parent == self && entry.pid != program && !gone(entry)) {
            (entry.symbolizer ? symbolizer : other) = true;
        }
    });
    return symbolizer && !other;
}

// What the run's tree holds now: on Linux the tool's descendants, runs being one at a time.
struct Tree {
    std::size_t processes = 0;
    std::uint64_t residentPages = 0;
};

Tree treeOfOurs() {
    std::vector<ProcessEntry> all;
    eachProcess([&all](const ProcessEntry& entry) { all.push_back(entry); });
    std::unordered_set<pid_t> ours = {getpid()};
    std::vector<bool> counted(all.size(), false);
    Tree tree;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!counted[i] && ours.count(all[i].parent) > 0) {
                counted[i] = true;
                grew = true;
                ours.insert(all[i].pid);
                if (!gone(all[i])) {
                    ++tree.processes;
                    tree.residentPages += all[i].residentPages;
                }
            }
        }
    }
    return tree;
}

// The resident pages of one process, from /proc/<pid>/statm: cheaper than the whole tree.
std::uint64_t residentPagesOf(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/statm";
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return 0;
    }
    std::array<char, 256> text{};
    const ssize_t size = read(file, text.data(), text.size());
    close(file);
    if (size <= 0) {
        return 0;
    }
    const char* at = text.data();
    const char* end = text.data() + size;
    number(at, end);  // the size of its address space, before
    ++at;
    return number(at, end);
}

// How long the process has been running or waiting for its turn, from /proc/<pid>/schedstat:
// nanoseconds on a processor, then nanoseconds waiting for one. A zombie still tells it.
std::optional<std::chrono::milliseconds> busyTimeOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    if (!(file >> running >> waiting)) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::nanoseconds(running + waiting));
}

#else

// Elsewhere no process is adopted, and a symbolizer still holding the output is not told from
// a child of the learner's.
bool symbolizerAlone(pid_t) {
    return false;
}

#endif  // __linux__

// Ends every run going on and what each left behind: in the handler of the signals that end
// the tool. Only calls that a signal handler may make.
void endEveryRun() {
    for (std::atomic<pid_t>& run : liveRuns) {
        if (const pid_t target = run.load(); target != 0) {
            kill(target, SIGKILL);
            // A group is taken from before the fork: its leader may not have made it yet.
            if (target < 0) {
                kill(-target, SIGKILL);
            }
        }
    }
#ifdef __linux__
    if (adopting.load()) {
        endChildren(nullptr);
    }
#endif
}

extern "C" void onInterruption(int signal) {
    if (getpid() == guardian.load()) {
        endEveryRun();
        if (void (*restore)() = restoreOnInterruption.load()) {
            restore();
        }
        if (signal == SIGINT && quietInterruption.load()) {
            const ssize_t ignored = write(STDERR_FILENO, "\n", 1);
            (void)ignored;
            _exit(0);
        }
    }
    // Then as the signal would have ended it: by its default action, now that nothing catches it.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void installGuard() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) {
        return;
    }
    guardian.store(getpid());
    struct sigaction action {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    for (const int signal : guardedSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < guardedSignals.size(); ++i) {
        struct sigaction before {};
        sigaction(guardedSignals[i], nullptr, &before);
        // One ignored from the start stays so: the shell that started the tool wants it so
        // (a background job of a shell without job control ignores SIGINT, say).
        if (before.sa_handler != SIG_IGN) {
            sigaction(guardedSignals[i], &action, nullptr);
            handled[i].store(true);
        }
    }
#ifdef __linux__
    adopting.store(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
#endif
}

// A run in the table while it lives, so that an interruption ends it. Taken with the guarded
// signals blocked, from before the fork, so that none comes between the start and the entry.
class Registration {
public:
    Registration() = default;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    Registration(Registration&&) = delete;
    Registration& operator=(Registration&&) = delete;
    ~Registration() { release(); }

    void take(pid_t target) {
        for (std::atomic<pid_t>& slot : liveRuns) {
            pid_t free = 0;
            if (slot.compare_exchange_strong(free, target)) {
                slot_ = &slot;
                return;
            }
        }
    }
    void release() {
        if (slot_ != nullptr) {
            slot_->store(0);
            slot_ = nullptr;
        }
    }

private:
    std::atomic<pid_t>* slot_ = nullptr;
};

// What the child needs between fork and exec, all made before the fork: after it, the child
// may make only the calls that a signal handler may.
struct Spawn {
    std::string path;  // found on PATH already
    std::vector<std::string> words;
    std::vector<std::string> entries;  // the environment; empty: ours
    std::string input;                 // empty: ours
    std::string folder;                // empty: ours
    int output = -1;                   // -1: ours
    int errors = -1;
    bool ownSession = false;
    bool sanitized = false;
    Limits limits;
};

Spawn prepare(const Command& command, bool captured) {
    Spawn spawn;
    const std::string program = command.program.string();
    spawn.path = program.find('/') != std::string::npos ? program : findOnPath(program).string();
    if (spawn.path.empty()) {
        fail(ENOENT, "cannot start " + program);
    }
    spawn.words = {program};
    spawn.words.insert(spawn.words.end(), command.arguments.begin(), command.arguments.end());
    spawn.sanitized = command.limits.memory > 0 && builtWithAddressSanitizer(spawn.path);
    const Changes changes = environmentChanges(command, spawn.sanitized);
    if (!changes.empty()) {
        spawn.entries = environmentWith(changes);
    }
    if (captured && command.input) {
        spawn.input = command.input->string();
        // With its input from a file, the program gets a session of its own: no terminal, whose
        // keys and hang-up would reach it, and a process group that ends with the run. With
        // our input it stays in ours: a program in another group that reads from the terminal
        // would be stopped by the terminal itself.
        spawn.ownSession = true;
    }
    if (command.folder) {
        spawn.folder = command.folder->string();
    }
    spawn.limits = command.limits;
    return spawn;
}

// Lowers a limit of the child's (never above what it may have already).
void lower(int resource, std::uint64_t value) {
    struct rlimit now {};
    if (getrlimit(resource, &now) != 0) {
        return;
    }
    auto wanted = static_cast<rlim_t>(value);
    if (now.rlim_max != RLIM_INFINITY && now.rlim_max < wanted) {
        wanted = now.rlim_max;
    }
    now.rlim_cur = wanted;
    now.rlim_max = wanted;
    setrlimit(resource, &now);
}

// What failed in the child, written for the parent, which throws it.
[[noreturn]] void failedToBecome(int report) {
    const int error = errno;
    const ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// In the child, between fork and exec: only calls that a signal handler may make.
[[noreturn]] void becomeTheProgram(const Spawn& spawn, char* const* argv, char* const* envp,
                                   const sigset_t& mask, int report) {
    const auto failed = [report]() { failedToBecome(report); };
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (std::size_t i = 0; i < guardedSignals.size(); ++i) {
        if (handled[i].load()) {
            sigaction(guardedSignals[i], &plain, nullptr);
        }
    }
    if (spawn.limits.fileSize > 0) {
        // The system stops it at the limit, which the runner can then tell; ignored, a write
        // past it would only fail, unseen.
        sigaction(SIGXFSZ, &plain, nullptr);
    }
    if (spawn.ownSession) {
        setsid();
    }
    // The input is named from our folder, so it is opened before the change of folder.
    if (!spawn.input.empty()) {
        const int input = open(spawn.input.c_str(), O_RDONLY);
        if (input < 0 || dup2(input, STDIN_FILENO) < 0) {
            failed();
        }
        close(input);
    }
    if (spawn.output >= 0 &&
        (dup2(spawn.output, STDOUT_FILENO) < 0 || dup2(spawn.errors, STDERR_FILENO) < 0)) {
        failed();
    }
    if (!spawn.folder.empty() && chdir(spawn.folder.c_str()) != 0) {
        failed();
    }
    if (!spawn.limits.coreFiles) {
        lower(RLIMIT_CORE, 0);
    }
    if (spawn.limits.fileSize > 0) {
        lower(RLIMIT_FSIZE, spawn.limits.fileSize);
    }
    if (spawn.limits.processor.count() > 0) {
        // SIGXCPU at the limit, which the runner tells as the time limit; at its default, so
        // that the system stops the program there.
        // The hard limit a second later, so that SIGXCPU comes before the system's SIGKILL.
        sigaction(SIGXCPU, &plain, nullptr);
        struct rlimit cpu {};
        if (getrlimit(RLIMIT_CPU, &cpu) == 0) {
            const auto seconds = static_cast<rlim_t>(spawn.limits.processor.count());
            if (cpu.rlim_max == RLIM_INFINITY || cpu.rlim_max > seconds) {
                cpu.rlim_cur = seconds;
                cpu.rlim_max = cpu.rlim_max == RLIM_INFINITY ? seconds + 1
                                                             : std::min(cpu.rlim_max, seconds + 1);
                setrlimit(RLIMIT_CPU, &cpu);
            }
        }
    }
    if (spawn.limits.memory > 0 && !spawn.sanitized) {
        // A bound on any one request: what it holds is watched (see Watch), and the address
        // space has room besides for what is reserved and never used (the stacks, the code).
        lower(RLIMIT_AS, spawn.limits.memory * 2);
    }
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    execve(spawn.path.c_str(), argv, envp);
    failedToBecome(report);
}

// A program started, and in the table until the run has ended.
struct Started {
    pid_t pid = 0;
    bool ownGroup = false;
};

Started start(Spawn& spawn, Registration& registration) {
    std::vector<char*> argv = pointersTo(spawn.words);
    std::vector<char*> envp = pointersTo(spawn.entries);
    Pipe report = makePipe();
    sigset_t guarded;
    sigset_t before;
    sigemptyset(&guarded);
    for (const int signal : guardedSignals) {
        sigaddset(&guarded, signal);
    }
    pthread_sigmask(SIG_BLOCK, &guarded, &before);
    const pid_t child = fork();
    if (child == 0) {
        becomeTheProgram(spawn, argv.data(), spawn.entries.empty() ? environ : envp.data(), before,
                         report.write.get());
    }
    const int forkError = errno;
    if (child > 0) {
        registration.take(spawn.ownSession ? -child : child);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (child < 0) {
        fail(forkError, "cannot start " + spawn.words.front());
    }
    report.write.reset();
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report.read.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        registration.release();
        fail(error, "cannot start " + spawn.words.front());
    }
    return {child, spawn.ownSession};
}

// Watches a running program's memory and processes, where the limits ask for it: its own
// resident memory at each look, and the whole tree's, and how many processes it holds, every
// tenth, the tree being dearer to count. Linux alone tells these; elsewhere the address space's
// limit holds what one process asks for, and the number of processes is not counted (the
// system's RLIMIT_NPROC counts every process of the learner's, and root's not at all).
#ifdef __linux__
class Watch {
public:
    Watch(const Limits& limits, bool sanitized, pid_t child)
        : child_(child),
          memory_(sanitized ? 0 : limits.memory),  // the sanitizer watches its own
          processes_(limits.processes),
          pageSize_(static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE))) {}

    std::optional<Ending> look() {
        if (memory_ == 0 && processes_ == 0) {
            return std::nullopt;
        }
        if (memory_ > 0 && residentPagesOf(child_) * pageSize_ > memory_) {
            return Ending::tooMuchMemory;
        }
        if (++looks_ % 10 == 0 && adopting.load()) {
            const Tree tree = treeOfOurs();
            if (memory_ > 0 && tree.residentPages * pageSize_ > memory_) {
                return Ending::tooMuchMemory;
            }
            if (processes_ > 0 && tree.processes > processes_) {
                return Ending::tooManyProcesses;
            }
        }
        return std::nullopt;
    }

private:
    pid_t child_;
    std::uint64_t memory_;
    std::size_t processes_;
    std::uint64_t pageSize_;
    unsigned looks_ = 0;
};
#else
class Watch {
public:
    Watch(const Limits& /*limits*/, bool /*sanitized*/, pid_t /*child*/) {}

    std::optional<Ending> look() { return std::nullopt; }
};
#endif

bool childHasEnded(pid_t child) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
}

std::chrono::milliseconds milliseconds(const struct timeval& time) {
    return std::chrono::milliseconds(static_cast<long long>(time.tv_sec) * 1000 +
                                     time.tv_usec / 1000);
}

// Once its main process has ended, or has been stopped: ends what is left of the run's tree,
// reaps the program and gives its status. `leftRunning` comes back true where, the program
// having ended by itself, the limits ask to be told of a child still running, and there was one.
struct Ended {
    int status = 0;
    struct rusage usage {};
    bool leftRunning = false;
    std::optional<std::chrono::milliseconds> busyTime;
};

Ended endTree(const Started& child, const Limits& limits, bool stopped) {
    Ended ended;
#ifdef __linux__
    ended.busyTime = busyTimeOf(child.pid);
#endif
    if (stopped) {
        // Its group first, while its number is still the group's: the leader is not reaped yet.
        kill(child.ownGroup ? -child.pid : child.pid, SIGKILL);
    } else if (!adopting.load() && child.ownGroup) {
        kill(-child.pid, SIGKILL);
    }
    while (wait4(child.pid, &ended.status, 0, &ended.usage) < 0 && errno == EINTR) {
    }
#ifdef __linux__
    // Whatever it left comes to us; with no child at all, nothing of it is left anywhere.
    siginfo_t any{};
    if (adopting.load() && waitid(P_ALL, 0, &any, WEXITED | WNOHANG | WNOWAIT) == 0) {
        ended.leftRunning = !stopped && limits.processes > 0 && childRunning(child.pid);
        endChildren(&ended.usage);
    }
#else
    (void)limits;
#endif
    return ended;
}

// The ending: the runner's, where it stopped the program, else the program's own.
void settle(Outcome& outcome, const Ended& ended, const Limits& limits,
            std::optional<Ending> stopped) {
    outcome.processorTime = milliseconds(ended.usage.ru_utime) + milliseconds(ended.usage.ru_stime);
    outcome.busyTime = ended.busyTime;
    if (stopped) {
        outcome.ending = *stopped;
        return;
    }
    if (WIFSIGNALED(ended.status)) {
        const int signal = WTERMSIG(ended.status);
        outcome.ending = signal == SIGXFSZ && limits.fileSize > 0            ? Ending::fileTooLarge
                         : signal == SIGXCPU && limits.processor.count() > 0 ? Ending::timedOut
                                                                             : Ending::crashed;
        outcome.code = static_cast<std::uint32_t>(signal);
    } else {
        outcome.code = static_cast<std::uint32_t>(WEXITSTATUS(ended.status));
        if (ended.leftRunning) {
            outcome.ending = Ending::childLeftRunning;
        }
    }
}

int millisecondsUntil(std::chrono::steady_clock::time_point when) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

// The program's standard output and error as they come, read from the two pipes until both
// end, and kept up to the cap, which counts both.
class Capture {
public:
    Capture(const Pipe& output, const Pipe& errors, std::size_t cap)
        : watched_{{{output.read.get(), POLLIN, 0}, {errors.read.get(), POLLIN, 0}}},
          kept_{Kept(cap), Kept(cap)},
          cap_(cap) {}

    bool ended() const { return open_ == 0; }

    // Waits until `until` for more, and reads it; false once past the cap.
    bool readUntil(std::chrono::steady_clock::time_point until) {
        return awaited(millisecondsUntil(until)) == 0 || readReady();
    }

    // Reads, without waiting, what the pipes hold now, and their end where nothing holds them
    // open: a run whose end a busy machine kept the tool from reading in time is not one whose
    // output is held. False once past the cap.
    bool drain() {
        while (!ended()) {
            if (awaited(0) == 0) {
                return true;
            }
            if (!readReady()) {
                return false;
            }
        }
        return true;
    }

    void handTo(Outcome& outcome) {
        outcome.output = kept_[0].take();
        outcome.errors = kept_[1].take();
    }

private:
    // How many pipes are ready after waiting up to `milliseconds`; none where a signal came.
    int awaited(int milliseconds) {
        const int ready = poll(watched_.data(), watched_.size(), milliseconds);
        if (ready < 0 && errno != EINTR) {
            fail(errno, "cannot wait for a program's output");
        }
        return std::max(ready, 0);
    }

    bool readReady() {
        for (std::size_t i = 0; i < watched_.size(); ++i) {
            if (watched_.at(i).fd < 0 || watched_.at(i).revents == 0) {
                continue;
            }
            const ssize_t count = read(watched_.at(i).fd, buffer_.data(), buffer_.size());
            if (count <= 0) {
                watched_.at(i).fd = -1;  // poll skips a negative descriptor
                --open_;
                continue;
            }
            const auto size = static_cast<std::size_t>(count);
            if (total_ < cap_) {
                kept_.at(i).append(buffer_.data(), std::min(size, cap_ - total_));
            }
            total_ += size;
            if (total_ > cap_) {
                return false;
            }
        }
        return true;
    }

    std::array<pollfd, 2> watched_;
    std::array<Kept, 2> kept_;
    std::array<char, 65536> buffer_{};
    std::size_t cap_;
    std::size_t total_ = 0;
    int open_ = 2;
};

}  // namespace

Outcome run(const Command& command) {
    installGuard();
    Spawn spawn = prepare(command, true);
    Pipe output = makePipe();
    Pipe errors = makePipe();
    spawn.output = output.write.get();
    spawn.errors = errors.write.get();
    Registration registration;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const Started child = start(spawn, registration);
    output.write.reset();
    errors.write.reset();

    const auto deadline = started + command.timeout;
    Watch watch(command.limits, spawn.sanitized, child.pid);
    Capture capture(output, errors, command.outputCap);
    std::optional<Ending> stopped;
    std::optional<Clock::time_point> ended;
    while (!stopped) {
        const auto now = Clock::now();
        if (!ended && childHasEnded(child.pid)) {
            ended = now;
        }
        if (ended) {
            // Its output ends with it, unless something it started holds the pipes open.
            if (!capture.ended() && now >= *ended + grace &&
                !(now < deadline && symbolizerAlone(child.pid))) {
                if (!capture.drain()) {
                    stopped = Ending::tooMuchOutput;
                }
                break;
            }
            if (capture.ended()) {
                break;
            }
        } else if (now >= deadline) {
            stopped = Ending::timedOut;
        } else {
            stopped = watch.look();
        }
        // With both pipes closed, only its ending is awaited, which comes at once.
        const Clock::time_point until =
            ended ? std::max(*ended + grace, std::min(deadline, now + tick))
                  : std::min(deadline, now + (capture.ended() ? tick / 10 : tick));
        if (!stopped && !capture.readUntil(until)) {
            stopped = Ending::tooMuchOutput;
        }
    }

    Outcome outcome;
    outcome.time = std::chrono::duration_cast<std::chrono::milliseconds>(
        ended.value_or(Clock::now()) - started);
    const bool outputHeld = ended && !capture.ended();
    const Ended end = endTree(child, command.limits, stopped.has_value());
    registration.release();
    capture.handTo(outcome);
    settle(outcome, end, command.limits, stopped);
    if (outcome.ending == Ending::exited && spawn.sanitized &&
        sanitizerMemoryLimit(outcome.errors)) {
        outcome.ending = Ending::tooMuchMemory;
    } else if (outcome.ending == Ending::exited && outputHeld) {
        outcome.ending = Ending::childLeftRunning;
    }
    return outcome;
}

Outcome runAttended(const Command& command) {
    installGuard();
    Spawn spawn = prepare(command, false);
    Registration registration;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const Started child = start(spawn, registration);
    const auto deadline = started + command.timeout;
    Watch watch(command.limits, spawn.sanitized, child.pid);
    std::optional<Ending> stopped;
    while (!childHasEnded(child.pid)) {
        if (Clock::now() >= deadline) {
            stopped = Ending::timedOut;
            break;
        }
        if ((stopped = watch.look())) {
            break;
        }
        const struct timespec pause = {0,
                                       static_cast<long>(std::chrono::nanoseconds(tick).count())};
        nanosleep(&pause, nullptr);
    }
    Outcome outcome;
    outcome.time = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    const Ended end = endTree(child, command.limits, stopped.has_value());
    registration.release();
    settle(outcome, end, command.limits, stopped);
    return outcome;
}

int runAttended(const fs::path& program, const std::vector<std::string>& arguments) {
    Command command = learnersProgram(program);
    command.arguments = arguments;
    command.timeout = std::chrono::hours(24);
    const Outcome outcome = runAttended(command);
    switch (outcome.ending) {
    case Ending::exited:
    case Ending::childLeftRunning: return static_cast<int>(outcome.code);
    case Ending::crashed:
    case Ending::fileTooLarge: return 128 + static_cast<int>(outcome.code);
    default: return 128 + SIGKILL;  // what the runner stops it with
    }
}

int handOver(const fs::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = pointersTo(words);
    const fs::path found = findOnPath(words.front());
    if (found.empty()) {
        fail(ENOENT, "cannot start " + words.front());
    }
#ifdef __linux__
    // The program is the terminal's own job now; it adopts nothing of ours.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
#endif
    execv(found.c_str(), argv.data());
    fail(errno, "cannot start " + words.front());
}

void guardInterruption(void (*restore)(), bool quietInterrupt) {
    installGuard();
    restoreOnInterruption.store(restore);
    quietInterruption.store(quietInterrupt);
}

#endif

}  // namespace lessons
