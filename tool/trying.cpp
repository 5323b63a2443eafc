#include "trying.h"

#include "build.h"
#include "console.h"
#include "diff.h"
#include "explain.h"
#include "messages.h"
#include "nearest.h"
#include "paths.h"
#include "process.h"
#include "regex.h"
#include "running.h"
#include "sanitizer.h"
#include "say.h"
#include "visible.h"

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

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string summaryOf(const Experiment& experiment) {
    return experiment.summary == "-"
               ? "(the Try paragraph of " + experiment.source + " no longer tells of it)"
               : experiment.summary;
}

// A line that sets off one part of --try's output from the next.
std::string rule(const std::string& words) {
    return "---- " + words + " ----\n";
}

// What a program's file name ends in on this system (.exe on Windows), from the tree's recipe.
std::string programSuffixOf(const Tree& tree) {
    std::string suffix;
    for (const std::string& word : oneFileWords(tree, "suffix")) {
        suffix += word;
    }
    return suffix;
}

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

std::vector<Experiment> readExperiments(std::istream& in) {
    std::vector<Experiment> experiments;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) {
            fields.push_back(field);
        }
        if (fields.size() < 11) {
            continue;
        }
        experiments.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                               fields[6], fields[7], fields[8], fields[9], fields.back()});
    }
    return experiments;
}

