// What a program's table (tables/<program>.toml) holds, read and checked: its experiments, for
// ./run --try, and its tasks, for ./run --make, with what a learner reads of each and what the
// check and the tests need. Plain values from text, so that the unit tests need no files; and the
// copies that the edits make, the same for learners and tests.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/generate.h"

namespace lessons {

// A change to a program's text: `replace`, which must stand in it once, by `with`.
struct Edit {
    std::string replace;
    std::string with;
    int line = 0;  // where it stands in the table
};

// The text with each edit made in turn, or, where one cannot be made, which one (counted from 1)
// and how: its text "no longer stands in" the program, or "stands in more than one place in" it.
struct Edited {
    std::optional<std::string> text;
    std::size_t failed = 0;
    std::string how;
};
Edited applyEdits(std::string text, const std::vector<Edit>& edits);

struct Experiment {
    enum class Kind { output, fails, warns, undefined };
    std::string program;
    std::string id;
    std::string words;  // what the Try paragraph said: the change, then what it does
    std::vector<Edit> edits;
    std::string input;
    Kind kind = Kind::output;
    std::string expected;  // the output, or the pattern of the message or report
    int line = 0;

    // The first sentence of the words, without its full stop, and the rest.
    std::string summary() const;
    std::string lesson() const;
};

// A run of a learner's copy for a task: what is typed, and all it must write.
struct Session {
    std::string name;
    bool sample = false;
    std::string input;
    std::string output;
    std::vector<std::string> others;  // other outputs that pass (a program that draws at random)
    int status = 0;
    std::string driver;  // empty: the copy's own main
    std::string told;    // what the check says it types, where not the input itself (drawn data)
};

// A copy of a learner's made for the tests, and the verdict the check must give it.
struct VerdictCase {
    std::string verdict;
    std::string name;        // the case's name, where given
    bool fromStart = false;  // made from the starting copy, not our solution
    bool byCheck = false;    // compiled by the check, as a learner's is
    std::string says;        // a pattern the check's words must match
    std::string saysNot;     // one that neither they nor the messages shown may match
    std::vector<Edit> edits;
    int line = 0;
};

// A hint, and what it is for: sessions of its task (by name) and kinds of fault (by the verdict's
// word, as "still-running"). --hint shows first a hint that fits what the last check found; one
// that names neither is for any failure, and comes in its turn.
struct Hint {
    std::string text;
    std::vector<std::string> sessions;
    std::vector<std::string> faults;
};

struct Task {
    std::string program;
    std::string id;
    std::string words;   // what to make, in lines as the copy's comment shows them
    std::string sample;  // the sample, a line a line: "> " before what is typed, "..." for lines
                         // left out
    std::string needs;   // what the task names, for a copy that lacks it
    std::string given;   // lines of main the copy must keep as they are
    std::vector<Hint> hints;  // `hints`, then each [[task.hint]], in the order to show them
    std::vector<Edit> start;  // edits of the program that make the starting copy
    std::vector<Session> sessions;
    // Sessions of data drawn at random, on which the copy must write what our solution writes.
    std::vector<Generated> generated;
    std::vector<Edit> solution;  // edits of the starting copy that make ours
    std::vector<VerdictCase> verdicts;
    int line = 0;

    // The first sentence of the words, without its full stop or colon.
    std::string summary() const;
};

// One program's table.
struct LessonTable {
    std::string program;
    std::string file;  // as it is named to a teacher: tables/<program>.toml
    std::vector<Experiment> experiments;
    std::vector<Task> tasks;
};

// The table in `text`. Throws a Failure naming the file and line of anything it cannot take.
LessonTable readLessonTable(std::string_view text, const std::string& program,
                            const std::string& file);

// The table of `program` in the project's folder, tables/<program>.toml; an empty one where
// there is none (a learner's own program has no experiments or tasks).
LessonTable tableOf(const std::filesystem::path& root, const std::string& program);

// The file of a task's drivers, tables/drivers/<program>-<id>.h, where it has one.
std::optional<std::filesystem::path> driversOf(const std::filesystem::path& root, const Task& task);

// The marks around the given lines in a learner's starting copy. They help a learner see the
// lines; the check finds the lines without them (tool/compare.h's givenFound).
extern const char* const givenBegin;
extern const char* const givenEnd;

// A copy that the table's edits make of a program's text; or, where the program no longer fits
// them, why (in words that follow "cannot be made: ") and the text that is missing.
struct Made {
    std::optional<std::string> text;
    std::string why;
    std::string missing;
};

// An experiment's copy of the program's text (named `shown`, as a learner names the file).
Made experimentCopy(const Experiment& experiment, std::string_view program,
                    const std::string& shown);

// A task's starting copy of the program: the task at its top, then the program with the
// starting edits made and the given lines marked. And ours: the start with our edits made.
Made startingCopy(const Task& task, std::string_view program, const std::string& shown);
Made solvedCopy(const Task& task, const std::string& start);

// What is wrong with the task itself as the table gives it (its sample beside its sample
// session, a session with neither a sample nor another, its drivers and sessions): a line each,
// none where all is well. `drivers` are the names of the drivers its file has, nothing where it
// has no file.
std::vector<std::string> taskProblems(const Task& task,
                                      const std::optional<std::vector<std::string>>& drivers);

// The names of the drivers in a task's drivers file: each {"name", ...} of its table.
std::vector<std::string> driverNames(std::string_view drivers);

}  // namespace lessons
