#include "trying.h"

#include "build.h"
#include "console.h"
#include "diff.h"
#include "messages.h"
#include "nearest.h"
#include "paths.h"
#include "pattern.h"
#include "process.h"
#include "running.h"
#include "sanitizer.h"
#include "say.h"
#include "text.h"
#include "usage.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <system_error>

namespace lessons {
namespace {

namespace fs = std::filesystem;

// How long the unchecked run may take: an optimiser may turn a faulty loop into an endless one.
constexpr int uncheckedSeconds = 5;

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A line that sets off one part of --try's output from the next.
std::string rule(const std::string& words) {
    return "---- " + words + " ----\n";
}

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

std::vector<ExperimentItem> experimentItems(const std::vector<Experiment>& experiments,
                                            std::string_view program, const std::string& shown) {
    std::vector<ExperimentItem> items;
    for (const Experiment& experiment : experiments) {
        const Made made = experimentCopy(experiment, program, shown);
        const char* note = experiment.kind == Experiment::Kind::fails ? " (does not compile)"
                           : experiment.kind == Experiment::Kind::undefined ||
                                   experiment.kind == Experiment::Kind::warns
                               ? " (undefined behaviour)"
                               : "";
        items.push_back({experiment.id, experiment.summary(), note, made.why});
    }
    return items;
}

std::vector<std::string> experimentListing(const std::string& name,
                                           const std::vector<ExperimentItem>& experiments,
                                           const std::string& advice) {
    if (experiments.empty()) {
        return {name +
                " has no experiments: they come with the programs of the project, which "
                "./run with no name lists."};
    }
    std::vector<std::string> lines = {"Experiments with " + name + " (./run --try " + name +
                                      " ID makes one in a copy and runs it):"};
    for (const ExperimentItem& experiment : experiments) {
        lines.push_back("  " + padded(experiment.id, 16) + " " + experiment.summary +
                        experiment.note);
        if (!experiment.stale.empty()) {
            lines.push_back("  " + padded("", 16) + " unavailable: " + experiment.stale + ";");
            lines.push_back("  " + padded("", 16) + " " + advice);
        }
    }
    return lines;
}

bool readsInput(std::string_view source) {
    for (const std::string_view word : {"cin", "stdin", "scanf", "getchar"}) {
        for (std::size_t at = source.find(word); at != std::string_view::npos;
             at = source.find(word, at + 1)) {
            const std::size_t end = at + word.size();
            if ((at == 0 || !isWordCharacter(source[at - 1])) &&
                (end == source.size() || !isWordCharacter(source[end]))) {
                return true;
            }
        }
    }
    return false;
}

std::string typedLines(std::string_view input) {
    std::string typed;
    for (const std::string_view line : linesOf(input)) {
        typed.append(typed.empty() ? "\"" : ", \"").append(line).append("\"");
    }
    return typed;
}

std::string why(std::string_view lesson) {
    return "\n" + rule("why") + folded(lesson);
}

std::string withTried(std::string_view tried, const std::string& name, const std::string& id) {
    const std::string entry = name + " " + id;
    for (const std::string_view line : linesOf(tried)) {
        if (line == entry) {
            return std::string(tried);
        }
    }
    return std::string(tried) + entry + "\n";
}

namespace {

bool inGit(const fs::path& root) {
    try {
        Command command;
        command.program = "git";
        command.arguments = {"-C", utf8(root), "rev-parse", "--git-dir"};
        const Outcome outcome = run(command);
        return outcome.ending == Ending::exited && outcome.code == 0;
    } catch (const std::system_error&) {
        return false;  // no git
    }
}

// How to make an experiment again whose text is gone from the program's source `file`. Where
// git sees no change to the file, the experiment itself is out of date, and its table says so.
std::string staleAdvice(const fs::path& root, const std::string& file, const std::string& table) {
    if (std::string advice = restoreAdvice(root, file); !advice.empty()) {
        return advice;
    }
    if (inGit(root)) {
        return "the experiment no longer fits the program: mend it in " + table;
    }
    return "undo your change to " + file + " to make it again";
}

void say(const std::string& words) {
    std::cerr << said(words);
}

// What a run wrote, then a line end of ./run's own (a blank line, or the end of a last line that
// has none); "(nothing)" where it wrote nothing, so that an empty run is seen.
void showWritten(const std::string& written) {
    if (written.empty()) {
        std::cerr << "(nothing)\n";
        return;
    }
    std::cout << written;
    std::cout.flush();
    std::cerr << '\n';
}

// What ./run says of a run that it stopped at a limit, or that left a process running; empty
// for a run that ended by itself. What a program writes waits in a buffer until it is flushed
// (std::endl flushes), so a program that is stopped loses what is still waiting there.
std::string stoppedWords(const Outcome& outcome, const Command& command) {
    const std::string lost =
        "what it wrote last may be lost with it, if it was still waiting in a buffer";
    switch (outcome.ending) {
    case Ending::timedOut:
        return "it was still running after " +
               std::to_string(
                   std::chrono::duration_cast<std::chrono::seconds>(command.timeout).count()) +
               " seconds, so ./run stopped it; " + lost + ".";
    case Ending::tooMuchOutput:
        return "it wrote more than " + std::to_string(command.outputCap >> 20) +
               " MB, so ./run stopped it; " + lost + ".";
    case Ending::fileTooLarge:
        return "it " + limitReached(outcome, command.limits) + ", so the system stopped it; " +
               lost + ".";
    case Ending::tooMuchMemory:
    case Ending::tooManyProcesses:
        return "it " + limitReached(outcome, command.limits) + ", so ./run stopped it; " + lost +
               ".";
    case Ending::childLeftRunning:
        return "it " + limitReached(outcome, command.limits) + ", and ./run stopped that.";
    case Ending::exited:
    case Ending::crashed: break;
    }
    return "";
}

// The run as ./run builds the programs, optimised and unchecked: stopped after a few seconds,
// past 10 MB of output or at another of a learner's limits, in case the fault made it loop or
// write without end.
void runUnchecked(const fs::path& program, const fs::path& input,
                  const std::vector<std::string>& arguments) {
    Command command = learnersProgram(program);
    command.arguments = arguments;
    command.input = input;
    command.timeout = std::chrono::seconds(uncheckedSeconds);
    command.outputCap = std::size_t{10} << 20;
    Outcome outcome;
    try {
        outcome = run(command);
    } catch (const std::system_error& error) {
        throw Failure(error.what());
    }
    std::cerr << outcome.errors;
    showWritten(outcome.output);
    const std::string lost =
        "what it wrote last may be lost with it, if it was still waiting in a buffer";
    switch (outcome.ending) {
    case Ending::timedOut:
    case Ending::tooMuchOutput:
    case Ending::tooMuchMemory:
    case Ending::fileTooLarge:
    case Ending::tooManyProcesses:
    case Ending::childLeftRunning: say(stoppedWords(outcome, command)); break;
    case Ending::crashed:
#ifdef _WIN32
        say("it crashed (" + describe(outcome).substr(std::string("crashed (").size()) + "; " +
            lost + ".");
#else
        say("it crashed (the system stopped it with signal " +
            signalName(static_cast<int>(outcome.code)) + "); " + lost + ".");
#endif
        break;
    case Ending::exited:
        if (outcome.code != 0) {
            say("it ended with status " + std::to_string(outcome.code) +
                " (0 means that all went well).");
        }
        break;
    }
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// The status a shell would give for the outcome: the exit status, or 128 and the signal.
int shellStatus(const Outcome& outcome) {
    if (outcome.ending == Ending::crashed) {
#ifdef _WIN32
        return static_cast<int>(outcome.code);
#else
        return 128 + static_cast<int>(outcome.code);
#endif
    }
    return outcome.ending == Ending::exited ? static_cast<int>(outcome.code) : 1;
}

// What --try knows of the experiment it makes.
struct Trying {
    Recipe recipe;
    std::string name;  // the program's
    fs::path folder;   // where its copy is, in the tree: name.cpp, and the programs built from it
    std::string copyText;
    std::string input;  // what the experiment types
    bool full = false;
    std::string lesson;
    std::vector<std::string> arguments;  // the learner's, for the program
};

// For an experiment with undefined behaviour, the changed copy runs twice. First as ./run builds
// the programs, optimised and unchecked, which is how such a fault goes unseen: the language
// promises nothing for it, so the optimiser may assume that it never happens, and the copy may
// print something plausible, lose values, or print nothing at all. Then built with the
// sanitizers, which stop it at the fault; their report is trimmed to what a learner needs, and
// the fault is told in plain words. Ends ./run with the sanitized run's status.
int runUndefined(const Trying& trying) {
    const std::string& name = trying.name;
    const fs::path& folder = trying.folder;
    const bool full = trying.full;
    const std::string& lesson = trying.lesson;
    const std::vector<std::string>& arguments = trying.arguments;
    const std::string suffix = trying.recipe.word("suffix");
    const ScratchFolder work(folder / "run");
    // Both runs get the same input, read once; at a terminal, typed before the first run.
    const fs::path input = work.path() / "input";
    const std::string& experimentInput = trying.input;
    const bool reads = readsInput(trying.copyText);
    {
        std::ofstream saved(input, std::ios::binary);
        if (reads) {
            if (inputIsTerminal()) {
                if (!experimentInput.empty()) {
                    say("it runs twice on the same input, which you type first: type " +
                        typedLines(experimentInput) + ", a line at a time, then " +
                        std::string(endOfInputKeys()) + " (end of input).");
                } else {
                    say("it runs twice on the same input, which you type first; this experiment "
                        "is about no input at all: press " +
                        std::string(endOfInputKeys()) + " (end of input) at once.");
                }
            }
            saved << std::cin.rdbuf();
        }
    }

    std::cerr << rule("what the changed program writes as ./run builds it, unchecked");
    runUnchecked(folder / "unchecked" / (name + suffix), input, arguments);

    std::cerr << rule("what it writes built with the sanitizers, which check it as it runs");
    const std::vector<std::string> compiler = trying.recipe.words("command");
    const std::string symbolizer =
        findSymbolizer(compiler.empty() ? "" : compiler.front(), environmentValue("PATH"));
    // Within the same limits as the unchecked run, a learner's.
    Command command = learnersProgram(folder / (name + suffix));
    command.arguments = arguments;
    command.input = input;
    command.timeout = std::chrono::seconds(uncheckedSeconds);
    command.outputCap = std::size_t{10} << 20;
    if (!symbolizer.empty()) {
        // Without one, a report of clang's names no file and no line.
        for (const char* variable : {"ASAN_SYMBOLIZER_PATH", "UBSAN_SYMBOLIZER_PATH"}) {
            if (environmentValue(variable).empty()) {
                command.environment.emplace_back(variable, symbolizer);
            }
        }
    }
    if (!full) {
        const std::string options = environmentValue("ASAN_OPTIONS");
        command.environment.emplace_back("ASAN_OPTIONS",
                                         "print_legend=0" + (options.empty() ? "" : ":" + options));
    }
    Outcome outcome;
    try {
        outcome = run(command);
    } catch (const std::system_error& error) {
        throw Failure(error.what());
    }
    const int status = shellStatus(outcome);
    showWritten(outcome.output);
    const std::string& report = outcome.errors;
    if (const std::string stopped = stoppedWords(outcome, command); !stopped.empty()) {
        say(stopped);
    }
    if (!report.empty()) {
        if (full) {
            std::cerr << rule("the sanitizer's report") << report;
        } else {
            std::cerr << rule(
                "the sanitizer's report, trimmed (--full after the ID shows all of "
                "it)");
            std::cerr << compilerMessages(trimmedReport(report, name), forMessages(folder) + "/");
        }
    }

    std::string finding = sanitizerFinding(report, name);
    const std::string file = name + ".cpp:";
    bool namesLine = false;
    for (std::size_t at = report.find(file); at != std::string::npos && !namesLine;
         at = report.find(file, at + 1)) {
        namesLine = at + file.size() < report.size() &&
                    std::isdigit(static_cast<unsigned char>(report[at + file.size()])) != 0;
    }
    if (!finding.empty() && symbolizer.empty() && !namesLine) {
        finding += "; its report names no line of " + name + ".cpp, for want of llvm-symbolizer";
        finding += " (Install in README.md tells where it comes from)";
    }
    if (!finding.empty()) {
        std::cerr << why((lesson.empty() ? "" : lesson + " ") + "The sanitizer stopped it" +
                         finding + ".");
    } else if (status == 0 && reads && !experimentInput.empty()) {
        std::cerr << why(
            "The sanitizers found nothing this time: the fault shows only with the "
            "experiment's input, " +
            typedLines(experimentInput) + ".");
    } else if (status == 0) {
        std::cerr << why("The sanitizers found nothing this time.");
    }
    return status;
}

}  // namespace

namespace {

// True when the messages match the experiment's pattern (tool/pattern.h), as its test matches
// them.
bool matchesMessages(const std::string& messages, const std::string& pattern) {
    try {
        return Pattern(pattern).foundIn(messages);
    } catch (const std::invalid_argument&) {
        return false;  // a pattern that is none matches nothing
    }
}

// Keeps in mine/tried.txt, once, that the experiment was made, for the list of programs (./run
// alone), which tells how many of each program's a learner has tried. Two runs at once take
// turns, and the file is written whole, then renamed into place.
void rememberTried(const Tree& tree, const std::string& name, const std::string& id) {
    const FileLock lock(tree.tree / "tried.lock", [] {});
    const fs::path tried = tree.root / "mine" / "tried.txt";
    const std::string before = readTextIfThere(tried).value_or("");
    const std::string after = withTried(before, name, id);
    if (after != before) {
        writeTextSafely(tried, after);
    }
}

// Writes the file only where it does not hold the text already, so that a copy made before is
// not compiled again.
void keepText(const fs::path& file, const std::string& text) {
    if (readTextIfThere(file) != text) {
        writeTextSafely(file, text);
    }
}

}  // namespace

int tryExperiment(const fs::path& root, const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        throw Failure("usage: ./run --try NAME [ID [--full] [ARGS...]]; ./run --help tells more");
    }
    const Tree tree = prepare(root, "release");
    const std::vector<Program> programs = programsOf(tree);
    const Wanted wanted = findProgram(arguments.front(), programs, root);
    if (wanted.name.empty() && wanted.file.empty()) {
        throw Failure(noSuchProgram(arguments.front(), programs));
    }
    if (!wanted.file.empty()) {
        // A one-file program of the learner's own, which has none.
        const std::string name = fs::path(wanted.file).stem().string();
        for (const std::string& line : experimentListing(name, {}, "")) {
            std::cout << line << '\n';
        }
        return 0;
    }
    const std::string& name = wanted.name;
    const Program& program = *std::find_if(programs.begin(), programs.end(),
                                           [&name](const Program& p) { return p.name == name; });
    const LessonTable table = tableOf(root, name);
    const std::string source = readText(root / pathOf(program.source));
    const std::vector<ExperimentItem> items =
        experimentItems(table.experiments, source, program.source);
    const bool anyStale = std::any_of(
        items.begin(), items.end(), [](const ExperimentItem& item) { return !item.stale.empty(); });
    const std::string advice = anyStale ? staleAdvice(root, program.source, table.file) : "";
    if (arguments.size() == 1) {
        for (const std::string& line : experimentListing(name, items, advice)) {
            std::cout << line << '\n';
        }
        return 0;
    }

