/*
 * Builds a program's experiments and tasks from the TOML text of its table, and makes from the
 * program's source the copies they describe. Control runs downward: tableOf finds the text,
 * readLessonTable walks the root table, and a reader for each kind of entry takes its keys through
 * a Fields and reports what does not fit. The edits gathered there are applied later by
 * applyEdits, on which the three makers of copies rest; solvedCopy takes a starting copy as its
 * text, so a task's start edits come before its solution's. taskProblems then holds a finished
 * task against its own sample and its drivers. Nothing is kept between calls: each result is
 * returned by value.
 */
#include "tool/tables.h"

#include "tool/text.h"
#include "tool/toml.h"
#include "tool/verdict.h"

#include <algorithm>
#include <cctype>

namespace lessons {

// startingCopy writes these two lines around a task's given lines, each indented as the given text
// is.
const char* const givenBegin = "// given: ./run --make checks that these lines stay as they are";
const char* const givenEnd = "// end given";

namespace {

// Words written over several lines read as one line: each line end, and the blanks after it,
// one blank.
std::string joinedLines(std::string_view words) {
    std::string joined;
    for (std::size_t at = 0; at < words.size(); ++at) {
        // The blank put in for a line end is what lets the summaries find a sentence that ends its
        // line: "Swap them.\n  It fails." becomes "Swap them. It fails.", where ". " can be found.
        // Only blanks after the line end are dropped; those before it stay.
        if (words[at] == '\n') {
            joined += ' ';
            while (at + 1 < words.size() && (words[at + 1] == ' ' || words[at + 1] == '\t')) {
                ++at;
            }
        } else {
            joined += words[at];
        }
    }
    return joined;
}

// A task's id becomes part of a file name in driversOf, so neither a slash nor a dot may pass
// here. The cast matters: std::islower and std::isdigit are undefined for a negative char, which a
// byte of a UTF-8 letter can be.
bool isId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) != 0 ||
               std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-';
    });
}

std::string idOf(Fields& fields, const std::string& what) {
    const std::string id = fields.text("id");
    if (!isId(id)) {
        fields.mistake("id", "the id of " + what + " is written in small letters, digits and -");
    }
    return id;
}

// replace/with and also_replace/also_with: the edits of an experiment or a verdict's copy.
std::vector<Edit> pairedEdits(Fields& fields) {
    std::vector<Edit> edits;
    // The order of the pairs is the order of the edits, and applyEdits gives the second the text
    // that the first has already changed. Either pair may be left out, so the result holds none,
    // one or two edits; a caller that needs one checks for itself.
    for (const auto& [replace, with] :
         {std::pair<const char*, const char*>{"replace", "with"}, {"also_replace", "also_with"}}) {
        if (!fields.has(replace)) {
            // Without this, a `with` whose `replace` is missing or misspelt would be passed over
            // here, and the edit lost.
            if (fields.has(with)) {
                fields.mistake(with, std::string(with) + " without " + replace);
            }
            continue;
        }
        const int line = fields.line(replace);
        std::string old = fields.text(replace);
        // An empty text is found at both ends of a program, so applyEdits would say that it stands
        // in more than one place; refused here, the mistake names the key instead.
        if (old.empty()) {
            fields.mistake(replace, std::string(replace) + " needs the text to change");
        }
        edits.push_back({std::move(old), fields.text(with), line});
    }
    return edits;
}

// [[task.start]] and [[task.solution]]: a list of edits, each replace and with.
std::vector<Edit> listedEdits(Fields& fields, const char* key, const std::string& what) {
    // Unlike pairedEdits, this takes any number of edits, kept in the order of the table, and the
    // line of each is that of its whole entry.
    std::vector<Edit> edits;
    for (const Table& entry : fields.entries(key)) {
        Fields edit(entry, fields.file(), what);
        edits.push_back({edit.text("replace"), edit.text("with"), entry.line});
        edit.finish();
    }
    return edits;
}

