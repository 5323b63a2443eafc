#include "making.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "tool/build.h"
#include "tool/check.h"
#include "tool/console.h"
#include "tool/diff.h"
#include "tool/keys.h"
#include "tool/messages.h"
#include "tool/nearest.h"
#include "tool/paths.h"
#include "tool/process.h"
#include "tool/programs.h"
#include "tool/progress.h"
#include "tool/running.h"
#include "tool/sanitizer.h"
#include "tool/say.h"
#include "tool/watch.h"

namespace lessons {
namespace {

// "  %-16s" as printf writes it: the text, then blanks up to 16 columns; a longer one whole.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) {
        out.append(width - out.size(), ' ');
    }
    return out;
}

std::string withoutFinalColon(std::string_view text) {
    if (!text.empty() && text.back() == ':') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace

std::vector<Task> readTaskList(std::istream& in) {
    std::vector<Task> tasks;
    for (std::string line; std::getline(in, line);) {
        // A run of tabs parts two fields (the list that configuring writes has no empty field:
        // "-" stands for none), and the last field gets the rest of the line.
        std::vector<std::string> parts;
        std::size_t at = line.find_first_not_of('\t');
        while (at != std::string::npos && parts.size() < 6) {
            const std::size_t end = line.find('\t', at);
            parts.push_back(line.substr(at, end == std::string::npos ? end : end - at));
            at = end == std::string::npos ? end : line.find_first_not_of('\t', end);
        }
        if (at != std::string::npos) {
            std::string rest = line.substr(at);
            rest.erase(rest.find_last_not_of('\t') + 1);
            parts.push_back(rest);
        }
        if (parts.size() == 7) {
            tasks.push_back({parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]});
        }
    }
    return tasks;
}

std::string foldAtBlanks(std::string_view text, std::size_t width) {
    std::string out;
    std::string line;
    std::size_t column = 0;
    const auto advance = [](std::size_t at, char c) -> std::size_t {
        switch (c) {
        case '\b': return at > 0 ? at - 1 : 0;
        case '\r': return 0;
        case '\t': return at + 8 - at % 8;
        default: return at + 1;
        }
    };
    for (const char c : text) {
        if (c == '\n') {
            out += line + '\n';
            line.clear();
            column = 0;
            continue;
        }
        while (true) {
            const std::size_t next = advance(column, c);
            if (next <= width) {
                column = next;
                line += c;
                break;
            }
            const std::size_t blank = line.find_last_of(" \t");
            if (blank != std::string::npos) {
                out += line.substr(0, blank + 1) + '\n';
                line.erase(0, blank + 1);
                column = 0;
                for (const char kept : line) {
                    column = advance(column, kept);
                }
                continue;  // the character again, on the line that the rest began
            }
            if (line.empty()) {
                line += c;
                column = next;
                break;
            }
            out += line + '\n';
            line.clear();
            column = 0;
        }
    }
    return out + line;
}

std::string inColumn(std::string_view label, std::string_view text) {
    std::istringstream lines(foldAtBlanks(std::string(text) + '\n', 81));
    std::string out;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        out += first ? "  " + padded(label, 16) + " " : std::string(19, ' ');
        out += line + '\n';
        first = false;
    }
    return out;
}

std::string taskListing(const std::vector<Task>& tasks, std::string_view only,
                        const std::function<std::string(const Task&)>& stateOf) {
    std::string out;
    if (!only.empty()) {
        out.append("Tasks with ").append(only).append(" (./run --make ").append(only);
        out += " ID makes one in a copy of your own and checks it):\n";
    } else {
        out +=
            "A task for each program (./run --make NAME lists its words; ./run --make NAME ID\n"
            "makes it in a copy of your own, then checks it):\n";
    }
    bool found = false;
    for (const Task& task : tasks) {
        if (!only.empty() && task.program != only) {
            continue;
        }
        found = true;
        const std::string state = stateOf(task);
        if (!only.empty()) {
            out += inColumn(task.id, task.summary + " (" + state + ")");
        } else {
            out += "  " + padded(task.program, 16) + " " + padded(task.id, 16) + " " + state + "\n";
        }
        if (task.stale != "-") {
            out += inColumn("", "unavailable: " + withoutFinalColon(task.stale));
        }
    }
    if (!found) {
        out += "  (none: tasks come with the programs of the project, which ./run lists)\n";
    }
    return out;
}