    std::vector<std::string> ids;
    for (const Experiment& experiment : table.experiments) {
        ids.push_back(experiment.id);
    }
    const Found meant = findName(arguments[1], ids);
    if (meant.name.empty()) {
        throw Failure(unknownName(name + " has no experiment", arguments[1], meant.nearest,
                                  "./run --try " + name + " lists them"));
    }
    const std::string& id = meant.name;
    std::size_t next = 2;
    const bool full = arguments.size() > next && arguments[next] == "--full";
    next += full ? 1 : 0;
    const auto found = std::find_if(table.experiments.begin(), table.experiments.end(),
                                    [&id](const Experiment& e) { return e.id == id; });
    const Experiment& experiment = *found;
    const Made made = experimentCopy(experiment, source, program.source);
    if (!made.text) {
        say(id + " cannot be made: " + made.why + ":");
        for (const std::string_view line : linesOf(made.missing)) {
            std::cerr << "    " << line << '\n';
        }
        say(advice + ".");
        const bool others = std::any_of(items.begin(), items.end(),
                                        [](const ExperimentItem& e) { return e.stale.empty(); });
        if (others) {
            say("the other experiments that ./run --try " + name + " lists still work.");
        }
        return 1;
    }

    rememberTried(tree, name, id);
    Trying trying{readRecipe(tree.tree / "one-file.txt"),
                  name,
                  tree.tree / "try" / name / id,
                  *made.text,
                  experiment.input,
                  full,
                  experiment.lesson(),
                  {arguments.begin() + static_cast<long>(next), arguments.end()}};
    std::string& lesson = trying.lesson;
    const std::string& folder = program.source;
    std::cerr << folded("./run --try " + name + " " + id + ": " + experiment.summary() +
                        ", in a copy of " + folder + ".");
    std::cerr << unifiedDiff(folder, source, folder + ", changed", trying.copyText);