Experiment readExperiment(const Table& entry, const std::string& program, const std::string& file) {
    Fields fields(entry, file, "an [[experiment]]");
    Experiment experiment;
    experiment.program = program;
    experiment.id = idOf(fields, "an experiment");
    experiment.line = entry.line;
    experiment.words = fields.text("words");
    experiment.edits = pairedEdits(fields);
    // An experiment has to change something, while a verdict's copy, read with the same
    // pairedEdits, may go without edits.
    if (experiment.edits.empty()) {
        fields.mistake("id", "experiment " + experiment.id + " has no replace = ..., the change");
    }
    experiment.input = fields.textOr("input", "");
    const std::pair<const char*, Experiment::Kind> kinds[] = {
        {"output", Experiment::Kind::output},
        {"fails", Experiment::Kind::fails},
        {"warns", Experiment::Kind::warns},
        {"undefined", Experiment::Kind::undefined}};
    // Counted over all four keys, not stopped at the first, so that two answers are refused as
    // well as none: with both output and warns, given is 2. Past the check, kind and expected come
    // from the same single key.
    int given = 0;
    for (const auto& [key, kind] : kinds) {
        if (fields.has(key)) {
            ++given;
            experiment.kind = kind;
            experiment.expected = fields.text(key);
        }
    }
    if (given != 1) {
        fields.mistake("id", "experiment " + experiment.id +
                                 " needs one of output, fails, warns and undefined: what it does");
    }
    fields.finish();
    return experiment;
}

Session readSession(const Table& entry, const std::string& file) {
    Fields fields(entry, file, "a [[task.session]]");
    Session session;
    session.name = fields.text("name");
    session.sample = fields.flag("sample");
    session.driver = fields.textOr("driver", "");
    // A driver stands in for typed input, so the key `input` is refused even when its text is
    // empty: has() asks for the key, not for what it holds. The sample session is compared with
    // typed lines, which a driver's session has none of.
    if (!session.driver.empty() && (session.sample || fields.has("input"))) {
        fields.mistake("driver", "a session with a driver is not the sample, and types nothing");
    }
    session.input = fields.textOr("input", "");
    session.output = fields.text("output");
    session.others = fields.texts("others");
    session.status = static_cast<int>(fields.numberOr("status", 0));
    fields.finish();
    return session;
}

// A [[task.generated]]: its own keys, and every other key a rule that its input may name, a text
// or a list of texts to choose among. A key misspelt is a rule that nothing uses, which
// generatedProblems refuses.
Generated readGenerated(const Table& entry, const std::string& file) {
    Fields fields(entry, file, "a [[task.generated]]");
    Generated generated;
    generated.line = entry.line;
    generated.name = fields.text("name");
    generated.driver = fields.textOr("driver", "");
    generated.runs = static_cast<int>(fields.numberOr("runs", 1));
    generated.cut = fields.flag("cut");
    generated.input = fields.text("input");
    // The five keys left out here are those read by name above; a new key of the entry's own must
    // be added to both places, or it is taken for a rule too.
    for (const auto& [key, value] : entry.entries) {
        if (key == "name" || key == "driver" || key == "runs" || key == "cut" || key == "input") {
            continue;
        }
        // A single text is kept as a list of one, so whoever uses the rules meets one form only:
        // `n = "5"` and `n = ["5"]` give the same rule.
        if (value.kind == Value::Kind::list) {
            generated.rules.emplace_back(key, fields.texts(key));
        } else {
            generated.rules.emplace_back(key, std::vector<std::string>{fields.text(key)});
        }
    }
    fields.finish();
    // The rules can only be judged together, since one may name another, so this waits until all
    // of them are read.
    for (const std::string& problem : generatedProblems(generated)) {
        tableMistake(file, entry.line, "a [[task.generated]] (" + generated.name + "): " + problem);
    }
    return generated;
}

VerdictCase readVerdict(const Table& entry, const std::string& file) {
    Fields fields(entry, file, "a [[task.verdict]]");
    VerdictCase verdict;
    verdict.line = entry.line;
    verdict.verdict = fields.text("verdict");
    if (!verdictNamed(verdict.verdict)) {
        fields.mistake("verdict", "no verdict is called " + verdict.verdict + "; they are " +
                                      allVerdictWords());
    }
    verdict.name = fields.textOr("case", "");
    // Where `from` is left out, the verdict's copy starts from the solved one. Any word but the
    // two is refused before it is turned into a bool, which would otherwise take a misspelt
    // "start" for "solved".
    const std::string from = fields.textOr("from", "solved");
    if (from != "start" && from != "solved") {
        fields.mistake("from", "from is \"start\" (the starting copy) or \"solved\" (ours)");
    }
    verdict.fromStart = from == "start";
    verdict.byCheck = fields.flag("by_check");
    verdict.says = fields.textOr("says", "");
    verdict.saysNot = fields.textOr("says_not", "");
    verdict.edits = pairedEdits(fields);
    fields.finish();
    return verdict;
}

