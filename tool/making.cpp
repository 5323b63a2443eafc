/*
 * Turns the arguments after --make into one job: list tasks, start a copy, check it, watch it,
 * hint, show the solution or start over. makeTask settles the program, then the task, then the
 * options, gathers what the jobs need in one Making, and hands it to the job's function. The jobs
 * share no state in memory: what a check found is kept as fields of the task's line in
 * mine/progress.txt, which a later --hint or --solution reads back. The functions outside the
 * unnamed namespaces work on text and values alone, and those inside them touch files, the
 * terminal and the build tree.
 */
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
#include <random>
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
#include "tool/tables.h"
#include "tool/text.h"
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

}  // namespace

// Sets a label in a column of 16 with the folded text beside it. The label stands on the first
// line only, and later lines begin with 19 blanks, which is 2 before the label, 16 for it and 1
// after it. An empty label gives a first line indented just like the others, as taskListing uses
// it for why a task is unavailable.
std::string inColumn(std::string_view label, std::string_view text) {
    std::istringstream lines(folded(std::string(text) + '\n', 81));
    std::string out;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        // On a line of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the whole
        // line is emptied.
        line.erase(line.find_last_not_of(' ') + 1);
        out += first ? "  " + padded(label, 16) + " " : std::string(19, ' ');
        out += line + '\n';
        first = false;
    }
    return out;
}

// With `only` empty, each task gets one line of program, id and state. With a program's name, the
// others are passed over and each task is told with its summary. `stateOf` is called just for the
// tasks that are listed, since it may read the learner's copy.
std::string taskListing(const std::vector<TaskItem>& tasks, std::string_view only,
                        const std::function<std::string(const TaskItem&)>& stateOf) {
    std::string out;
    if (!only.empty()) {
        std::string heading = "Tasks with ";
        heading.append(only).append(" (./run --make ").append(only);
        out += folded(heading + " ID makes one in a copy of your own and checks it):");
    } else {
        out +=
            "A task for each program (./run --make NAME lists its words; ./run --make NAME ID\n"
            "makes it in a copy of your own, then checks it):\n";
    }
    bool found = false;
    for (const TaskItem& task : tasks) {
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
        if (!task.stale.empty()) {
            out += inColumn("", "unavailable: " + task.stale);
        }
    }
    if (!found) {
        out += "  (none: tasks come with the programs of the project, which ./run lists)\n";
    }
    return out;
}

