#include "check.h"

#include "build.h"
#include "explain.h"

#include "paths.h"
#include "regex.h"
#include "visible.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace lessons {
namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + utf8(path));
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file the configure may leave out (session-<n>.others before any task had one, say).
std::string readIfThere(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored) ? readFile(path) : std::string();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + utf8(path));
    }
}

std::string withoutLastLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

std::vector<Session> readSessions(const fs::path& task) {
    std::ifstream table(task / "sessions.txt");
    if (!table) {
        throw std::runtime_error("cannot read " + utf8(task / "sessions.txt"));
    }
    std::vector<Session> sessions;
    for (std::string line; std::getline(table, line);) {
        if (line.empty()) {
            continue;
        }
        std::istringstream fields(line);
        Session session;
        std::string status;
        std::getline(fields, session.number, '\t');
        std::getline(fields, status, '\t');
        std::getline(fields, session.name, '\t');
        std::getline(fields, session.driver, '\t');
        session.status = std::stoi(status);
        const std::string stem = "session-" + session.number;
        session.input = readFile(task / (stem + ".input"));
        session.output = readFile(task / (stem + ".output"));
        session.others = readIfThere(task / (stem + ".others"));
        sessions.push_back(std::move(session));
    }
    return sessions;
}

std::string recipeWord(const fs::path& recipe, const std::string& setting) {
    const std::vector<std::string> words = recipeFileWords(recipe, setting);
    return words.empty() ? std::string() : words.front();
}

struct CopyCompiled {
    bool ok = false;
    std::string messages;
};

// Compiles `source` (named as from the project's folder) into `program` as the recipe says,
// with the sanitizers where asked, for a check given the recipe itself (the test build's): the
// compiler runs in our own working folder, which the check has made the project's.
CopyCompiled compileCopy(const fs::path& recipe, const std::string& source, const fs::path& program,
                         bool sanitize) {
    Command command;
    const std::vector<std::string> extra =
        sanitize ? recipeFileWords(recipe, "sanitize") : std::vector<std::string>();
    for (const std::string& word : recipeFileWords(recipe, "command")) {
        if (word == "@SOURCE@") {
            command.arguments.push_back(source);
        } else if (word == "@OUTPUT@") {
            command.arguments.push_back(utf8(program));
        } else if (word == "@EXTRA@") {
            command.arguments.insert(command.arguments.end(), extra.begin(), extra.end());
        } else {
            command.arguments.push_back(word);
        }
    }
    if (command.arguments.empty()) {
        throw std::runtime_error("no command to compile with in " + utf8(recipe));
    }
    command.program = command.arguments.front();
    command.arguments.erase(command.arguments.begin());
    command.timeout = std::chrono::minutes(5);  // a sanitized build on a busy machine
    command.outputCap = 64U << 20;
    command.environment = {{"LC_ALL", "C"}};
    const Outcome outcome = run(command);
    return {outcome.ending == Ending::exited && outcome.code == 0, outcome.output + outcome.errors};
}

// The check as it goes: what it shows, and its own words kept for a test's patterns.
class Checker {
public:
    explicit Checker(const TaskCheck& check) : check_(check) {}

    void say(const std::string& words) {
        const std::string line = check_.say + " " + words;
        said_ += line + "\n";
        std::cerr << foldedWords(line);
    }
    void show(const std::string& text) { std::cerr << text << '\n'; }
    void show(const View& view) {
        for (const Shown& line : view) {
            if (line.words) {
                say(line.text);
            } else {
                show(line.text);
            }
        }
    }
    // The compiler's messages and their plain words, which a test's patterns read too.
    void showMessages(const std::string& messages, const std::string& words) {
        if (messages.empty()) {
            return;
        }
        show(messages);
        if (!words.empty()) {
            show(words);
        }
        said_ += messages + "\n" + words + "\n";
    }