TaskOptions readTaskOptions(const std::vector<std::string>& options) {
    TaskOptions read;
    for (const std::string& option : options) {
        if (option == "--watch" || option == "--hint" || option == "--solution" ||
            option == "--reset") {
            read.action = option;
        } else if (option == "--full") {
            read.full = true;
        } else if (option == "--yes") {
            read.yes = true;
        } else {
            throw Failure("no option '" + option + "' for a task; ./run --help tells them");
        }
    }
    return read;
}

bool staleStops(const Task& task, std::string_view action, bool copyThere) {
    return task.stale != "-" && action != "--hint" &&
           (!copyThere || action == "--solution" || action == "--reset");
}

Hints nextHint(std::string_view hints, int seenBefore) {
    const int count = static_cast<int>(std::count(hints.begin(), hints.end(), '\n'));
    Hints shown;
    shown.seen = seenBefore < count ? seenBefore + 1 : seenBefore;
    std::istringstream lines{std::string(hints)};
    int n = 0;
    for (std::string hint; n < shown.seen && std::getline(lines, hint) && !lines.eof();) {
        ++n;
        shown.text += foldAtBlanks(
            "Hint " + std::to_string(n) + " of " + std::to_string(count) + ": " + hint + "\n", 100);
    }
    shown.words = shown.seen >= count ? "that is every hint; --solution shows our solution."
                                      : "--hint again for the next one.";
    return shown;
}

std::string taskAtTop(std::string_view copy) {
    std::istringstream lines{std::string(copy)};
    std::string out;
    int rules = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line == "//") {
            if (++rules == 2) {
                break;
            }
            continue;
        }
        if (rules == 1) {
            out += line + '\n';
        }
    }
    return out;
}

std::string keptCopyName(std::string_view copy, std::string_view time) {
    std::string_view stem = copy;
    if (stem.size() >= 4 && stem.substr(stem.size() - 4) == ".cpp") {
        stem.remove_suffix(4);
    }
    return std::string(stem) + ".old-" + std::string(time) + ".cpp";
}

std::string checkedMessages(std::string_view messages, std::string_view checked,
                            std::string_view prefix) {
    const std::string included = "In file included from " + std::string(checked) + ":1:";
    std::istringstream lines{std::string(messages)};
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (line == included) {
            continue;
        }
        for (std::size_t at; !prefix.empty() && (at = line.find(prefix)) != std::string::npos;) {
            line.erase(at, prefix.size());
        }
        out += line + '\n';
    }
    // As the shell's $(...) kept them: without the line ends at the end.
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

namespace {

namespace fs = std::filesystem;

void say(std::string_view words) {
    std::cerr << said(words);
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        throw Failure("cannot write " + utf8(file));
    }
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text;
}

// What the check of one task needs, found once for the whole of ./run --make.
struct Making {
    fs::path root;
    Tree tree;
    Task task;
    fs::path folder;  // the task's folder in the try tree: start.cpp, solved.cpp, hints.txt...
    TaskOptions options;
};

fs::path progressFile(const Making& making) {
    return making.root / "mine" / "progress.txt";
}

std::string progressOf(const Making& making, std::string_view field) {
    return progressField(readText(progressFile(making)), making.task.program, making.task.id,
                         field);
}

void keepProgress(const Making& making, std::string_view field, std::string_view value) {
    const fs::path file = progressFile(making);
    fs::create_directories(file.parent_path());
    fs::path fresh = file;
    fresh += ".new";
    // Written beside it and then moved over it, so that a learner's progress is never half kept.
    writeText(fresh,
              keptProgress(readText(file), making.task.program, making.task.id, field, value));
    fs::rename(fresh, file);
}

std::string stateOf(const fs::path& root, const std::string& progress, const Task& task) {
    std::optional<std::string> copy;
    if (fs::is_regular_file(root / task.copy)) {
        copy = checksum(readText(root / task.copy));
    }
    return taskState(progressField(progress, task.program, task.id, "passed"), copy);
}

void startTask(const Making& making) {
    const fs::path copy = making.root / making.task.copy;
    fs::create_directories(copy.parent_path());
    fs::copy_file(making.folder / "start.cpp", copy, fs::copy_options::overwrite_existing);
    say("your copy is " + making.task.copy +
        ", with the task at its top (in its sample, \"> \" marks what is typed, and \"...\" "
        "lines left out):");
    std::cerr << taskAtTop(readText(copy));
    say("edit it, then check it: ./run --make " + making.task.program + " " + making.task.id +
        " (add --watch to check it each time you save it, --hint for a hint).");
}