// Reads the words after the program and the task, in any order. Throws a Failure at the first word
// that it does not know, at a --seed without a usable number, and at two different actions. An
// action given twice is taken once, and of two seeds the later one stands.
TaskOptions readTaskOptions(const std::vector<std::string>& options) {
    TaskOptions read;
    for (auto at = options.begin(); at != options.end(); ++at) {
        const std::string& option = *at;
        if (option == "--seed") {
            const std::string number = at + 1 == options.end() ? "" : *(at + 1);
            // Nine digits at most: 999999999 fits in 32 bits, so neither stoul nor the cast can
            // overflow. The seeds that freshSeed draws stay below 1000000000, so one that a check
            // names can be typed back here.
            const bool digits = !number.empty() && number.size() <= 9 &&
                                std::all_of(number.begin(), number.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) {
                throw Failure(
                    "--seed takes a number after it, as a failed check names one: "
                    "--seed 1234");
            }
            read.seed = static_cast<std::uint32_t>(std::stoul(number));
            // Steps over the number, which would otherwise be read as the next option and refused.
            ++at;
            continue;
        }
        if (option == "--watch" || option == "--hint" || option == "--solution" ||
            option == "--reset") {
            if (!read.action.empty() && read.action != option) {
                throw Failure(read.action + " and " + option +
                              " do not go together: ask for one of --watch, --hint, --solution "
                              "and --reset at a time");
            }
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

// Tells whether a task that no longer fits its program must stop here. Without a copy, whatever
// would make one stops; with a copy, only --solution and --reset do, since they build the starting
// text anew and take it as there. A hint needs neither the copy nor the starting text, so it is
// given in both cases.
bool staleStops(const TaskItem& task, std::string_view action, bool copyThere) {
    return !task.stale.empty() && action != "--hint" &&
           (!copyThere || action == "--solution" || action == "--reset");
}

// Reads back what lastFaultField wrote: "3:word" gives session 3 and fault "word". A field with no
// colon, with nothing before or after it, or with a session that is not a plain number gives a
// LastFault as it is by default, so a damaged line of progress costs only the choice of a fitting
// hint. The first colon divides, so the fault itself may hold others.
LastFault readLastFault(std::string_view field) {
    LastFault last;
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == field.size()) {
        return last;
    }
    std::size_t session = 0;
    for (const char c : field.substr(0, colon)) {
        // The bound is tested before the next digit is added, so the number never passes 1000009
        // and cannot overflow.
        if (c < '0' || c > '9' || session > 100000) {
            return last;
        }
        session = session * 10 + static_cast<std::size_t>(c - '0');
    }
    last.session = session;
    last.fault = std::string(field.substr(colon + 1));
    return last;
}

// The session is dropped when there is no fault, and the "-" written then has no colon, so
// readLastFault reads it as nothing.
std::string lastFaultField(const LastFault& last) {
    return last.fault.empty() ? "-" : std::to_string(last.session) + ":" + last.fault;
}

// Gives the numbers of the hints shown so far, from 1, in the order they were shown. The list in
// `seen` wins; only where it is empty or "-" does `count` stand in for it, as that many hints from
// the first. With 4 hints, "3,1" gives 3 and 1, while "-" with a count of 2 gives 1 and 2.
std::vector<int> hintsSeen(std::string_view seen, std::string_view count, std::size_t hints) {
    std::vector<int> numbers;
    // Drops numbers out of range and repeats. nextHint relies on this, as it uses each number less
    // 1 as an index into the task's hints, and a table may have lost hints since the field was
    // written.
    const auto add = [&numbers, hints](int number) {
        if (number >= 1 && static_cast<std::size_t>(number) <= hints &&
            std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
            numbers.push_back(number);
        }
    };
    // A number as it is written here: digits alone, and not so many that they overflow.
    const auto numberIn = [](std::string_view text) {
        // Six digits at most always fit in an int. Anything else gives -1, which `add` refuses and
        // which makes the counting loop below run not once.
        if (text.empty() || text.size() > 6 ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return -1;
        }
        return std::stoi(std::string(text));
    };
    if (seen != "-" && !seen.empty()) {
        while (true) {
            const std::size_t comma = seen.find(',');
            // For the last number `comma` is npos, and substr then takes all that is left.
            add(numberIn(seen.substr(0, comma)));
            if (comma == std::string_view::npos) {
                return numbers;
            }
            seen.remove_prefix(comma + 1);
        }
    }
    const int first = numberIn(count);
    for (int number = 1; number <= first; ++number) {
        add(number);
    }
    return numbers;
}

// Writes the list as hintsSeen reads it, order kept: 3 and 1 give "3,1", and none give "-".
std::string seenField(const std::vector<int>& seen) {
    std::string field;
    for (const int number : seen) {
        field += (field.empty() ? "" : ",") + std::to_string(number);
    }
    return field.empty() ? "-" : field;
}

// True when the hint was written for just this failure. A hint that names both sessions and faults
// needs both to match, and one that names only one kind is held to that alone. A hint that names
// neither never fits here, but nextHint still gives it in its turn.
bool hintFits(const Hint& hint, const Task& task, const LastFault& last) {
    if (last.fault.empty() || (hint.sessions.empty() && hint.faults.empty())) {
        return false;
    }
    // The sessions drawn at random come after the task's own, each entry's runs in turn.
    std::string failed;
    // Sessions count from 1, so session 1 is at index 0; 0 means that no session was named.
    if (last.session >= 1 && last.session <= task.sessions.size()) {
        failed = task.sessions[last.session - 1].name;
    }
    // `count` grows to the last session number of each entry in turn. With 3 sessions of the
    // task's own and entries of 5 and 2 runs, sessions 4 to 8 belong to the first entry and 9 to
    // 10 to the second. Once a name is set, the later and wider ranges must not replace it, hence
    // the test of `failed`.
    std::size_t count = task.sessions.size();
    for (const Generated& generated : task.generated) {
        count += static_cast<std::size_t>(generated.runs);
        if (failed.empty() && last.session > task.sessions.size() && last.session <= count) {
            failed = generated.name;
        }
    }
    // Where the session is unknown, `failed` is empty and a hint that names sessions does not fit.
    const bool sessionFits =
        hint.sessions.empty() ||
        (!failed.empty() &&
         std::find(hint.sessions.begin(), hint.sessions.end(), failed) != hint.sessions.end());
    const bool faultFits = hint.faults.empty() || std::find(hint.faults.begin(), hint.faults.end(),
                                                            last.fault) != hint.faults.end();
    return sessionFits && faultFits;
}

// Adds at most one hint to those already seen and tells them all again, the new one last. The
// first unseen hint that fits the last failure goes before the first unseen one in the table's
// order. With 3 hints, hint 1 seen and hint 3 fitting, it shows 1 and then 3, and a later call
// adds 2. When all have been seen, nothing is added and the same list is shown.
Hints nextHint(const Task& task, const std::vector<int>& seenBefore, const LastFault& last) {
    const std::vector<Hint>& hints = task.hints;
    const int count = static_cast<int>(hints.size());
    Hints shown;
    shown.seen = seenBefore;
    const auto unseen = [&shown](int number) {
        return std::find(shown.seen.begin(), shown.seen.end(), number) == shown.seen.end();
    };
    int next = 0;
    for (int number = 1; number <= count && next == 0; ++number) {
        if (unseen(number) && hintFits(hints[static_cast<std::size_t>(number - 1)], task, last)) {
            next = number;
        }
    }
    // Taken before the second search, which also sets `next` but for a hint that is merely the
    // next in order.
    const bool fitted = next != 0;
    for (int number = 1; number <= count && next == 0; ++number) {
        if (unseen(number)) {
            next = number;
        }
    }
    if (next != 0) {
        shown.seen.push_back(next);
    }
    // The number told is the place in the order shown, not the one in the table: hint 3 shown
    // second is "Hint 2 of 3". So the learner sees no gap that gives away a skipped hint.
    for (std::size_t n = 0; n < shown.seen.size(); ++n) {
        shown.text += folded("Hint " + std::to_string(n + 1) + " of " + std::to_string(count) +
                             ": " + hints[static_cast<std::size_t>(shown.seen[n] - 1)].text);
    }
    const std::string more = static_cast<int>(shown.seen.size()) >= count
                                 ? "that is every hint; --solution shows our solution."
                                 : "--hint again for the next one.";
    if (!fitted) {
        shown.words = more;
    } else if (last.session == 0) {
        // A fault may be kept with session 0, when the check's heading named no session; the words
        // then name none either.
        shown.words = "the last hint is for what your last check found; " + more;
    } else {
        shown.words = "the last hint is for what your last check found (session " +
                      std::to_string(last.session) + "); " + more;
    }
    return shown;
}

// Gives an empty text when the copy compiles and is being watched, since saving it checks again.
// The caller must then say nothing.
std::string notYetWords(std::string_view copy, std::string_view program, std::string_view id,
                        bool compiles, bool watching) {
    const std::string check = "./run --make " + std::string(program) + " " + std::string(id);
    if (!compiles) {
        return "not yet: " + std::string(copy) +
               " does not compile; the compiler's messages above say why, starting with the "
               "first error." +
               (watching ? std::string(" Mend it and save it: that checks it again.")
                         : " Mend it, then check again: " + check);
    }
    return watching ? ""
                    : "check it again after a change: " + check +
                          " (--full shows the whole session, --hint a hint).";
}

std::string solutionWords(std::string_view copy) {
    return "our solution, as changes to the copy that ./run --make first gave you, " +
           std::string(copy) +
           ": each line after a - goes, each after a + comes in, and the lines after a blank, "
           "with the line numbers after @@, show where:";
}

// Takes the session's number out of the check's heading: "not yet. Session 12" followed by other
// words gives 12. The heading's opening words are matched letter by letter, so a change of wording
// where they are written must be made here too, or each failure is kept as session 0 and hints for
// a session stop fitting.
std::size_t failedSession(std::string_view heading) {
    const std::string_view start = "not yet. Session ";
    if (heading.substr(0, start.size()) != start) {
        return 0;
    }
    std::size_t session = 0;
    // Digits are no longer taken once the number reaches 100000, which keeps it from overflowing.
    for (std::size_t at = start.size();
         at < heading.size() && heading[at] >= '0' && heading[at] <= '9' && session < 100000;
         ++at) {
        session = session * 10 + static_cast<std::size_t>(heading[at] - '0');
    }
    return session;
}

// Gives the lines between the first and the second line that is a bare "//". What stands before
// the first is left out, and without a second one the text is taken to its end. It depends on the
// starting copy being laid out with these two lines around the task.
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

// Puts the time before the ending, so that the kept copy is still a .cpp file: "mine/a-b.cpp" at
// time T gives "mine/a-b.old-T.cpp", and a second attempt "mine/a-b.old-T-2.cpp". A name without
// the ending gains it.
std::string keptCopyName(std::string_view copy, std::string_view time, int attempt) {
    std::string_view stem = copy;
    if (stem.size() >= 4 && stem.substr(stem.size() - 4) == ".cpp") {
        stem.remove_suffix(4);
    }
    return std::string(stem) + ".old-" + std::string(time) +
           (attempt > 1 ? "-" + std::to_string(attempt) : "") + ".cpp";
}

namespace {

namespace fs = std::filesystem;

// The tool's own words go to standard error. Listings, hints and the solution's changes go to
// standard output, so a learner can send those to a file without the words around them.
void say(std::string_view words) {
    std::cerr << said(words);
}

// The PATH, where programs are looked for.
std::string searchPath() {
    const char* path = std::getenv("PATH");
    // A std::string must not be made from a null pointer, which getenv gives for a variable that
    // is not set.
    return path != nullptr ? path : "";
}

// What the jobs of one task need, found once for the whole of ./run --make.
struct Making {
    fs::path root;
    Tree tree;
    Recipe recipe;
    Program program;
    Task task;
    // Its `copy` is relative to the root and written with "/": it is told to the learner as it
    // stands, and joined to the root through pathOf to reach the file. Its `stale` is empty when
    // the starting copy can be made.
    TaskItem item;
    fs::path work;  // the task's folder in the build tree, where its check builds and runs
    TaskOptions options;
};

// main.cpp reads the same file by its own path for the list of programs, so the two places must
// stay the same.
fs::path progressFile(const fs::path& root) {
    return root / "mine" / "progress.txt";
}

// Reads the file anew at each call, so it sees what keepProgress wrote a moment before, in this
// run or another. A file that is not there yet reads as an empty one.
std::string progressOf(const Making& making, std::string_view field) {
    return progressField(readTextIfThere(progressFile(making.root)).value_or(""),
                         making.task.program, making.task.id, field);
}

// Sets a field of the task's line in mine/progress.txt. Two runs of ./run at once (two tasks
// checked in two terminals) take turns, so that neither undoes what the other kept; the file is
// written whole and then renamed into place, so that it is never seen half written.
void keepProgress(const Making& making, std::string_view field, std::string_view value) {
    // Taken before the file is read and held until it is written. If the file were read first, a
    // line that another run kept in between would be lost when this text takes its place.
    const FileLock lock(making.tree.tree / "progress.lock", [] {});
    const fs::path file = progressFile(making.root);
    writeTextSafely(file, keptProgress(readTextIfThere(file).value_or(""), making.task.program,
                                       making.task.id, field, value));
}

// Takes the text of the progress file from its caller, so that a long listing reads it once. A
// copy that is not there is handed on as no checksum at all, which is different from the checksum
// of an empty file.
std::string stateOf(const fs::path& root, const std::string& progress, const TaskItem& task) {
    std::optional<std::string> copy;
    if (const std::optional<std::string> text = readTextIfThere(root / pathOf(task.copy))) {
        copy = checksum(*text);
    }
    return taskState(progressField(progress, task.program, task.id, "passed"), copy);
}

// The task as ./run --make lists it, with why it cannot be made as its program stands.
TaskItem itemOf(const Task& task, const Program& program, const std::string& source) {
    // The starting copy is made here only to learn whether it can be; its text is thrown away, and
    // startTask makes it again when it is needed.
    const Made start = startingCopy(task, source, program.source);
    return {task.program, task.id, "mine/" + task.program + "-" + task.id + ".cpp", task.summary(),
            start.text ? "" : start.why};
}

// Every task of every program, in the order ./run lists the programs.
std::vector<TaskItem> allTasks(const fs::path& root, const std::vector<Program>& programs) {
    std::vector<TaskItem> items;
    for (const Program& program : inLearningOrder(programs)) {
        const LessonTable table = tableOf(root, program.name);
        // Passed over before its source is read, which only its tasks would need.
        if (table.tasks.empty()) {
            continue;
        }
        const std::string source = readText(root / pathOf(program.source));
        for (const Task& task : table.tasks) {
            items.push_back(itemOf(task, program, source));
        }
    }
    return items;
}

// Writes the starting copy and tells the learner where it is. It takes the starting text without
// looking whether there is one, so staleStops must have let the task through. It would also
// replace a copy at that name, so it is called only where none is there or after resetTask has
// moved it away.
void startTask(const Making& making) {
    const std::string start =
        *startingCopy(making.task, readText(making.root / pathOf(making.program.source)),
                      making.program.source)
             .text;
    writeTextSafely(making.root / pathOf(making.item.copy), start);
    say("your copy is " + making.item.copy +
        ", with the task at its top (in its sample, \"> \" marks what is typed, and \"...\" "
        "lines left out):");
    std::cerr << taskAtTop(start);
    say("edit it, then check it: ./run --make " + making.task.program + " " + making.task.id +
        " (add --watch to check it each time you save it, --hint for a hint).");
}

// Chooses by the fault that the last check kept in "failed", and works from what is kept alone, so
// it can run before a copy exists.
int showHint(const Making& making) {
    const std::vector<int> seen = hintsSeen(progressOf(making, "seen"), progressOf(making, "hints"),
                                            making.task.hints.size());
    const Hints hints = nextHint(making.task, seen, readLastFault(progressOf(making, "failed")));
    // The bare count is kept beside the list, as hintsSeen falls back on it where a line has no
    // list.
    keepProgress(making, "hints", std::to_string(hints.seen.size()));
    keepProgress(making, "seen", seenField(hints.seen));
    std::cout << hints.text;
    say(hints.words);
    return 0;
}

// True when the learner says yes at the terminal, or gave --yes.
bool confirm(const Making& making, const std::string& question) {
    if (making.options.yes) {
        return true;
    }
    // With no one there to answer, the question is told as refused rather than read from a pipe or
    // a file, whose next line might be taken for an answer.
    if (!inputIsTerminal()) {
        say(question + " Not at a terminal, so add --yes to say yes.");
        return false;
    }
    std::cerr << "./run: " << question << " [y/N] " << std::flush;
    // Stays empty at the end of input, which counts as no.
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}

// The changes lead from the starting copy to our solution and leave out the learner's own edits.
// Both sides bear the name of the learner's copy.
int showSolution(const Making& making) {
    // "passed" is written only by a check that passes and is not cleared by one that fails, so a
    // copy that passed once and was changed since is not asked about again.
    if (progressOf(making, "passed") == "-" &&
        !confirm(making, "your copy has not passed yet. See our solution all the same?")) {
        return 1;
    }
    const std::string& copy = making.item.copy;
    // Copied out, because the Made that startingCopy returns is gone at the end of this statement
    // and a reference into it would dangle.
    const std::string start =
        *startingCopy(making.task, readText(making.root / pathOf(making.program.source)),
                      making.program.source)
             .text;
    say(solutionWords(copy));
    std::cout << unifiedDiff(copy, start, copy, *solvedCopy(making.task, start).text);
    return 0;
}

// The local time as `date +%Y%m%d-%H%M%S` writes it.
std::string timeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two systems' functions take their arguments in opposite orders.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::ostringstream text;
    text << std::put_time(&local, "%Y%m%d-%H%M%S");
    return text.str();
}

// The old copy is moved before the new one is written, so if the writing fails the learner's work
// is still there under its new name.
int resetTask(const Making& making) {
    const std::string& copy = making.item.copy;
    if (!confirm(making,
                 "start " + copy + " again from the program? Your copy is kept beside it.")) {
        return 1;
    }
    // A name that no file has: two resets within a second keep two copies, never one.
    const std::string time = timeNow();
    std::string old;
    for (int attempt = 1;; ++attempt) {
        old = keptCopyName(copy, time, attempt);
        if (renameWithoutReplacing(making.root / pathOf(copy), making.root / pathOf(old))) {
            break;
        }
    }
    say("your copy so far is now " + old + ".");
    startTask(making);
    return 0;
}

// The symbolizer that `find` finds, kept in the tree, since looking for it takes a good part of a
// check that finds the copy compiled already. What is kept stands while the recipe, the PATH and
// the folders it was looked for in (the PATH's, and /usr/lib for llvm-N) are older than it, and
// while what it found is still there; a symbolizer installed since shows in them.
std::string symbolizerKept(const Making& making, const std::function<std::string()>& find) {
    // The file holds two lines, the PATH that was searched and what was found. That nothing was
    // found is kept too, as an empty second line, so a system without a symbolizer is not searched
    // at each check.
    const fs::path kept = making.tree.tree / "messages" / "symbolizer.txt";
    const std::string path = searchPath();
    if (const std::optional<std::string> text = readTextIfThere(kept);
        text && newerThan(kept, making.recipe.file)) {
        const std::vector<std::string_view> lines = linesOf(*text);
        // A changed PATH makes the finding stale even where each folder is old, since other
        // folders are searched or in another order.
        bool fresh = lines.size() == 2 && lines[0] == path;
        std::istringstream folders(path + pathSeparator + "/usr/lib");
        for (std::string folder; fresh && std::getline(folders, folder, pathSeparator);) {
            // A folder's time changes when a file is added to it or removed from it, so a newer
            // folder means searching again. An empty entry of the PATH names no folder to look at.
            fresh = folder.empty() || !newerThan(folder, kept);
        }
        // Given so that a path which cannot be looked at counts as not there instead of throwing.
        std::error_code error;
        if (fresh && (lines[1].empty() || fs::is_regular_file(std::string(lines[1]), error))) {
            return std::string(lines[1]);
        }
    }
    std::string found = find();
    writeTextSafely(kept, path + "\n" + found + "\n");
    return found;
}

// A sanitizer's report on the copy in words, as ./run --try tells one, then the report, trimmed
// unless --full.
void tellReport(const Making& making, const std::string& report, const std::string& name,
                Verdict verdict) {
    const std::string finding = sanitizerFinding(report, name);
    if (verdict == Verdict::crashed) {
        say("it crashed" + (finding.empty() ? ", and a sanitizer caught it" : finding) +
            ". The sanitizer's report:");
    } else if (verdict == Verdict::leak) {
        // The words name the place: ": memory made with `new` at FILE:LINE is never given back".
        std::string words = finding.rfind(": ", 0) == 0 ? finding.substr(2) : finding;
        const std::string fault = " (memory leaks)";
        // The sentence below says that it is a leak, so the finding's closing " (memory leaks)"
        // would say it twice. The length is tested first, because a shorter text would make the
        // subtraction wrap round.
        if (words.size() >= fault.size() &&
            words.compare(words.size() - fault.size(), fault.size(), fault) == 0) {
            words.erase(words.size() - fault.size());
        }
        say("it wrote just what was expected, but " + words +
            ": a leak, which LeakSanitizer finds as the program ends. Give it back once it is no "
            "longer needed (delete for new, delete[] for new[]), or make the object without new. "
            "Its report:");
    } else if (verdict == Verdict::deleteThroughBase) {
        say("AddressSanitizer's report:");  // the check's words above tell the fault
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
    // A report may stop without a line end, and the words that follow must begin a line of their
    // own.
    if (!shown.empty() && shown.back() != '\n') {
        shown += '\n';
    }
    std::cerr << shown;
}

// The check's own lines: its words, begun "./run:" and folded, and lines shown as they stand.
void showView(const View& view) {
    for (const Shown& line : view) {
        std::cerr << (line.words ? said(line.text) : line.text + "\n");
    }
}

// A seed that no check before has likely used: the data drawn at random differs from check to
// check, while its boundaries are in every one.
std::uint32_t freshSeed() {
    std::random_device device;
    // The remainder keeps the seed to nine digits at most, the longest that --seed takes.
    return device() % 1'000'000'000U;
}

// Checks the copy, built with the sanitizers where this compiler has them; 0 when it passes.
// While watching, the words on how to check again are left out: a save checks again.
int checkTheCopy(const Making& making, bool watching) {
    // Runs one check from start to end: it takes the task's lock, reads the copy, makes our
    // solution where data is drawn at random, has checkCopy build and run, keeps the outcome, and
    // only then tells it. Returns 1 for any verdict but a pass; what keeps the check from being
    // made at all is thrown.
    const Task& task = making.task;
    if (making.recipe.words("sanitize").empty()) {
        std::string missing;
        for (const std::string& word : making.recipe.words("missing")) {
            missing += (missing.empty() ? "" : " ") + word;
        }
        say("this compiler cannot build with the sanitizers (" + missing +
            "), so the check runs without them.");
    }
    // Two checks of one task at once take turns: they share the task's folder in the tree.
    const FileLock lock(making.work / "lock", [&task] {
        say("another ./run is checking " + task.program + " " + task.id +
            " now; this one waits until it is done...");
    });
    CheckInput input;
    input.task = &task;
    input.copyName = making.item.copy;
    input.copyText = readText(making.root / pathOf(making.item.copy));
    input.root = making.root;
    input.recipe = making.recipe;
    input.work = making.work;
    input.drivers = driversOf(making.root, task);
    input.full = making.options.full;
    // Our solution is built only for data drawn at random, where its output is what the copy's is
    // compared with.
    if (!task.generated.empty()) {
        const Made start = startingCopy(task, readText(making.root / pathOf(making.program.source)),
                                        making.program.source);
        // Where the starting copy cannot be made, its Made is passed on, so that `ours.why` below
        // tells the first thing that went wrong.
        const Made ours = start.text ? solvedCopy(task, *start.text) : start;
        if (!ours.text) {
            throw Failure("our solution of " + task.program + " " + task.id + " cannot be made: " +
                          ours.why + "; mend tables/" + task.program + ".toml");
        }
        input.oursText = *ours.text;
        // A folder of its own, so that building our solution does not overwrite what was built of
        // the learner's copy.
        input.oursWork = making.work / "ours";
        // While watching, this is reached at each save: without --seed each check draws new data,
        // and with it each one repeats the same.
        input.seed = making.options.seed ? *making.options.seed : freshSeed();
    }
    const std::string symbolizer = symbolizerKept(making, [&making] {
        const std::vector<std::string> command = making.recipe.words("command");
        return findSymbolizer(command.empty() ? "" : command.front(), searchPath());
    });
    // Without a symbolizer, a report of clang's names no file and no line; a learner's own
    // choice of one stands.
    for (const char* name : {"ASAN_SYMBOLIZER_PATH", "UBSAN_SYMBOLIZER_PATH"}) {
        // A variable that is set but empty counts as not set.
        const char* already = std::getenv(name);
        if (already == nullptr || *already == '\0') {
            input.environment.emplace_back(name, symbolizer);
        }
    }
    const CheckResult result = checkCopy(input);
    // What failed, for --hint, which shows first a hint for it.
    keepProgress(
        making, "failed",
        lastFaultField({result.view.empty() ? 0 : failedSession(result.view.front().text),
                        result.verdict == Verdict::passes ? "" : verdictWord(result.verdict)}));
    // Comes before the verdict is looked at, so that what the compiler said of a copy that passes
    // is shown too.
    showMessages(result.compiled, making.tree, making.options.full);
    if (result.verdict == Verdict::doesNotCompile) {
        say(notYetWords(making.item.copy, task.program, task.id, false, watching));
        return 1;
    }
    showView(result.view);
    if (!result.report.empty()) {
        tellReport(making, result.report, utf8(pathOf(making.item.copy).stem()), result.verdict);
    }
    if (result.seed) {
        say(result.drawn + ": ./run --make " + task.program + " " + task.id + " --seed " +
            std::to_string(*result.seed) +
            " checks your copy again on that data (a check without --seed draws new data).");
    }
    if (result.verdict == Verdict::passes) {
        // Kept for the text that was checked, which a save during the check does not change.
        keepProgress(making, "passed", result.checksum);
        say("well done. ./run --make " + task.program + " " + task.id +
            " --solution shows ours, to compare; ./run --make lists the other tasks.");
        return 0;
    }
    if (const std::string words =
            notYetWords(making.item.copy, task.program, task.id, true, watching);
        !words.empty()) {
        say(words);
    }
    return 1;
}

}  // namespace

// Narrows down step by step: no argument lists all tasks, one lists a program's, and two or more
// name a task and what to do with it. Nothing is written to mine/ until the names, the options and
// the task's table have all been accepted. Returns 0 when the job is done and 1 for a failed
// check, a refusal at the question or a stale task; other trouble is thrown for main to tell.
int makeTask(const fs::path& root, const std::vector<std::string>& arguments) {
    const Tree tree = prepare(root, "release");
    const std::vector<Program> programs = programsOf(tree);
    // Read once for the listings; the jobs on one task read the file again through progressOf.
    const std::string progress = readTextIfThere(progressFile(root)).value_or("");
    const auto state = [&root, &progress](const TaskItem& task) {
        return stateOf(root, progress, task);
    };
    if (arguments.empty()) {
        std::cout << taskListing(allTasks(root, programs), "", state);
        return 0;
    }
    const Wanted found = findProgram(arguments[0], programs, root);
    if (!found.file.empty()) {
        throw Failure(found.file +
                      " has no tasks: they come with the project's programs; ./run --make lists "
                      "them");
    }
    if (found.name.empty()) {
        throw Failure(noSuchProgram(arguments[0], programs));
    }
    // Taken without a test for the end of the list, so the name that findProgram gives must be one
    // of `programs`.
    const Program& program =
        *std::find_if(programs.begin(), programs.end(),
                      [&found](const Program& p) { return p.name == found.name; });
    const LessonTable table = tableOf(root, program.name);
    const std::string source = readText(root / pathOf(program.source));
    if (arguments.size() == 1) {
        std::vector<TaskItem> items;
        for (const Task& task : table.tasks) {
            items.push_back(itemOf(task, program, source));
        }
        std::cout << taskListing(items, program.name, state);
        return 0;
    }
    std::vector<std::string> ids;
    for (const Task& one : table.tasks) {
        ids.push_back(one.id);
    }
    const Found meant = findName(arguments[1], ids);
    if (meant.name.empty()) {
        throw Failure(unknownName(program.name + " has no task", arguments[1], meant.nearest,
                                  "./run --make " + program.name + " lists its tasks"));
    }
    const std::string& id = meant.name;
    const auto task = std::find_if(table.tasks.begin(), table.tasks.end(),
                                   [&id](const Task& one) { return one.id == id; });
    // The values are in the order of Making's fields, which a change there must follow. There are
    // at least two arguments by now, so beginning at the third is within the range even when no
    // options follow.
    const Making making{root,
                        tree,
                        readRecipe(tree.tree / "one-file.txt"),
                        program,
                        *task,
                        itemOf(*task, program, source),
                        tree.tree / "tasks" / program.name / id,
                        readTaskOptions({arguments.begin() + 2, arguments.end()})};
    // A task whose table is not whole (no session but the sample, say) would pass any copy:
    // the teacher hears of it, and no check is made.
    std::optional<std::vector<std::string>> drivers;
    // Stays without a value when the task has no file of drivers, which taskProblems can tell from
    // a file that names none.
    if (const auto file = driversOf(root, *task)) {
        drivers = driverNames(readText(*file));
    }
    // Asked before any action, a hint included. Only the first problem is told.
    if (const std::vector<std::string> problems = taskProblems(*task, drivers); !problems.empty()) {
        throw Failure(table.file + ":" + std::to_string(task->line) + ": " + problems.front() +
                      " Mend the table; until then the task cannot be checked.");
    }
    const std::string& action = making.options.action;
    const bool copyThere = fs::is_regular_file(root / pathOf(making.item.copy));
    if (staleStops(making.item, action, copyThere)) {
        say("task " + id + " cannot be made as " + program.source +
            " stands: " + making.item.stale + ".");
        // Advice on restoring the source goes first, as the program may merely have been edited;
        // with none to give, it is the table that no longer fits.
        const std::string advice = restoreAdvice(root, program.source);
        say((advice.empty() ? "the task no longer fits the program: mend it in " + table.file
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
        // A question is asked only where there is work to move aside; without a copy, --reset just
        // starts one.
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
        // The status of each check is dropped, since a copy that fails is no reason to stop
        // watching. `making` is captured by reference, which holds because it outlives this call.
        return watchCopy(root / pathOf(making.item.copy), making.item.copy,
                         [&making] { checkTheCopy(making, true); });
    }
    // The first run only makes the copy, which the learner has yet to edit; the same command given
    // again checks it.
    if (!copyThere) {
        startTask(making);
        return 0;
    }
    return checkTheCopy(making, false);
}

}  // namespace lessons