    // The verdict: written for ./run, checked for a test, and the end of the check.
    int verdict(const std::string& word) {
        if (!check_.result.empty()) {
            writeFile(check_.result, word + "\n");
        }
        if (check_.expect && word != *check_.expect) {
            return fail("The check's verdict is " + word + ", where " + *check_.expect +
                        " was expected.");
        }
        if (check_.says && !matches(*check_.says)) {
            return fail("The check's words do not match " + *check_.says + ".");
        }
        if (check_.saysNot && matches(*check_.saysNot)) {
            return fail("The check's words or messages match " + *check_.saysNot + ".");
        }
        if (check_.result.empty() && !check_.expect && word != "passes") {
            return fail("The copy does not pass yet (" + word + ").");
        }
        return 0;
    }

private:
    bool matches(const std::string& pattern) const {
        return Regex(ecmaScriptPattern(pattern)).search(said_);
    }
    static int fail(const std::string& why) {
        std::cerr << "check: " << why << '\n';
        return 1;
    }

    const TaskCheck& check_;
    std::string said_;
};

// The copy compiles by itself, but not with the drivers: it lacks what the task names, or has
// it in another form. The compiler's messages on our lines would only puzzle, so only --full
// shows them.
int missing(Checker& checker, const TaskCheck& check, const std::string& messages) {
    const std::string words = missingWords(messages, readIfThere(check.task / "needs.txt"));
    checker.say("not yet: " + words +
                ". Your copy compiles by itself, but not with the check's own code, which uses "
                "what the task names with data of its own.");
    if (check.full) {
        checker.say("the compiler's messages on your copy with the check's code:");
        checker.show(messages.substr(0, messages.find_last_not_of('\n') + 1));
    } else {
        checker.say("--full shows the compiler's messages on your copy with the check's code.");
    }
    return checker.verdict("missing");
}

struct Built {
    std::optional<fs::path> program;  // none: the check has ended
    int status = 0;
};

// Builds the copy with the recipe, from the project's folder, so that the compiler names it as
// the learner does, and shows its messages as ./run does. Where the task has drivers, the
// program is the copy and the drivers compiled as one file; if that fails, the copy alone is
// compiled, to tell a copy that does not compile from one that lacks what the task names.
Built buildCopy(Checker& checker, const TaskCheck& check, const fs::path& runs) {
    const fs::path recipe = fs::absolute(*check.recipe);
    const std::string suffix = recipeWord(recipe, "suffix");
    const std::string family = recipeWord(recipe, "compiler");
    const std::string name =
        utf8(check.copy.filename()).substr(0, utf8(check.copy.filename()).find('.'));
    const std::string source = utf8(check.copy.lexically_relative(check.root));
    const std::string rootPrefix = utf8(check.root) + "/";
    const auto shown = [&](const std::string& messages) {
        checker.showMessages(messages, messages.empty()
                                           ? std::string()
                                           : withoutLastLineEnd(explainMessages(
                                                 messages, family, check.root, recipe)));
    };
    fs::current_path(check.root);

    CopyCompiled compiled;
    if (fs::exists(check.task / "drivers.h")) {
        const fs::path checked = runs / "check.cpp";
        writeFile(checked, "#include \"" + utf8(check.copy) + "\"\n#include \"" +
                               utf8(check.task / "drivers.h") + "\"\n");
        const fs::path program = runs / (name + suffix);
        compiled = compileCopy(recipe, utf8(checked), program, true);
        // Named as the learner names the copy: without the line that says where it was
        // included, and from the project's folder.
        const std::string messages = replaced(
            replaced(compiled.messages, "In file included from " + utf8(checked) + ":1:\n", ""),
            rootPrefix, "");
        if (compiled.ok) {
            shown(messages);
            return {program, 0};
        }
        compiled = compileCopy(recipe, source, runs / (name + "-alone" + suffix), false);
        if (compiled.ok) {
            shown(compiled.messages);
            return {std::nullopt, missing(checker, check, messages)};
        }
    } else {
        const fs::path program = runs / (name + suffix);
        compiled = compileCopy(recipe, source, program, true);
        if (compiled.ok) {
            shown(compiled.messages);
            return {program, 0};
        }
    }
    shown(compiled.messages);
    checker.say(
        "it does not compile: the compiler's messages above say why, starting with the "
        "first error.");
    return {std::nullopt, checker.verdict("does-not-compile")};
}