    // The copy keeps the program's file name, so that the compiler's messages name it.
    keepText(trying.folder / (name + ".cpp"), trying.copyText);
    const std::string suffix = trying.recipe.word("suffix");
    const bool sanitized =
        experiment.kind == Experiment::Kind::undefined && !trying.recipe.words("sanitize").empty();
    const Compiled compiled =
        compileFile(trying.recipe, sanitized ? Flavour::checked : Flavour::debug, trying.folder,
                    name + ".cpp", trying.folder / (name + suffix));
    const bool asStated = !compiled.ok && experiment.kind == Experiment::Kind::fails &&
                          matchesMessages(compiled.messages, experiment.expected);
    if (!compiled.messages.empty()) {
        std::cerr << rule("what the compiler says about the changed copy");
        if (asStated) {
            printMessages(compiled, full);  // the experiment's own words, which know the change,
                                            // come first
        } else {
            showMessages(compiled, tree, full);
        }
    }
    const std::string restore = restoreAdvice(root, program.source);
    if (!compiled.ok) {
        if (asStated) {
            const std::string known = "It no longer compiles: ";
            if (!lesson.empty()) {
                const std::string told =
                    lesson.rfind(known, 0) == 0 ? lesson.substr(known.size()) : lesson;
                std::cerr << why("It does not compile, as the experiment says: " + told);
            } else {
                std::cerr << why("It does not compile, as the experiment says.");
            }
            explainOnly(compiled, tree);
        } else {
            say("the changed copy does not compile, and not for the reason of this experiment.");
            if (!restore.empty()) {
                say("your own changes to " + program.source + " may be why: " + restore + ".");
            }
        }
        return 1;
    }
    if (experiment.kind == Experiment::Kind::fails) {
        say("this change should not compile, yet it did" +
            (restore.empty() ? "" : "; your own changes to " + program.source + " may be why") +
            ".");
        lesson.clear();  // it tells of a compile that fails, which this one did not
    }
    if (sanitized) {
        // Also built as ./run builds the programs, to run unchecked first. Its messages, if any,
        // are those above again, or the optimiser's, which are long and not the lesson here.
        const Compiled unchecked =
            compileFile(trying.recipe, Flavour::unchecked, trying.folder, name + ".cpp",
                        trying.folder / "unchecked" / (name + suffix));
        if (!unchecked.ok) {
            showMessages(unchecked, tree, full);
            say("the changed copy does not compile as ./run builds the programs; the messages "
                "above say why.");
            return 1;
        }
        std::cerr.flush();
        return runUndefined(trying);
    }

    if (inputIsTerminal() && readsInput(trying.copyText)) {
        if (!trying.input.empty()) {
            say("it reads what you type: type " + typedLines(trying.input) +
                ", a line at a time, then " + std::string(endOfInputKeys()) +
                " (end of input) if it is still waiting.");
        } else {
            say("it reads what you type, but this experiment is about no input at all: press " +
                std::string(endOfInputKeys()) + " (end of input) at once.");
        }
    }
    if (experiment.kind == Experiment::Kind::undefined) {
        say("this compiler cannot build with the sanitizers, so the change runs without them;");
        say("its fault may then go unseen, which is what makes undefined behaviour dangerous.");
    }
    std::cerr << rule("what the changed program writes");
    std::cout.flush();
    std::cerr.flush();
    const int status = runAttended(trying.folder / (name + suffix), trying.arguments);
    if (!lesson.empty()) {
        std::cerr << why(lesson);
    }
    return status;
}

}  // namespace lessons