// A [[task.hint]]: its text, and the sessions (by name) and faults (by verdict) it is for, each
// of which must be the task's. One that names neither is for any, as those of `hints` are: a
// task whose hints are for some writes them all so, in the order to show them.
Hint readHint(const Table& entry, const std::string& file, const std::vector<Session>& sessions) {
    // The sessions passed in must be complete, the drawn ones among them, since a name not found
    // there is a mistake.
    Fields fields(entry, file, "a [[task.hint]]");
    Hint hint;
    hint.text = fields.text("text");
    if (hint.text.find('\n') != std::string::npos) {
        fields.mistake("text", "a hint is one line: " + hint.text);
    }
    hint.sessions = fields.texts("sessions");
    for (const std::string& name : hint.sessions) {
        if (std::none_of(sessions.begin(), sessions.end(),
                         [&name](const Session& session) { return session.name == name; })) {
            fields.mistake("sessions", "the task has no session \"" + name + "\"");
        }
    }
    hint.faults = fields.texts("faults");
    for (const std::string& fault : hint.faults) {
        // "passes" is a verdict but no fault, so verdictNamed alone would let through a hint for a
        // task already solved.
        if (!verdictNamed(fault) || fault == "passes") {
            fields.mistake("faults", "no fault is called " + fault +
                                         "; they are the verdicts but "
                                         "passes (line-missing, still-running, ...)");
        }
    }
    fields.finish();
    return hint;
}

Task readTask(const Table& entry, const std::string& program, const std::string& file) {
    Fields fields(entry, file, "a [[task]]");
    Task task;
    task.program = program;
    task.id = idOf(fields, "a task");
    task.line = entry.line;
    task.words = fields.text("words");
    task.sample = fields.text("sample");
    task.needs = fields.textOr("needs", "");
    task.given = fields.textOr("given", "");
    // These hints name no session and no fault, so they are for any. They are added before the
    // [[task.hint]] entries below, and so come first in task.hints.
    for (std::string& text : fields.texts("hints")) {
        if (text.find('\n') != std::string::npos) {
            fields.mistake("hints", "a hint is one line: " + text);
        }
        task.hints.push_back({std::move(text), {}, {}});
    }
    task.start = listedEdits(fields, "start", "a [[task.start]]");
    for (const Table& session : fields.entries("session")) {
        task.sessions.push_back(readSession(session, file));
    }
    for (const Table& generated : fields.entries("generated")) {
        task.generated.push_back(readGenerated(generated, file));
    }
    // Made after both the sessions and the generated entries are read. It is a copy, in which a
    // drawn session has a name and nothing more, so that task.sessions keeps only the written
    // ones, which taskProblems counts.
    std::vector<Session> named = task.sessions;  // what a hint may be for: the drawn ones too
    for (const Generated& generated : task.generated) {
        Session drawn;
        drawn.name = generated.name;
        named.push_back(std::move(drawn));
    }
    for (const Table& hint : fields.entries("hint")) {
        task.hints.push_back(readHint(hint, file, named));
    }
    task.solution = listedEdits(fields, "solution", "a [[task.solution]]");
    for (const Table& verdict : fields.entries("verdict")) {
        task.verdicts.push_back(readVerdict(verdict, file));
    }
    fields.finish();
    return task;
}