Outcome runSession(const TaskCheck& check, const fs::path& program, const Session& session,
                   std::size_t tooMuch) {
    Command command = learnersProgram(program);
    command.input = check.task / ("session-" + session.number + ".input");
    command.timeout = check.timeout;
    command.outputCap = tooMuch - 1;  // stopped once it has written tooMuch bytes
    command.environment = {
        // LeakSanitizer is left at each system's default: on for Linux, off for macOS.
        {"ASAN_OPTIONS", "print_legend=0:abort_on_error=0"},
        // A leak is told by its report, not by the status: with a status of its own,
        // LeakSanitizer ends the program before libc++ has written what std::cout still holds.
        {"LSAN_OPTIONS", "exitcode=0"},
        {"UBSAN_OPTIONS", "print_stacktrace=1"},
        {"LESSONS_DRIVER",
         session.driver.empty() ? std::nullopt : std::optional<std::string>(session.driver)},
    };
    command.environment.insert(command.environment.end(), check.environment.begin(),
                               check.environment.end());
    return run(command);
}

}  // namespace

Judged judgeSession(const Session& session, const Outcome& outcome, const Judging& judging) {
    const std::string written =
        withPlainLineEnds(std::string_view(outcome.output).substr(0, judging.tooMuch));
    const std::string errors = outcome.errors.substr(0, judging.tooMuch);
    const std::string expected = closestOutput(written, session.output, session.others);
    const std::string typed = session.driver.empty()
                                  ? typedWords(session.input)
                                  : "nothing typed; our code runs instead of your main";
    const Shown heading{true, "not yet. Session " + session.number + " of " +
                                  std::to_string(judging.sessions) + ", " + session.name + " (" +
                                  typed + "):"};
    Judged judged;
    View& view = judged.view;
    const auto append = [&view](const View& more) {
        view.insert(view.end(), more.begin(), more.end());
    };
    // A loop keeps the processor busy, or waits its turn for one on a busy machine; a program
    // that waits (for a key at the console, in a sleep) hardly does either. Where the system
    // tells, less than a quarter of the time is waiting.
    const auto busy = outcome.busyTime ? outcome.busyTime : outcome.processorTime;
    const bool waited = busy && *busy * 4 < outcome.time;
    const Limits limits = learnersLimits();
    if (outcome.ending == Ending::timedOut && waited) {
        judged.kind = "still-running";
        // In tenths of a second, past what it used: "less than 0.1".
        const long long tenths = outcome.processorTime.value_or(*busy).count() / 100 + 1;
        const std::string used = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        view = {heading,
                {true, "it was still running " + judging.seconds +
                           " seconds after its input ran out, but had used the processor for "
                           "less than " +
                           used +
                           " seconds of them: it was waiting, not looping, most likely for a "
                           "key at the console (system(\"pause\"), say) or in a sleep."}};
    } else if (outcome.ending == Ending::timedOut) {
        judged.kind = "still-running";
        view = {heading,
                {true, "it was still running " + judging.seconds +
                           " seconds after its input ran out: most likely a loop that does not "
                           "end at the end of input. What do its reads do when nothing more "
                           "comes? (A read that fails stores nothing, and fails again at once.)"}};
    } else if (outcome.ending == Ending::tooMuchOutput ||
               outcome.output.size() >= judging.tooMuch) {
        judged.kind = "too-much-output";
        view = {heading,
                {true, "it wrote more than " + std::to_string(judging.tooMuch) +
                           " bytes and was stopped: most likely a loop that does not end, at the "
                           "end of input, say."}};
    } else if (outcome.ending == Ending::tooMuchMemory) {
        judged.kind = "too-much-memory";
        view = {heading,
                {true, "it " + limitReached(outcome, limits) +
                           " and was stopped: most likely a loop that keeps adding to a string "
                           "or a vector, at the end of input, say."}};
    } else if (outcome.ending == Ending::fileTooLarge) {
        judged.kind = "file-too-large";
        view = {heading,
                {true, "it " + limitReached(outcome, limits) +
                           " and the system stopped it: most likely a loop that keeps writing "
                           "to a file."}};
    } else if (outcome.ending == Ending::tooManyProcesses) {
        judged.kind = "too-many-processes";
        view = {heading,
                {true, "it " + limitReached(outcome, limits) +
                           " and was stopped: most likely a loop that starts a program (with "
                           "system or fork) again and again."}};
    } else if (sanitizerStopped(errors)) {
        // The sanitizers stop undefined behaviour where it happens, and catch a crash too.
        const bool crashed = errors.find("Sanitizer: SEGV") != std::string::npos;
        judged.kind = crashed ? "crashed" : "sanitizer";
        view = {heading};
        append(howFar(written, expected));
        if (judging.keepReport) {
            judged.reported = true;
        } else {
            view.push_back({true, std::string(crashed ? "it crashed, and a sanitizer caught it"
                                                      : "a sanitizer stopped it: undefined "
                                                        "behaviour, though what was written so "
                                                        "far may look right") +
                                      ". Its report:"});
            view.push_back({false, errors});
        }
    } else if (outcome.ending == Ending::crashed) {
        judged.kind = "crashed";
        const std::string words = crashWords(outcome.code, judging.windows);
        view = {heading};
        append(howFar(written, expected));
        if (errors.empty()) {
            view.push_back({true, "it crashed: " + words + "."});
        } else {
            view.push_back({true, "it crashed: " + words + ". It wrote to standard error:"});
            view.push_back({false, withoutLastLineEnd(errors)});
        }
    } else if (outcome.ending == Ending::childLeftRunning) {
        judged.kind = "left-running";
        view = {heading,
                {true, "it " + limitReached(outcome, limits) +
                           ", which was then stopped: a program must wait for what it starts "
                           "(system waits; after fork, waitpid does)."}};
    } else if (written != expected) {
        Compared compared = compareOutputs(expected, written);
        judged.kind = compared.kind;
        view = {heading};
        append(compared.view);
    } else if (leakReported(errors)) {
        // Found as the program ended, after all its output: memory that nothing points to any
        // more, and that was never given back.
        judged.kind = "leak";
        view = {heading};
        if (judging.keepReport) {
            judged.reported = true;
        } else {
            std::string place;
            const std::string name = judging.copyName + ":";
            for (std::size_t at = errors.find(name); at != std::string::npos && place.empty();
                 at = errors.find(name, at + 1)) {
                const std::size_t digits = errors.find_first_not_of("0123456789", at + name.size());
                if (digits != at + name.size()) {
                    place = " at " + errors.substr(at, digits - at);
                }
            }
            view.push_back({true, "it wrote just what was expected, but memory made with `new`" +
                                      place +
                                      " is never given back (a leak): delete it once it is no "
                                      "longer needed, or make the object without new. "
                                      "LeakSanitizer's report:"});
            view.push_back({false, errors});
        }
    } else if (static_cast<int>(outcome.code) != session.status) {
        judged.kind = "status";
        view = {
            heading,
            {true, "it wrote just what was expected, but ended with status " +
                       std::to_string(outcome.code) + ", where " + std::to_string(session.status) +
                       " was expected (the value main returns is the status)."}};
    }
    if (judged.kind != "passes" && judging.full) {
        append(wholeOutputs(expected, written));
    }
    return judged;
}