int showHint(const Making& making) {
    int seen = 0;
    try {
        seen = std::stoi(progressOf(making, "hints"));
    } catch (const std::exception&) {
        seen = 0;  // a field that a hand has changed into something else: none seen
    }
    const Hints hints = nextHint(readText(making.folder / "hints.txt"), seen);
    keepProgress(making, "hints", std::to_string(hints.seen));
    std::cout << hints.text;
    say(hints.words);
    return 0;
}

// True when the learner says yes at the terminal, or gave --yes.
bool confirm(const Making& making, const std::string& question) {
    if (making.options.yes) {
        return true;
    }
    if (!inputIsTerminal()) {
        say(question + " Not at a terminal, so add --yes to say yes.");
        return false;
    }
    std::cerr << "./run: " << question << " [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}

int showSolution(const Making& making) {
    if (progressOf(making, "passed") == "-" &&
        !confirm(making, "your copy has not passed yet. See our solution all the same?")) {
        return 1;
    }
    const std::string& copy = making.task.copy;
    say("our solution, as the changes to a fresh copy (patch " + copy + " applies them to one):");
    std::cout << unifiedDiff(copy, readText(making.folder / "start.cpp"), copy,
                             readText(making.folder / "solved.cpp"));
    return 0;
}

// The local time as `date +%Y%m%d-%H%M%S` writes it.
std::string timeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::ostringstream text;
    text << std::put_time(&local, "%Y%m%d-%H%M%S");
    return text.str();
}

int resetTask(const Making& making) {
    const std::string& copy = making.task.copy;
    if (!confirm(making,
                 "start " + copy + " again from the program? Your copy is kept beside it.")) {
        return 1;
    }
    const std::string old = keptCopyName(copy, timeNow());
    fs::rename(making.root / copy, making.root / old);
    say("your copy so far is now " + old + ".");
    startTask(making);
    return 0;
}

// The copy as compiled for its check: `missing` holds the compiler's messages on the copy with
// the drivers where only those failed (the copy lacks what the task names).
struct BuiltCopy {
    Compiled compiled;
    std::string missing;
};

// Compiles the copy into `program`, with the task's drivers where it has them (drivers.h), as
// one file that includes both.
BuiltCopy buildCopy(const Making& making, const fs::path& program,
                    const std::vector<std::string>& sanitize) {
    const fs::path drivers = making.folder / "drivers.h";
    if (!fs::is_regular_file(drivers)) {
        return {compileOne(making.tree, making.task.copy, program, sanitize), ""};
    }
    // The file names the copy and the drivers, and holds a checksum of what they hold, so that
    // compileOne builds it again when one of them changes.
    std::string all = readText(making.root / making.task.copy) + readText(drivers);
    std::vector<fs::path> shared;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(making.root / "tasks" / "drivers", none)) {
        if (entry.path().extension() == ".h") {
            shared.push_back(entry.path());
        }
    }
    std::sort(shared.begin(), shared.end());
    for (const fs::path& header : shared) {
        all += readText(header);
    }
    const fs::path checked = making.folder / "check.cpp";
    const std::string text = "#include \"" + utf8(making.root / making.task.copy) +
                             "\"\n#include \"" + utf8(drivers) + "\"\n// " +
                             std::to_string(posixCrc(all)) + " " + std::to_string(all.size());
    if (trimmed(readText(checked)) != text) {
        writeText(checked, text + "\n");
    }
    const std::string prefix = utf8(making.root) + "/";
    const std::string source = utf8(checked.lexically_relative(making.root));
    BuiltCopy built{compileOne(making.tree, source, program, sanitize), ""};
    built.compiled.messages = checkedMessages(built.compiled.messages, utf8(checked), prefix);
    if (built.compiled.ok) {
        return built;
    }
    fs::path alone = program;
    alone += "-alone";
    const Compiled copyAlone = compileOne(making.tree, making.task.copy, alone);
    if (copyAlone.ok) {
        built.missing = built.compiled.messages;
    }
    built.compiled = copyAlone;  // what the learner sees: the messages on the copy alone
    return built;
}

// The PATH, where programs are looked for.
std::string searchPath() {
    const char* path = std::getenv("PATH");
    return path != nullptr ? path : "";
}

bool newer(const fs::path& file, const fs::path& than) {
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    if (error) {
        return false;
    }
    const auto other = fs::last_write_time(than, error);
    return !error && time > other;
}