std::vector<std::string> experimentListing(
    const std::string& name, const std::vector<Experiment>& experiments,
    const std::function<std::string(const std::string&)>& staleAdvice) {
    const bool any = std::any_of(experiments.begin(), experiments.end(),
                                 [&name](const Experiment& e) { return e.program == name; });
    if (!any) {
        return {name +
                " has no experiments: they come with the programs of the project, which "
                "./run with no name lists."};
    }
    std::vector<std::string> lines = {"Experiments with " + name + " (./run --try " + name +
                                      " ID makes one in a copy and runs it):"};
    for (const Experiment& experiment : experiments) {
        if (experiment.program != name) {
            continue;
        }
        const bool undefined = experiment.kind == "undefined" || experiment.kind == "warns";
        const std::string note = experiment.kind == "fails" ? " (does not compile)"
                                 : undefined                ? " (undefined behaviour)"
                                                            : "";
        lines.push_back("  " + padded(experiment.id, 16) + " " + summaryOf(experiment) + note);
        if (experiment.stale != "-") {
            lines.push_back("  " + padded("", 16) + " unavailable: " + experiment.stale + ";");
            lines.push_back("  " + padded("", 16) + " " + staleAdvice(experiment.source));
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
    for (const std::string& line : linesOf(input)) {
        typed += (typed.empty() ? "\"" : ", \"") + line + "\"";
    }
    return typed;
}

std::string why(std::string_view lesson) {
    return "\n" + rule("why") + folded(lesson);
}

std::string withTried(std::string_view tried, const std::string& name, const std::string& id) {
    const std::string entry = name + " " + id;
    for (const std::string& line : linesOf(tried)) {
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
// git sees no change to the file, the experiment itself is out of date.
std::string staleAdvice(const fs::path& root, const std::string& file) {
    if (std::string advice = restoreAdvice(root, file); !advice.empty()) {
        return advice;
    }
    if (inGit(root)) {
        return "the experiment no longer fits the program: mend it in experiments/CMakeLists.txt";
    }
    return "undo your change to " + file + " to make it again";
}

void say(const std::string& words) {
    std::cerr << said(words);
}

// A folder of its own for one run's files, gone when the run ends.
class WorkFolder {
public:
    WorkFolder() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("lessons-try-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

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

// For an experiment with undefined behaviour, the changed copy runs twice. First as ./run builds
// the programs, optimised and unchecked, which is how such a fault goes unseen: the language
// promises nothing for it, so the optimiser may assume that it never happens, and the copy may
// print something plausible, lose values, or print nothing at all. Then built with the
// sanitizers, which stop it at the fault; their report is trimmed to what a learner needs, and
// the fault is told in plain words. Ends ./run with the sanitized run's status.
int runUndefined(const Tree& tree, const std::string& name, const fs::path& folder, bool full,
                 const std::string& lesson, const std::vector<std::string>& arguments) {
    const WorkFolder work;
    // Both runs get the same input, read once; at a terminal, typed before the first run.
    const fs::path input = work.path() / "input";
    const std::string experimentInput = readFile(folder / "input.txt");
    const bool reads = readsInput(readFile(folder / (name + ".cpp")));
    {
        std::ofstream saved(input, std::ios::binary);
        if (reads) {
            if (inputIsTerminal()) {
                if (!experimentInput.empty()) {
                    say("it runs twice on the same input, which you type first: type " +
                        typedLines(experimentInput) +
                        ", a line at a time, then Ctrl-D (end of input).");
                } else {
                    say("it runs twice on the same input, which you type first; this experiment "
                        "is about no input at all: press Ctrl-D (end of input) at once.");
                }
            }
            saved << std::cin.rdbuf();
        }
    }

    std::cerr << rule("what the changed program writes as ./run builds it, unchecked");
    runUnchecked(folder / "unchecked" / fs::path(name).concat(programSuffixOf(tree)), input,
                 arguments);

    std::cerr << rule("what it writes built with the sanitizers, which check it as it runs");
    const std::vector<std::string> compiler = oneFileWords(tree, "command");
    const std::string symbolizer =
        findSymbolizer(compiler.empty() ? "" : compiler.front(), environmentValue("PATH"));
    // Within the same limits as the unchecked run, a learner's.
    Command command = learnersProgram(folder / fs::path(name).concat(programSuffixOf(tree)));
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

// True when a line of the messages matches the experiment's pattern, as grep -E reads it.
bool matchesLine(const std::string& messages, const std::string& pattern) {
    try {
        const Regex expression(pattern, Regex::Grammar::extended);
        for (const std::string& line : linesOf(messages + "\n")) {
            if (expression.search(line)) {
                return true;
            }
        }
    } catch (const BadPattern&) {
        // A pattern that is no regular expression matches nothing.
    }
    return false;
}

// Keeps in mine/tried.txt, once, that the experiment was made, for the list of programs (./run
// alone), which tells how many of each program's a learner has tried.
void rememberTried(const fs::path& root, const std::string& name, const std::string& id) {
    const fs::path tried = root / "mine" / "tried.txt";
    fs::create_directories(tried.parent_path());
    const std::string before = readFile(tried);
    const std::string after = withTried(before, name, id);
    if (after != before) {
        std::ofstream(tried, std::ios::binary) << after;
    }
}

}  // namespace

int tryExperiment(const fs::path& root, const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        throw Failure("usage: ./run --try NAME [ID [--full] [ARGS...]]; ./run --help tells more");
    }
    const Tree tree = prepare(root, "try");
    std::ifstream programList(tree.tree / "programs.txt");
    const std::vector<Program> programs = readProgramList(programList);
    const Wanted wanted = findProgram(arguments.front(), programs, root);
    std::string name = wanted.name;
    if (!wanted.file.empty()) {
        name = fs::path(wanted.file).stem().string();  // a one-file program, which has none
    }
    if (name.empty()) {
        throw Failure(noSuchProgram(arguments.front(), programs));
    }
    std::ifstream list(tree.tree / "experiments.txt");
    const std::vector<Experiment> experiments = readExperiments(list);
    if (arguments.size() == 1 || !wanted.file.empty()) {
        const auto advice = [&root](const std::string& file) { return staleAdvice(root, file); };
        for (const std::string& line : experimentListing(name, experiments, advice)) {
            std::cout << line << '\n';
        }
        return 0;
    }

    const std::string& id = arguments[1];
    std::size_t next = 2;
    const bool full = arguments.size() > next && arguments[next] == "--full";
    next += full ? 1 : 0;
    const std::vector<std::string> rest(arguments.begin() + static_cast<long>(next),
                                        arguments.end());
    const auto found =
        std::find_if(experiments.begin(), experiments.end(),
                     [&](const Experiment& e) { return e.program == name && e.id == id; });
    if (found == experiments.end()) {
        std::vector<std::string> ids;
        for (const Experiment& experiment : experiments) {
            if (experiment.program == name) {
                ids.push_back(experiment.id);
            }
        }
        const std::string hint = didYouMean(nearestNames(id, ids));
        throw Failure(name + " has no experiment '" + id + "'" +
                      (hint.empty() ? "" : " (" + hint + ")") + "; ./run --try " + name +
                      " lists them");
    }
    Experiment experiment = *found;
    const fs::path folder = fs::path(experiment.copy).parent_path();
    if (experiment.stale != "-") {
        say(id + " cannot be made: " + experiment.stale + ":");
        for (const std::string& line : linesOf(readFile(folder / "missing.txt"))) {
            std::cerr << "    " << line << '\n';
        }
        say(staleAdvice(root, experiment.source) + ".");
        const bool others = std::any_of(
            experiments.begin(), experiments.end(),
            [&name](const Experiment& e) { return e.program == name && e.stale == "-"; });
        if (others) {
            say("the other experiments that ./run --try " + name + " lists still work.");
        }
        return 1;
    }

    rememberTried(root, name, id);
    std::string lesson = experiment.lesson == "-" ? "" : experiment.lesson;
    std::cerr << folded("./run --try " + name + " " + id + ": " + summaryOf(experiment) +
                        ", in a copy of " + experiment.source + ".");
    std::cerr << unifiedDiff(experiment.source, readFile(root / experiment.source),
                             experiment.source + ", changed", readFile(experiment.copy));

    const Compiled compiled = compileTarget(tree, experiment.target, folder);
    const bool asStated = !compiled.ok && experiment.kind == "fails" &&
                          matchesLine(compiled.messages, experiment.pattern);
    if (!compiled.messages.empty()) {
        std::cerr << rule("what the compiler says about the changed copy");
        if (asStated) {
            printMessages(compiled, full);  // the experiment's own words, which know the change,
                                            // come first
        } else {
            showMessages(compiled, tree, full);
        }
    }
    const std::string advice = restoreAdvice(root, experiment.source);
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
            if (!advice.empty()) {
                say("your own changes to " + experiment.source + " may be why: " + advice + ".");
            }
        }
        return 1;
    }
    if (experiment.kind == "fails") {
        say("this change should not compile, yet it did" +
            (advice.empty() ? "" : "; your own changes to " + experiment.source + " may be why") +
            ".");
        lesson.clear();  // it tells of a compile that fails, which this one did not
    }
    if (experiment.kind == "undefined" && experiment.sanitized == "yes") {
        // Also built as ./run builds the programs, to run unchecked first. Its messages, if any,
        // are those above again, or the optimiser's, which are long and not the lesson here.
        const Compiled unchecked = compileTarget(tree, experiment.target + "-unchecked", folder);
        if (!unchecked.ok) {
            showMessages(unchecked, tree, full);
            say("the changed copy does not compile as ./run builds the programs; the messages "
                "above say why.");
            return 1;
        }
        std::cerr.flush();
        return runUndefined(tree, name, folder, full, lesson, rest);
    }

    if (inputIsTerminal() && readsInput(readFile(experiment.copy))) {
        const std::string input = readFile(folder / "input.txt");
        if (!input.empty()) {
            say("it reads what you type: type " + typedLines(input) +
                ", a line at a time, then Ctrl-D (end of input) if it is still waiting.");
        } else {
            say("it reads what you type, but this experiment is about no input at all: press "
                "Ctrl-D (end of input) at once.");
        }
    }
    if (experiment.kind == "undefined") {
        say("this compiler cannot build with the sanitizers, so the change runs without them;");
        say("its fault may then go unseen, which is what makes undefined behaviour dangerous.");
    }
    std::cerr << rule("what the changed program writes");
    std::cout.flush();
    std::cerr.flush();
    const int status = runAttended(folder / fs::path(name).concat(programSuffixOf(tree)), rest);
    if (!lesson.empty()) {
        std::cerr << why(lesson);
    }
    return status;
}

}  // namespace lessons

namespace lessons {
namespace {

// The bytes of `text` from `at` on, made visible: the one byte, or "the end" past it.
std::string byteAt(std::string_view text, std::size_t at) {
    return at < text.size() ? visible(text.substr(at, 1)).text : "the end";
}

// Lines `first` to `last` of `text`, counted from 1, as far as it has them: each whole, made
// visible and numbered, under a heading that says whose they are.
std::string excerpt(const std::string& whose, std::string_view text, std::size_t first,
                    std::size_t last) {
    std::string lines;
    std::size_t line = 1;
    std::size_t shownLast = 0;
    while (!text.empty() && line <= last) {
        const std::size_t end = text.find('\n');
        const std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view here = text.substr(0, size);
        text.remove_prefix(size);
        if (line >= first) {
            const std::string number = std::to_string(line);
            lines += "\n" + std::string(6 - std::min<std::size_t>(6, number.size()), ' ') + number +
                     "  " + visible(here).text;
            shownLast = line;
        }
        ++line;
    }
    if (shownLast == 0) {
        return "\n  " + whose + ": nothing from line " + std::to_string(first) + " on";
    }
    return "\n  " + whose + ", lines " + std::to_string(first) + " to " +
           std::to_string(shownLast) + ":" + lines;
}

// A check that failed: its words on standard error, and status 1.
int failed(const std::string& words) {
    std::cerr << words << '\n';
    return 1;
}

std::string statusWords(const Outcome& outcome) {
    return outcome.ending == Ending::exited ? std::to_string(outcome.code) : describe(outcome);
}

}  // namespace

std::string outputMismatch(std::string_view expected, std::string_view written) {
    std::size_t at = 0;
    while (at < expected.size() && at < written.size() && expected[at] == written[at]) {
        ++at;
    }
    const std::string_view same = expected.substr(0, at);
    const std::size_t line =
        static_cast<std::size_t>(std::count(same.begin(), same.end(), '\n')) + 1;
    const std::size_t lineStart =
        same.rfind('\n') == std::string_view::npos ? 0 : same.rfind('\n') + 1;
    const std::string where = "line " + std::to_string(line) + ", column " +
                              std::to_string(at - lineStart + 1) + ": expected " +
                              byteAt(expected, at) + ", came " + byteAt(written, at);
    const std::string shownExpected = visible(expected).text;
    const std::string shownWritten = visible(written).text;
    std::string report;
    if (shownExpected.size() <= 86 && shownWritten.size() <= 86) {
        report += "\n  expected: " + shownExpected + "\n  came:     " + shownWritten +
                  "\n  first difference at " + where;
    } else {
        // Long: the lines around the first difference, which are the same lines in both.
        const std::size_t first = line > 2 ? line - 2 : 1;
        report += "\n  first difference at " + where +
                  excerpt("expected", expected, first, line + 2) +
                  excerpt("came", written, first, line + 2);
    }
    return report + "\n  (within the quotes, · is a blank and \\n a line end)";
}

int checkExperiment(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return failed(
            "usage: lessons --check-experiment PROBLEMS [BUILD_DIR TARGET PROGRAM INPUT "
            "KIND FILE]");
    }
    std::string problems = readFile(arguments[0]);
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!problems.empty() && blank(problems.back())) {
        problems.pop_back();
    }
    problems.erase(problems.begin(), std::find_if_not(problems.begin(), problems.end(), blank));
    if (!problems.empty()) {
        return failed(problems);
    }
    if (arguments.size() < 7) {
        return 0;  // a check of the table alone
    }
    const std::string& buildFolder = arguments[1];
    const std::string& target = arguments[2];
    const fs::path program = arguments[3];
    const fs::path input = arguments[4];
    const std::string& kind = arguments[5];
    const std::string stated = readFile(arguments[6]);

    if (kind == "fails") {
        Command build;
        build.program = "cmake";
        build.arguments = {"--build", buildFolder, "--target", target};
        build.timeout = std::chrono::hours(1);
        build.outputCap = std::size_t{1} << 30;
        const Outcome outcome = run(build);
        const std::string log = outcome.output + outcome.errors;
        if (outcome.ending == Ending::exited && outcome.code == 0) {
            return failed(target + " compiled, but this experiment is one that does not");
        }
        if (!Regex(stated, Regex::Grammar::extended).search(log)) {
            return failed(target + " did not compile, but not for the stated reason: nothing in " +
                          "the compiler's message matches\n  " + stated + "\n" + log);
        }
        return 0;
    }

    if (kind == "warns") {
        // Compiled afresh by the one-file recipe, as ./run --try compiles it (with the
        // warnings), since a target that is up to date says nothing. Its lesson is the warning,
        // so the warning must be told in plain words too.
        const fs::path folder = program.parent_path();
        const fs::path recipe = fs::path(buildFolder) / "one-file.txt";
        const std::string source = utf8(program.filename()) + ".cpp";
        fs::path warned = program;
        warned += "-warned";
        Command build;
        const std::vector<std::string> words =
            oneFileCommand(recipeFileWords(recipe, "command"), source, utf8(warned), {});
        if (words.empty()) {
            return failed("no recipe for one-file programs in " + utf8(recipe));
        }
        build.program = words.front();
        build.arguments.assign(words.begin() + 1, words.end());
        build.folder = folder;
        build.timeout = std::chrono::minutes(5);
        build.outputCap = std::size_t{64} << 20;
        build.environment = {{"LC_ALL", "C"}};
        const Outcome outcome = run(build);
        const std::string messages = outcome.output + outcome.errors;
        if (outcome.ending != Ending::exited || outcome.code != 0) {
            return failed(target + " did not compile, but this experiment is one that does:\n" +
                          messages);
        }
        if (!Regex(stated, Regex::Grammar::extended).search(messages)) {
            return failed(target + " compiled, but without the stated warning: nothing in the " +
                          "compiler's message matches\n  " + stated + "\n" + messages);
        }
        std::string family;
        for (const std::string& word : recipeFileWords(recipe, "compiler")) {
            family += word;
        }
        if (explainMessages(messages, family, folder, recipe).empty()) {
            return failed(target + " compiled with the stated warning, but ./run says nothing " +
                          "of it in plain words:\n" + messages);
        }
        return 0;
    }

    if (!fs::exists(program)) {
        return failed(utf8(program) + " is missing: build the tests first");
    }
    Command command;
    command.program = program;
    command.input = input;
    command.timeout = std::chrono::seconds(60);
    const Outcome outcome = run(command);
    const std::string shownInput = visible(readFile(input)).text;
    const std::string status = statusWords(outcome);
    const bool ended = outcome.ending == Ending::exited && outcome.code == 0;

    if (kind == "undefined") {
        if (ended) {
            return failed(target + " ran to its end (status 0) with input " + shownInput +
                          ", but the sanitizers should have stopped it with a report matching\n  " +
                          stated + "\n" + outcome.errors);
        }
        if (!Regex(stated, Regex::Grammar::extended).search(outcome.errors)) {
            return failed(target + " stopped (" + status + ") with input " + shownInput +
                          ", but not for the stated reason: nothing in what it wrote to " +
                          "standard error matches\n  " + stated + "\n" + outcome.errors);
        }
        return 0;
    }

#ifdef _WIN32
    const std::string written = withPlainLineEnds(outcome.output);  // a Windows program's text mode
#else
    const std::string& written = outcome.output;
#endif
    if (ended && written == stated) {
        return 0;
    }
    std::string report = target + " with input " + shownInput + " ended with status " + status;
    if (written != stated) {
        report += " and did not write what the experiment says." + outputMismatch(stated, written);
    }
    if (!outcome.errors.empty()) {
        report += "\n  standard error:\n" + outcome.errors;
    }
    return failed(report);
}

}  // namespace lessons