std::string passedWords(const std::vector<Session>& sessions, bool hasGiven) {
    std::string checked;
    for (const Session& session : sessions) {
        checked += (checked.empty() ? "" : "; ") + session.number + ". " + session.name;
    }
    return "passes: in each of its " + std::to_string(sessions.size()) +
           " sessions the program wrote exactly what was expected and ended as expected (" +
           checked + ")." + (hasGiven ? " The given lines are as they were given." : "");
}

std::string ecmaScriptPattern(std::string_view cmakePattern) {
    std::string pattern;
    bool inSet = false;
    for (std::size_t i = 0; i < cmakePattern.size(); ++i) {
        const char c = cmakePattern[i];
        if (c == '\\' && i + 1 < cmakePattern.size()) {
            pattern += c;
            pattern += cmakePattern[++i];
        } else if (inSet) {
            inSet = c != ']';
            pattern += c;
        } else if (c == '[') {
            inSet = true;
            pattern += c;
            // A ']' first in a set (after a '^') is one of its characters.
            if (i + 1 < cmakePattern.size() && cmakePattern[i + 1] == '^') {
                pattern += cmakePattern[++i];
            }
            if (i + 1 < cmakePattern.size() && cmakePattern[i + 1] == ']') {
                pattern += "\\]";
                ++i;
            }
        } else if (c == '.') {
            pattern += "[\\s\\S]";
        } else {
            pattern += c;
        }
    }
    return pattern;
}