// The symbolizer that `find` finds, kept in the tree, since looking for it takes a good part of a
// check that finds the copy compiled already. What is kept stands while the recipe, the PATH and
// the folders it was looked for in (the PATH's, and /usr/lib for llvm-N) are older than it, and
// while what it found is still there; a symbolizer installed since shows in them.
std::string symbolizerKept(const Tree& tree, const std::function<std::string()>& find) {
    const fs::path kept = tree.tree / "messages" / "symbolizer.txt";
    const std::string path = searchPath();
    if (fs::is_regular_file(kept) && newer(kept, tree.tree / "one-file.txt")) {
        std::istringstream lines(readText(kept));
        std::string keptPath;
        std::string found;
        bool fresh = static_cast<bool>(std::getline(lines, keptPath)) &&
                     static_cast<bool>(std::getline(lines, found)) && keptPath == path;
        std::istringstream folders(path + pathSeparator + "/usr/lib");
        for (std::string folder; fresh && std::getline(folders, folder, pathSeparator);) {
            fresh = folder.empty() || !newer(folder, kept);
        }
        std::error_code error;
        if (fresh && (found.empty() || fs::is_regular_file(found, error))) {
            return found;
        }
    }
    const std::string found = find();
    fs::create_directories(kept.parent_path());
    writeText(kept, path + "\n" + found + "\n");
    return found;
}

// A sanitizer's report on the copy in words, as ./run --try tells one, then the report, trimmed
// unless --full.
void tellReport(const Making& making, const std::string& report, const std::string& name,
                const std::string& verdict) {
    const std::string finding = sanitizerFinding(report, name);
    if (verdict == "crashed") {
        say("it crashed" + (finding.empty() ? ", and a sanitizer caught it" : finding) +
            ". The sanitizer's report:");
    } else if (verdict == "leak") {
        // The words name the place: ": memory made with `new` at FILE:LINE is never given back".
        std::string words = finding.rfind(": ", 0) == 0 ? finding.substr(2) : finding;
        const std::string fault = " (memory leaks)";
        if (words.size() >= fault.size() &&
            words.compare(words.size() - fault.size(), fault.size(), fault) == 0) {
            words.erase(words.size() - fault.size());
        }
        say("it wrote just what was expected, but " + words +
            ": a leak, which LeakSanitizer finds as the program ends. Give it back once it is no "
            "longer needed (delete for new, delete[] for new[]), or make the object without new. "
            "Its report:");
    } else {
        say("a sanitizer stopped it" + finding +
            ". That is undefined behaviour, though what was written so far may look right. The "
            "sanitizer's report:");
    }
    if (making.options.full) {
        std::cerr << report;
        return;
    }
    std::string shown = compilerMessages(trimmedReport(report, name), utf8(making.root) + "/");
    if (!shown.empty() && shown.back() != '\n') {
        shown += '\n';
    }
    std::cerr << shown;
}

// Builds the copy, with the sanitizers where this compiler has them, and checks it; 0 when it
// passes. While watching, the words on how to check again are left out: a save checks again.
int checkCopy(const Making& making, bool watching) {
    const Task& task = making.task;
    const fs::path copy = making.root / task.copy;
    std::string suffix;
    for (const std::string& word : oneFileWords(making.tree, "suffix")) {
        suffix += word;
    }
    const fs::path program =
        making.tree.tree / "mine" / (utf8(fs::path(task.copy).stem()) + suffix);
    const std::vector<std::string> sanitize = oneFileWords(making.tree, "sanitize");
    if (sanitize.empty()) {
        std::string missing;
        for (const std::string& word : oneFileWords(making.tree, "missing")) {
            missing += (missing.empty() ? "" : " ") + word;
        }
        say("this compiler cannot build with the sanitizers (" + missing +
            "), so the check runs without them.");
    }
    const BuiltCopy built = buildCopy(making, program, sanitize);
    showMessages(built.compiled, making.tree, making.options.full);
    if (!built.compiled.ok) {
        say("not yet: " + task.copy +
            " does not compile; the compiler's messages above say why, starting with the first "
            "error. Mend it, then check again: ./run --make " +
            task.program + " " + task.id);
        return 1;
    }
    TaskCheck check;
    check.task = making.folder;
    check.copy = copy;
    check.root = making.root;
    check.program = program;
    check.result = making.folder / "verdict.txt";
    check.report = making.folder / "report.txt";
    check.full = making.options.full;
    std::error_code ignored;
    fs::remove(check.result, ignored);
    fs::remove(check.report, ignored);
    fs::remove(making.folder / "missing.txt", ignored);
    if (!built.missing.empty()) {
        check.missing = making.folder / "missing.txt";
        writeText(*check.missing, built.missing + "\n");
    }
    const std::string symbolizer = symbolizerKept(making.tree, [&making] {
        const std::vector<std::string> command = oneFileWords(making.tree, "command");
        return findSymbolizer(command.empty() ? "" : command.front(), searchPath());
    });
    // Without a symbolizer, a report of clang's names no file and no line; a learner's own
    // choice of one stands.
    for (const char* name : {"ASAN_SYMBOLIZER_PATH", "UBSAN_SYMBOLIZER_PATH"}) {
        const char* already = std::getenv(name);
        if (already == nullptr || *already == '\0') {
            check.environment.emplace_back(name, symbolizer);
        }
    }
    checkTask(check);
    const std::string verdict = trimmed(readText(check.result));
    const std::string report = readText(check.report);
    if (!report.empty()) {
        tellReport(making, report, utf8(fs::path(task.copy).stem()), verdict);
    }
    if (verdict == "passes") {
        keepProgress(making, "passed", checksum(readText(copy)));
        say("well done. ./run --make " + task.program + " " + task.id +
            " --solution shows ours, to compare; ./run --make lists the other tasks.");
        return 0;
    }
    if (!watching) {
        say("check it again after a change: ./run --make " + task.program + " " + task.id +
            " (--full shows the whole session, --hint a hint).");
    }
    return 1;
}

}  // namespace