// Whether a task's sample agrees with its sample session: the lines typed ("> " before them) are
// what the session types, and the runs of lines between "..." stand in what it writes, in that
// order, whole lines, the first at the start and the last at the end unless "..." stands before
// or after. Blanks at the ends of lines are not compared, since a comment cannot show them.
std::string sampleProblem(const std::string& sample, const Session& session) {
    std::string typed;
    // The line end put in front lets each line, the first too, be sought as "\nline\n", which
    // matches whole lines only: "\n12\n" is not found within "\n112\n".
    std::string shown = "\n";
    for (const std::string_view line : linesOf(sample)) {
        if (line.substr(0, 2) == "> ") {
            typed.append(line.substr(2)).append("\n");
        } else {
            shown.append(line).append("\n");
        }
    }
    // Compared byte for byte, blanks included, unlike the output. Each typed line gets a line end,
    // so a session's input must end in one too, and a sample that types nothing needs an empty
    // input.
    if (typed != session.input) {
        return "its sample types other lines than the sample session";
    }
    const auto withoutEndBlanks = [](const std::string& text) {
        std::string out;
        for (const std::string_view line : linesOf(text)) {
            // For a line of blanks alone, find_last_not_of gives npos, and npos + 1 wraps to 0:
            // the line becomes empty, as it should.
            out.append(line.substr(0, line.find_last_not_of(" \t") + 1)).append("\n");
        }
        return out;
    };
    std::string written = "\n" + withoutEndBlanks(session.output);
    shown = withoutEndBlanks(shown);
    std::vector<std::string> runs;
    // Each run keeps the line end before its "..." and the next starts at the one after it.
    // "\nAge?\n...\nBye\n" has its gap at 5, so the first run is the 6 bytes "\nAge?\n", and the
    // next starts at 9 and is "\nBye\n". Since the search goes on from that line end, two "..."
    // lines in a row are both found.
    for (std::size_t at = 0;;) {
        const std::size_t gap = shown.find("\n...\n", at);
        runs.push_back(
            shown.substr(at, gap == std::string::npos ? std::string::npos : gap + 1 - at));
        if (gap == std::string::npos) {
            break;
        }
        at = gap + 4;
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::string run = runs[i];
        // A "..." at the very start or end leaves a run of a lone line end. Skipping it also skips
        // the test below that ties the first run to the start or the last to the end.
        if (run.empty() || run == "\n") {
            continue;
        }
        if (run.front() != '\n') {
            run.insert(0, "\n");
        }
        const std::size_t found = written.find(run, from);
        const bool last = i + 1 == runs.size();
        if (found == std::string::npos || (i == 0 && found != 0) ||
            (last && found + run.size() != written.size())) {
            return "its sample shows lines that the sample session does not write, or not in "
                   "that place:" +
                   run;
        }
        // One byte is taken back, because the line end that closes this run also opens the next
        // line. With "\nAge?\nHi\nBye\n" written, "\nAge?\n" is found at 0 and `from` becomes 5;
        // "\nBye\n" is then found at 8 and ends at 13, the whole size.
        from = found + run.size() - 1;
    }
    return "";
}

}  // namespace

// Edits run in order, each on the result of those before it, so a later one may change text that
// an earlier one put in. The text to replace must stand exactly once at its turn. The first edit
// that fails ends the work with `text` unset, so no half-changed program gets out; a list without
// edits gives the text back as it came.
Edited applyEdits(std::string text, const std::vector<Edit>& edits) {
    Edited edited;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const Edit& edit = edits[i];
        const std::size_t first = text.find(edit.replace);
        // The first and the last place found are the same only for a text that stands once.
        // Overlapping places count as two: "aa" in "aaa" is found at 0 and at 1.
        if (first == std::string::npos || first != text.rfind(edit.replace)) {
            // Counted from 1, fit for a message; the callers take 1 off again to reach the edit.
            // `how` is the middle of a sentence, to which they add the words before it and the
            // name of the text after it.
            edited.failed = i + 1;
            edited.how = first == std::string::npos ? "no longer stands in"
                                                    : "stands in more than one place in";
            return edited;
        }
        text.replace(first, edit.replace.size(), edit.with);
    }
    edited.text = std::move(text);
    return edited;
}

// The first sentence, without its full stop: "Swap them. It fails." gives "Swap them". With one
// sentence there is no ". " to find, so the stop at the very end is taken off by itself.
std::string Experiment::summary() const {
    const std::string joined = joinedLines(words);
    const std::size_t end = joined.find(". ");
    if (end != std::string::npos) {
        return joined.substr(0, end);
    }
    return !joined.empty() && joined.back() == '.' ? joined.substr(0, joined.size() - 1) : joined;
}

// What follows the first sentence, its last full stop kept: "Swap them. It fails." gives "It
// fails.". It cuts at the same ". " as summary(), so the two neither overlap nor leave out a word,
// and it is empty for one sentence.
std::string Experiment::lesson() const {
    const std::string joined = joinedLines(words);
    const std::size_t end = joined.find(". ");
    return end == std::string::npos ? "" : joined.substr(end + 2);
}

// As for an experiment, but a colon at the end goes too, since a task's words may lead into its
// sample. Where there is no ". ", find gives npos and substr keeps the whole.
std::string Task::summary() const {
    std::string joined = joinedLines(words);
    joined = joined.substr(0, joined.find(". "));
    if (!joined.empty() && (joined.back() == '.' || joined.back() == ':')) {
        joined.pop_back();
    }
    return joined;
}