std::string foldedWords(std::string_view line) {
    constexpr std::size_t width = 100;
    std::string folded;
    while (line.size() > width) {
        const std::size_t at = line.substr(0, width + 1).rfind(' ');
        if (at == std::string_view::npos || at < 1) {
            break;
        }
        folded.append(line.substr(0, at)).append("\n");
        line.remove_prefix(at + 1);
    }
    return folded.append(line).append("\n");
}

int checkTask(const TaskCheck& asked) {
    TaskCheck check = asked;
    // Absolute, since building the copy moves into the project's folder.
    check.task = fs::absolute(check.task);
    check.copy = fs::absolute(check.copy);
    if (!check.root.empty()) {
        check.root = fs::absolute(check.root);
    }
    if (!check.program.empty()) {
        check.program = fs::absolute(check.program);
    }
    if (!check.result.empty()) {
        check.result = fs::absolute(check.result);
    }
    if (!check.report.empty()) {
        check.report = fs::absolute(check.report);
    }
    Checker checker(check);

    // What the check builds is kept beside the verdict, so that two checks at once (the tests
    // run in parallel) never share it.
    const fs::path runs = (check.result.empty() ? check.task : check.result.parent_path()) / "runs";
    fs::create_directories(runs);

    const std::string given = readFile(check.task / "given.txt");
    if (const auto problem = givenProblem(readFile(check.copy), given)) {
        checker.say(*problem +
                    " The check needs them as they were: they use what the task is about, and "
                    "the program must reach its output through them. They were:");
        checker.show(withoutLastLineEnd(given));
        checker.say(
            "Put them back between the two marks, and make the rest of the program fit "
            "them.");
        return checker.verdict("given-changed");
    }
    if (check.missing) {
        return missing(checker, check, readFile(*check.missing));
    }
    fs::path program = check.program;
    if (check.recipe) {
        const Built built = buildCopy(checker, check, runs);
        if (!built.program) {
            return built.status;
        }
        program = *built.program;
    }

    const std::vector<Session> sessions = readSessions(check.task);
    Judging judging;
    judging.sessions = sessions.size();
    judging.seconds = std::to_string(check.timeout.count() / 1000);
    judging.keepReport = !check.report.empty();
    judging.full = check.full;
    judging.copyName = utf8(check.copy.filename());
#ifdef _WIN32
    judging.windows = true;
#endif
    for (const Session& session : sessions) {
        const Outcome outcome = runSession(check, program, session, judging.tooMuch);
        const Judged judged = judgeSession(session, outcome, judging);
        if (judged.kind == "passes") {
            continue;
        }
        if (judged.reported) {
            writeFile(check.report, outcome.errors.substr(0, judging.tooMuch));
        }
        checker.show(judged.view);
        return checker.verdict(judged.kind);
    }
    checker.say(passedWords(sessions, !given.empty()));
    return checker.verdict("passes");
}

}  // namespace lessons
