// ./run --make: a task of one's own for each program, made in a copy in mine/ and checked. The
// tasks stand in the programs' tables (tables/<program>.toml, read by tool/tables.h); what the
// learner has done is kept in mine/progress.txt (tool/progress.h). The cores here take and give
// text; makeTask does the rest, with files and processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/tables.h"

namespace lessons {

// A task as ./run --make lists it: its program and id, the learner's copy (mine/NAME-ID.cpp),
// the first sentence of its words, and why it cannot be made as its program now stands ("" where
// it can).
struct TaskItem {
    std::string program;
    std::string id;
    std::string copy;
    std::string summary;
    std::string stale;
};

// The label in a column of its own, the text beside it folded within 100 columns, each further
// line under the first: "  <label, 16 wide> <text>\n".
std::string inColumn(std::string_view label, std::string_view text);

// What ./run --make writes on standard output: every task with its state, or (for `only`, a
// program's name) that program's tasks in words. `stateOf` gives a task's state (taskState).
std::string taskListing(const std::vector<TaskItem>& tasks, std::string_view only,
                        const std::function<std::string(const TaskItem&)>& stateOf);

// What is asked of a task, after its program and ID: one of --watch, --hint, --solution and
// --reset (none is a check, or the copy made the first time), with --full, --yes and --seed N
// beside it. Throws std::runtime_error with ./run's words for anything else, two of those four
// included.
struct TaskOptions {
    std::string action;
    bool full = false;
    bool yes = false;
    std::optional<std::uint32_t> seed;  // the data drawn at random comes from it; else a new one
};
TaskOptions readTaskOptions(const std::vector<std::string>& options);

// True when a task that the program no longer fits cannot do what is asked: a copy that is there
// can still be checked, and hints are words; only a new copy, or ours, needs the program as the
// task knows it.
bool staleStops(const TaskItem& task, std::string_view action, bool copyThere);

// What the last check of a copy found, as mine/progress.txt keeps it in its field failed=:
// "<session>:<verdict>", the session that failed counted from 1 (0 where none ran: a copy that
// does not compile, or lacks what the task names), or "-" after a pass.
struct LastFault {
    std::size_t session = 0;
    std::string fault;  // the verdict's word; empty where nothing failed, or nothing is known
};
LastFault readLastFault(std::string_view field);
std::string lastFaultField(const LastFault& last);

// The hints seen so far, by their number in the task's list (from 1), in the order shown: the
// field seen= ("3,1") where it is there, else the first `hints=` of them, as an older ./run kept
// them. A number that is no hint's is left out, as is a count below 0.
std::vector<int> hintsSeen(std::string_view seen, std::string_view count, std::size_t hints);
std::string seenField(const std::vector<int>& seen);

// Whether a hint is for what the last check found: it names the session that failed or that
// kind of fault (both, where it names both).
bool hintFits(const Hint& hint, const Task& task, const LastFault& last);

// --hint: the hints seen so far and one more (never more than there are): the first not yet
// seen that fits the last check's fault, else the first not yet seen. `text` goes to standard
// output, `words` are ./run's.
struct Hints {
    std::vector<int> seen;
    std::string text;
    std::string words;
};
Hints nextHint(const Task& task, const std::vector<int>& seenBefore, const LastFault& last);

// What ./run says after a check that did not pass, on what to do next. While watching, a save
// checks again, so the words on how to check again are left out.
std::string notYetWords(std::string_view copy, std::string_view program, std::string_view id,
                        bool compiles, bool watching);

// What ./run says before our solution, a diff from the copy as ./run --make first made it, in
// words for one who has never read a diff.
std::string solutionWords(std::string_view copy);

// The session that failed, from the first line of a failed check's view ("not yet. Session 3
// of 4, ..."); 0 where it names none.
std::size_t failedSession(std::string_view heading);

// The task as a new copy states it: the lines between the first two lines that are "//" alone.
std::string taskAtTop(std::string_view copy);

// The name --reset gives the copy it keeps: mine/x-y.cpp at 20261215-230501 (date
// +%Y%m%d-%H%M%S) is kept as mine/x-y.old-20261215-230501.cpp, or, where a copy kept within
// the same second has that name, mine/x-y.old-20261215-230501-2.cpp (`attempt` 2), and so on.
std::string keptCopyName(std::string_view copy, std::string_view time, int attempt = 1);

// ./run --make ARGUMENTS..., for the project in `root`; the status ./run ends with.
int makeTask(const std::filesystem::path& root, const std::vector<std::string>& arguments);

}  // namespace lessons