LessonTable readLessonTable(std::string_view text, const std::string& program,
                            const std::string& file) {
    const Table root = readTable(text, file);
    Fields fields(root, file, "the table");
    fields.entries("texts");  // read already, as the texts were used
    LessonTable table;
    table.program = program;
    table.file = file;
    for (const Table& entry : fields.entries("experiment")) {
        table.experiments.push_back(readExperiment(entry, program, file));
    }
    for (const Table& entry : fields.entries("task")) {
        table.tasks.push_back(readTask(entry, program, file));
    }
    fields.finish();
    // Ids are compared among experiments and among tasks apart, so an experiment and a task may
    // share one. The later of two is blamed: for the ids a, b, a, i = 2 meets j = 0 and the line
    // reported is the third's.
    for (std::size_t i = 0; i < table.experiments.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (table.experiments[j].id == table.experiments[i].id) {
                tableMistake(file, table.experiments[i].line,
                             "a second experiment " + table.experiments[i].id);
            }
        }
    }
    for (std::size_t i = 0; i < table.tasks.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (table.tasks[j].id == table.tasks[i].id) {
                tableMistake(file, table.tasks[i].line, "a second task " + table.tasks[i].id);
            }
        }
    }
    return table;
}

// A program without a table is no mistake: it gets an empty one that still carries its name and
// file. Messages use `shown`, the path below `root`, so they read the same wherever the root lies.
LessonTable tableOf(const std::filesystem::path& root, const std::string& program) {
    const std::filesystem::path file = root / "tables" / (program + ".toml");
    const std::string shown = "tables/" + program + ".toml";
    if (const std::optional<std::string> text = readTextIfThere(file)) {
        return readLessonTable(*text, program, shown);
    }
    LessonTable none;
    none.program = program;
    none.file = shown;
    return none;
}

// Program "ages" and task "sum" look for tables/drivers/ages-sum.h. The error code keeps
// is_regular_file from throwing; a folder of that name, or a file whose state cannot be read,
// counts as no drivers.
std::optional<std::filesystem::path> driversOf(const std::filesystem::path& root,
                                               const Task& task) {
    std::filesystem::path file =
        root / "tables" / "drivers" / (task.program + "-" + task.id + ".h");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        return file;
    }
    return std::nullopt;
}

// Here and in startingCopy `program` is the source text, not the name it is in the readers above.
// `shown` only serves the message. On failure `why` says what went wrong and `missing` holds the
// text that was sought.
Made experimentCopy(const Experiment& experiment, std::string_view program,
                    const std::string& shown) {
    Edited edited = applyEdits(std::string(program), experiment.edits);
    Made made;
    if (!edited.text) {
        made.why = "the text it changes " + edited.how + " " + shown;
        made.missing = experiment.edits[edited.failed - 1].replace;
        return made;
    }
    made.text = std::move(edited.text);
    return made;
}

// The order of the steps counts: the start edits first, then the given lines sought in what those
// left, and the opening comment last, so that neither search can match the task's own words.
Made startingCopy(const Task& task, std::string_view program, const std::string& shown) {
    Made made;
    Edited edited = applyEdits(std::string(program), task.start);
    if (!edited.text) {
        made.why = "the text of its start edit " + std::to_string(edited.failed) + " " +
                   edited.how + " " + shown;
        made.missing = task.start[edited.failed - 1].replace;
        return made;
    }
    std::string text = std::move(*edited.text);
    if (!task.given.empty()) {
        // The marker goes in ahead of the given text and takes its leading blanks, so "    int
        // n;\n" gets markers indented by four. The given text should begin at the start of a line
        // and end in a line end, because the end marker is joined straight onto it.
        const std::string indent = task.given.substr(0, task.given.find_first_not_of(' '));
        edited = applyEdits(
            text,
            {{task.given, indent + givenBegin + "\n" + task.given + indent + givenEnd + "\n", 0}});
        if (!edited.text) {
            made.why = "the text of its given lines " + edited.how + " " + shown;
            made.missing = task.given;
            return made;
        }
        text = std::move(*edited.text);
    }
    // The task as the program's Make paragraph once stated it: its id, its words a line each,
    // and the sample indented further.
    std::string entry = "//   " + task.id + ": ";
    bool first = true;
    // The first line of the words goes beside the id, and the later ones each get a comment line
    // of their own. Every line needs its "//", or the copy would not compile.
    for (const std::string_view line : linesOf(task.words)) {
        entry.append(first ? "" : "\n//     ").append(line);
        first = false;
    }
    for (const std::string_view line : linesOf(task.sample)) {
        entry.append("\n//       ").append(line);
    }
    made.text = "// Your task (./run --make " + task.program + " " + task.id +
                " checks this file; --hint gives a hint, and\n// --watch checks it again each "
                "time you save it). In its sample, \"> \" marks what is typed,\n// and \"...\" "
                "lines left out.\n//\n" +
                entry + "\n//\n" + text;
    return made;
}