int makeTask(const fs::path& root, const std::vector<std::string>& arguments) {
    const Tree tree = prepare(root, "try");
    std::ifstream taskFile(tree.tree / "tasks.txt");
    const std::vector<Task> tasks = readTaskList(taskFile);
    const std::string progress = readText(root / "mine" / "progress.txt");
    const auto state = [&root, &progress](const Task& task) {
        return stateOf(root, progress, task);
    };
    if (arguments.empty()) {
        std::cout << taskListing(tasks, "", state);
        return 0;
    }
    std::ifstream programFile(tree.tree / "programs.txt");
    const std::vector<Program> programs = readProgramList(programFile);
    const Wanted found = findProgram(arguments[0], programs, root);
    if (!found.file.empty()) {
        throw Failure(found.file +
                      " has no tasks: they come with the project's programs; ./run --make lists "
                      "them");
    }
    if (found.name.empty()) {
        throw Failure(noSuchProgram(arguments[0], programs));
    }
    const std::string& name = found.name;
    if (arguments.size() == 1) {
        std::cout << taskListing(tasks, name, state);
        return 0;
    }
    const std::string& id = arguments[1];
    const auto task = std::find_if(tasks.begin(), tasks.end(), [&](const Task& one) {
        return one.program == name && one.id == id;
    });
    if (task == tasks.end()) {
        std::vector<std::string> ids;
        for (const Task& one : tasks) {
            if (one.program == name) {
                ids.push_back(one.id);
            }
        }
        const std::string hint = didYouMean(nearestNames(id, ids));
        throw Failure(name + " has no task '" + id + "'" + (hint.empty() ? "" : " (" + hint + ")") +
                      "; ./run --make " + name + " lists its tasks");
    }
    const Making making{root, tree, *task, tree.tree / "tasks" / name / id,
                        readTaskOptions({arguments.begin() + 2, arguments.end()})};
    const std::string& action = making.options.action;
    const bool copyThere = fs::is_regular_file(root / task->copy);
    if (staleStops(*task, action, copyThere)) {
        say("task " + id + " cannot be made as " + task->source +
            " stands: " + withoutFinalColon(task->stale) + ".");
        const std::string advice = restoreAdvice(root, task->source);
        say((advice.empty() ? "the task no longer fits the program: mend it in tasks/CMakeLists.txt"
                            : advice) +
            ".");
        return 1;
    }
    if (action == "--hint") {
        return showHint(making);
    }
    if (action == "--solution") {
        return showSolution(making);
    }
    if (action == "--reset") {
        if (copyThere) {
            return resetTask(making);
        }
        startTask(making);
        return 0;
    }
    if (action == "--watch") {
        if (!copyThere) {
            startTask(making);
            std::this_thread::sleep_for(std::chrono::seconds(2));  // to read where the copy is
        }
        return watchCopy(root / task->copy, task->copy, [&making] { checkCopy(making, true); });
    }
    if (!copyThere) {
        startTask(making);
        return 0;
    }
    return checkCopy(making, false);
}

}  // namespace lessons