// The edits search the whole of `start`. In a copy from startingCopy that takes in the opening
// comment and the given markers, so a text to replace must not stand in the task's words as well,
// nor run across the edge of the given lines.
Made solvedCopy(const Task& task, const std::string& start) {
    Made made;
    Edited edited = applyEdits(start, task.solution);
    if (!edited.text) {
        made.why = "the text of its solution edit " + std::to_string(edited.failed) + " " +
                   edited.how + " the copy";
        made.missing = task.solution[edited.failed - 1].replace;
        return made;
    }
    made.text = std::move(edited.text);
    return made;
}

// Gathers every problem instead of stopping at the first. `drivers` unset means that the task has
// no drivers file; an empty list means a file in which no driver was found, and that still calls
// for `needs`.
std::vector<std::string> taskProblems(const Task& task,
                                      const std::optional<std::vector<std::string>>& drivers) {
    std::vector<std::string> problems;
    const std::string who = "Task " + task.id + " of " + task.program + ": ";
    if (drivers && task.needs.empty()) {
        problems.push_back(who +
                           "it has drivers, so it needs needs = ..., the words for a copy without "
                           "what they use.");
    }
    std::size_t samples = 0;
    // The drivers that sessions and generated entries name, kept for the check the other way round
    // at the end: a driver in the file must be run by one of them.
    std::vector<std::string> run;
    for (std::size_t i = 0; i < task.sessions.size(); ++i) {
        const Session& session = task.sessions[i];
        if (!session.driver.empty()) {
            run.push_back(session.driver);
            if (!drivers ||
                std::find(drivers->begin(), drivers->end(), session.driver) == drivers->end()) {
                problems.push_back(who + "its session " + std::to_string(i + 1) +
                                   " runs the driver " + session.driver +
                                   ", which its drivers file does not have.");
            }
        }
        if (session.sample) {
            ++samples;
            if (const std::string problem = sampleProblem(task.sample, session); !problem.empty()) {
                problems.push_back(who + problem);
            }
        }
    }
    for (const Generated& generated : task.generated) {
        if (generated.driver.empty()) {
            continue;
        }
        run.push_back(generated.driver);
        if (!drivers ||
            std::find(drivers->begin(), drivers->end(), generated.driver) == drivers->end()) {
            problems.push_back(who + "its [[task.generated]] \"" + generated.name +
                               "\" runs the driver " + generated.driver +
                               ", which its drivers file does not have.");
        }
    }
    // Only written sessions count towards the two; a [[task.generated]] does not stand in for the
    // one that the words do not show.
    if (samples != 1 || task.sessions.size() < 2) {
        problems.push_back(who +
                           "it needs one sample session, the one its words show, and one at least "
                           "that they do not.");
    }
    if (drivers) {
        for (const std::string& driver : *drivers) {
            if (std::find(run.begin(), run.end(), driver) == run.end()) {
                problems.push_back(who + "the driver " + driver +
                                   " of its drivers file runs in none of its sessions.");
            }
        }
    }
    return problems;
}

// Finds names by their spelling alone, an opening brace directly before a quoted name and a comma
// directly after it: `{"sum", sum}, {"max", max}` gives sum and max. An entry written `{ "sum"` is
// not seen, and `{"sum"}` is passed over for want of the comma.
std::vector<std::string> driverNames(std::string_view drivers) {
    std::vector<std::string> names;
    for (std::size_t at = drivers.find("{\""); at != std::string_view::npos;
         at = drivers.find("{\"", at + 2)) {
        const std::size_t end = drivers.find('"', at + 2);
        if (end != std::string_view::npos && end + 1 < drivers.size() && drivers[end + 1] == ',') {
            names.emplace_back(drivers.substr(at + 2, end - at - 2));
        }
    }
    return names;
}

}  // namespace lessons
