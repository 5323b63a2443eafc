#include "tool/check.h"

#include "tool/deletes.h"
#include "tool/paths.h"
#include "tool/progress.h"
#include "tool/say.h"
#include "tool/text.h"
#include "tool/visible.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace lessons {
namespace {

namespace fs = std::filesystem;

std::string withoutLastLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// Writes the file only where it does not hold the text already, so that its time tells when
// what it holds last changed.
void keepText(const fs::path& file, const std::string& text) {
    if (readTextIfThere(file) != text) {
        writeTextSafely(file, text);
    }
}

// The copy as compiled: the program, where it compiled (with the drivers, where the task has
// them), and the messages the learner sees.
struct Built {
    std::optional<fs::path> program;
    Verdict verdict = Verdict::passes;
    Compiled compiled;
    std::string withDrivers;
};

// The drivers as the check includes them: for a learner's check, as a system header, so that
// the compiler keeps its warnings about our lines to itself (their errors it still reports).
fs::path driversHeader(const CheckInput& input) {
    if (input.driversAsTheyAre) {
        return *input.drivers;
    }
    const fs::path drivers = input.work / "drivers.h";
    keepText(drivers,
             "#if defined(__GNUC__)\n#pragma GCC system_header\n"
             "#elif defined(_MSC_VER)\n#pragma warning(push, 0)\n#endif\n"
             "#include \"" +
                 forMessages(*input.drivers) +
                 "\"\n#if defined(_MSC_VER)\n#pragma warning(pop)\n#endif\n");
    return drivers;
}

// Compiles `text`, written as the snapshot `name`.cpp in the check's folder, into the program
// `name`; where the task has drivers, the snapshot and the drivers as one file, `check`. The
// messages name the copy as the learner does. In the check's flavour for a copy; optimised and
// unchecked for our solution, which is only run.
Compiled compileSnapshot(const CheckInput& input, const std::string& name, const std::string& text,
                         const std::string& check, Flavour flavour) {
    const std::string suffix = input.recipe.word("suffix");
    const fs::path snapshot = input.work / (name + ".cpp");
    keepText(snapshot, text);
    const auto fromRoot = [&input](const fs::path& file) {
        return forMessages(file.lexically_relative(input.root));
    };
    if (!input.drivers) {
        return compileFile(input.recipe, flavour, input.root, fromRoot(snapshot),
                           input.work / (name + suffix));
    }
    // The file names the copy and the drivers, and holds a checksum of what they hold (the
    // drivers' own header too), so that compileFile builds it again when one of them changes.
    const std::string all = input.copyText + readText(*input.drivers) +
                            readTextIfThere(input.drivers->parent_path() / "driver.h").value_or("");
    const fs::path checked = input.work / check;
    keepText(checked, "#include \"" + forMessages(snapshot) + "\"\n#include \"" +
                          forMessages(driversHeader(input)) + "\"\n// " + checksum(all) + "\n");
    Compiled compiled = compileFile(input.recipe, flavour, input.root, fromRoot(checked),
                                    input.work / (name + suffix));
    compiled.messages =
        checkedMessages(compiled.messages, fromRoot(checked), forMessages(input.root) + "/");
    return compiled;
}

// Where the compiler warned of a delete through a pointer to a polymorphic class whose
// destructor is not virtual, the copy built again with each such delete checked as it runs
// (deletes.h): the warning cannot tell a Person* that points to a Person from one that points
// to a Manager, and the run can. Nothing where there is no such warning, or where the check's
// header is missing; and where that build fails (a delete of something other than a pointer),
// the copy runs as it was built.
std::optional<fs::path> withDeletesChecked(const CheckInput& input, const std::string& messages) {
    const fs::path header =
        fs::path(input.recipe.word("project")) / "tool" / "runtime" / "checked_delete.h";
    std::error_code missing;
    if (!fs::is_regular_file(header, missing)) {
        return std::nullopt;
    }
    const std::optional<std::string> checked =
        withCheckedDeletes(input.copyText, warnedDeletes(messages, input.copyName),
                           input.recipe.word("compiler") == "GNU");
    if (!checked) {
        return std::nullopt;
    }
    const std::string name = utf8(pathOf(input.copyName).stem()) + "-deletes";
    const Compiled compiled = compileSnapshot(
        input, name,
        "#include \"" + forMessages(header) + "\"\n#line 1 \"" + input.copyName + "\"\n" + *checked,
        "check-deletes.cpp", Flavour::checked);
    if (!compiled.ok) {
        return std::nullopt;
    }
    return input.work / (name + input.recipe.word("suffix"));
}

// Compiles the text that was read, not the file, which the learner may save again meanwhile:
// a snapshot of it, whose first line tells the compiler (and so its messages, and a sanitizer's
// report) to name it as the learner's copy. Where the task has drivers, the program is the copy
// and the drivers compiled as one file; if that fails, the copy alone is compiled, to tell a
// copy that does not compile from one that lacks what the task names.
Built buildCopy(const CheckInput& input) {
    const std::string stem = utf8(pathOf(input.copyName).stem());
    const std::string suffix = input.recipe.word("suffix");
    const std::string text = "#line 1 \"" + input.copyName + "\"\n" + input.copyText;
    Built built;
    built.compiled = compileSnapshot(input, stem, text, "check.cpp", Flavour::checked);
    if (built.compiled.ok) {
        built.program = withDeletesChecked(input, built.compiled.messages)
                            .value_or(input.work / (stem + suffix));
        return built;
    }
    if (!input.drivers) {
        built.verdict = Verdict::doesNotCompile;
        return built;
    }
    const std::string withDrivers = built.compiled.messages;
    built.compiled =
        compileFile(input.recipe, Flavour::debug, input.root,
                    forMessages((input.work / (stem + ".cpp")).lexically_relative(input.root)),
                    input.work / (stem + "-alone" + suffix));
    // What the learner sees: the messages on the copy alone.
    if (built.compiled.ok) {
        built.verdict = Verdict::missing;
        built.withDrivers = withDrivers;
    } else {
        built.verdict = Verdict::doesNotCompile;
    }
    return built;
}

// A session of the program with the session's input, in `folder`. `leaks`: LeakSanitizer looks
// for memory never given back as the program ends, which takes half of a short run's time.
Outcome runSession(const CheckInput& input, const fs::path& program, const Session& session,
                   const fs::path& inputFile, const fs::path& folder, std::size_t tooMuch,
                   bool leaks = true) {
    writeTextSafely(inputFile, session.input);
    Command command = learnersProgram(program);
    command.input = inputFile;
    command.folder = folder;
    command.timeout = input.timeout;
    command.limits.processor = input.processor;
    command.outputCap = tooMuch - 1;  // stopped once it has written tooMuch bytes
    command.environment = {
        // A leak is told by its report, not by the status: with a status of its own,
        // LeakSanitizer ends the program before libc++ has written what std::cout still holds.
        {"LSAN_OPTIONS", "exitcode=0"},
        // LeakSanitizer is left at each system's default: on for Linux, off for macOS. What
        // memory made with new holds until the program sets it is as fill.h knows it: the
        // default byte, stated, and more of each block than the default 4096 bytes.
        {"ASAN_OPTIONS", "print_legend=0:abort_on_error=0:malloc_fill_byte=" +
                             std::to_string(sanitizerFillByte) + ":max_malloc_fill_size=" +
                             std::to_string(sanitizerFillSize) + (leaks ? "" : ":detect_leaks=0")},
        {"UBSAN_OPTIONS", "print_stacktrace=1"},
        {"LESSONS_DRIVER",
         session.driver.empty() ? std::nullopt : std::optional<std::string>(session.driver)},
    };
    command.environment.insert(command.environment.end(), input.environment.begin(),
                               input.environment.end());
    return run(command);
}

// Our solution, built once for every check of the task: compileFile keeps it while its text,
// the drivers and the recipe are as they were. Optimised and unchecked, since it is only run.
fs::path buildOurs(const CheckInput& input) {
    const Task& task = *input.task;
    CheckInput ours = input;
    ours.copyName = "ours/" + task.program + "-" + task.id + ".cpp";
    ours.copyText = input.oursText;
    ours.work = input.oursWork;
    ours.driversAsTheyAre = false;
    fs::create_directories(ours.work);
    const std::string stem = task.program + "-" + task.id;
    const Compiled compiled =
        compileSnapshot(ours, stem, "#line 1 \"" + ours.copyName + "\"\n" + ours.copyText,
                        "check.cpp", Flavour::unchecked);
    if (!compiled.ok) {
        throw Failure("our solution of the task " + task.id + " of " + task.program +
                      " does not compile, so the data drawn at random cannot be checked: " +
                      compiled.messages.substr(0, compiled.messages.find('\n')) + "; mend tables/" +
                      task.program + ".toml");
    }
    return ours.work / (stem + input.recipe.word("suffix"));
}

// The heading's words for what a drawn session types, or reads with a driver of ours. Drawn
// data may end without a line end, which typedWords does not show, and a read of the last value
// then meets the end of input: so it is said.
std::string drawnWords(const Session& session, bool cut) {
    if (session.driver.empty()) {
        const bool lineEnded = session.input.empty() || session.input.back() == '\n';
        return typedWords(session.input) + (cut         ? ", and then the input ends"
                                            : lineEnded ? ""
                                                        : ", with no line end after it");
    }
    std::string typed = typedWords(session.input);
    if (typed.rfind("typed ", 0) == 0) {
        typed.erase(0, 6);
    }
    return "our code runs instead of your main, and reads the data " + typed + ", a value a line";
}

struct Attempt {
    Session session;
    Outcome outcome;
    Judged judged;
    bool shrunk = false;  // a smaller sample than the one first drawn
};

// A session of drawn data: what our solution writes on it is what the copy must write.
Attempt attemptSample(const CheckInput& input, const fs::path& program, const fs::path& ours,
                      const Generated& entry, const Sample& sample, std::size_t number,
                      const Judging& judging, const fs::path& runs, std::uint32_t seed,
                      bool leaks) {
    Attempt attempt;
    Session& session = attempt.session;
    session.name = entry.name;
    session.input = sample.text();
    session.driver = entry.driver;
    const fs::path folder = runs / "here";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const Outcome expected =
        runSession(input, ours, session, runs / "ours.input", folder, judging.tooMuch);
    if (expected.ending != Ending::exited || expected.code != 0) {
        throw Failure("tables/" + input.task->program + ".toml:" + std::to_string(entry.line) +
                      ": our solution " + describe(expected) + " on data drawn from seed " +
                      std::to_string(seed) + " for \"" + entry.name + "\" (" +
                      typedWords(session.input) +
                      "), so the data cannot be checked; mend the [[task.generated]] entry, or "
                      "our solution");
    }
    session.output = withPlainLineEnds(expected.output);
    session.told = drawnWords(session, sample.cut.has_value());
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    attempt.outcome =
        runSession(input, program, session, runs / "drawn.input", folder, judging.tooMuch, leaks);
    attempt.judged = judgeSession(session, number, attempt.outcome, judging);
    return attempt;
}

// A failure that a smaller case can show too: one of what it writes, or of how it ends, but
// not of a limit reached, which takes seconds to meet each time.
bool shrinkable(Verdict verdict) {
    const Verdict slow[] = {Verdict::stillRunning,     Verdict::tooMuchOutput,
                            Verdict::tooMuchMemory,    Verdict::fileTooLarge,
                            Verdict::tooManyProcesses, Verdict::leftRunning};
    return std::find(std::begin(slow), std::end(slow), verdict) == std::end(slow);
}

// The smallest sample found that still fails as `failing` did: each step tries the samples one
// step smaller and keeps the first that fails alike, as QuickCheck's shrinking does. Bounded in
// tries and in time, so that a check stays quick however large the first sample was.
Attempt smallestFailing(const CheckInput& input, const fs::path& program, const fs::path& ours,
                        const Generated& entry, Sample sample, Attempt failing, std::size_t number,
                        const Judging& judging, const fs::path& runs, std::uint32_t seed) {
    if (!shrinkable(failing.judged.verdict)) {
        return failing;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    constexpr std::size_t mostTries = 300;
    std::size_t tries = 0;
    // LeakSanitizer's look costs half of each run: only a leak needs it to show again.
    const bool leaks = failing.judged.verdict == Verdict::leak;
    for (bool smaller = true; smaller;) {
        smaller = false;
        // Only as many as may still be tried: a large sample has far more than its copies fit.
        for (const Sample& candidate : shrinkings(sample, entry, mostTries - tries)) {
            if (++tries > mostTries || std::chrono::steady_clock::now() > until) {
                return failing;
            }
            Attempt attempt = attemptSample(input, program, ours, entry, candidate, number, judging,
                                            runs, seed, leaks);
            if (attempt.judged.verdict == failing.judged.verdict) {
                sample = candidate;
                failing = std::move(attempt);
                failing.shrunk = true;
                smaller = true;
                break;
            }
        }
    }
    return failing;
}

// The words for a copy that compiles by itself, but not with the drivers: what the task asks
// for, and what the copy lacks or has in another form, then why that stops the check. The
// compiler's messages on our lines would only puzzle, so only --full shows them.
View missingView(const CheckInput& input, const std::string& withDrivers) {
    View view = {{true, "not yet: " + missingWords(withDrivers, input.task->needs) +
                            ". The check's own code uses what the task names, in that form, with "
                            "data of its own: so it does not compile with your copy, though your "
                            "copy compiles by itself."}};
    if (input.full) {
        view.push_back({true, "the compiler's messages on your copy with the check's code:"});
        view.push_back({false, withDrivers.substr(0, withDrivers.find_last_not_of('\n') + 1)});
    } else {
        view.push_back(
            {true, "--full shows the compiler's messages on your copy with the check's code."});
    }
    return view;
}

// "line 12", "lines 12 and 16", "lines 12, 16 and 20".
std::string linesInWords(const std::vector<long>& lines) {
    std::string words = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        words += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
    }
    return words;
}

// What a number that is a fill most likely means, where to look, and where the compiler warned.
std::string neverSetWords(const NeverSet& unset, const std::vector<long>& warned) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(unset.byte));
    std::string words = "a value never set, most likely: line " + std::to_string(unset.line) +
                        " holds " + unset.number;
    if (unset.beyond != 0) {
        const long long by = unset.beyond < 0 ? -unset.beyond : unset.beyond;
        words += ", which is " + std::to_string(by) + (unset.beyond < 0 ? " less" : " more") +
                 " than " + unset.pattern;
    }
    words += ",";
    if (unset.made) {
        words += " the value that " + unset.type +
                 " in memory made with new holds in the check's build until the program sets "
                 "it: AddressSanitizer fills such memory with the byte " +
                 byte +
                 ". So look for a member that a constructor leaves without a value, in an "
                 "object made with new.";
    } else {
        words += " the value that " + unset.type +
                 " holds in the check's build until the program sets it: the build fills each "
                 "local variable, and each member of a local object, that is given no value "
                 "with the byte " +
                 byte +
                 ". So look for a variable declared without a value (int count; where "
                 "int count = 0; was meant) and then read or counted from, or for a member that "
                 "a constructor leaves without one.";
    }
    words +=
        " Reading a value that was never set is undefined behaviour: in another build it may "
        "read as 0, or as anything.";
    if (!warned.empty()) {
        words += " The compiler warned of a value read before it is set at " +
                 linesInWords(warned) + " of your copy (its words stand above).";
    }
    return words;
}

// The name as a destructor's: "Person" of "ns::Box<int>" is "Box".
std::string destructorName(const std::string& type) {
    const std::string plain = type.substr(0, type.find('<'));
    const std::size_t colons = plain.rfind("::");
    return colons == std::string::npos ? plain : plain.substr(colons + 2);
}

std::string withArticle(const std::string& name) {
    const bool vowel =
        !name.empty() && std::string("AEIOUaeiou").find(name[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + name;
}

// What was deleted through what, where, why that is undefined behaviour, and the cure.
std::string throughBaseWords(const DeletedThroughBase& deleted) {
    const std::string at =
        deleted.line > 0 ? " at line " + std::to_string(deleted.line) + " of your copy" : "";
    const std::string rule =
        "Deleting an object through a pointer to a base class is undefined behaviour unless "
        "that class's destructor is virtual";
    if (!deleted.object.empty()) {
        const std::string& base = deleted.base;
        return "it deleted " + withArticle(deleted.object) + " through a pointer to " + base + at +
               ", and " + base + "'s destructor is not virtual. " + rule +
               ": the delete knows only of " + withArticle(base) + ", so in practice only " + base +
               "'s destructor would run, and the " + deleted.object +
               "'s own part would never be destroyed. Give " + base +
               " a virtual destructor (virtual ~" + destructorName(base) +
               "() = default;), and the same delete destroys the whole " + deleted.object + ".";
    }
    const std::string sizes = deleted.made > 0 && deleted.deleted > 0
                                  ? "an object of " + std::to_string(deleted.made) +
                                        " bytes as one of " + std::to_string(deleted.deleted)
                                  : "an object as one of another size than it was made as";
    return "it deleted " + sizes + at +
           " (AddressSanitizer's new-delete-type-mismatch): most likely an object of a derived "
           "class, deleted through a pointer to its base class, whose destructor is not virtual. " +
           rule +
           ". Give the base class a virtual destructor (virtual ~Base() = default;, in its own "
           "name), or delete the object through a pointer to its own class.";
}

}  // namespace

std::string checkedMessages(std::string_view messages, std::string_view checked,
                            std::string_view prefix) {
    const std::string included = "In file included from " + std::string(checked) + ":1:";
    std::string out;
    for (std::string_view line : linesOf(messages)) {
        if (line == included) {
            continue;
        }
        std::string kept(line);
        for (std::size_t at; !prefix.empty() && (at = kept.find(prefix)) != std::string::npos;) {
            kept.erase(at, prefix.size());
        }
        out += kept + '\n';
    }
    // As the shell's $(...) kept them: without the line ends at the end.
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

Judged judgeSession(const Session& session, std::size_t number, const Outcome& outcome,
                    const Judging& judging) {
    const std::string written =
        withPlainLineEnds(std::string_view(outcome.output).substr(0, judging.tooMuch));
    const std::string errors = outcome.errors.substr(0, judging.tooMuch);
    std::string others;
    for (const std::string& other : session.others) {
        others += other + '\x1E';
    }
    const std::string expected = closestOutput(written, session.output, others);
    const std::string typed = !session.told.empty() ? session.told
                              : session.driver.empty()
                                  ? typedWords(session.input)
                                  : "nothing typed; our code runs instead of your main";
    const Shown heading{true, "not yet. Session " + std::to_string(number) + " of " +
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
    const std::string& name = judging.copyName;
    const std::string copyStem = name.substr(0, name.rfind(".cpp"));
    if (outcome.ending == Ending::timedOut && waited) {
        judged.verdict = Verdict::stillRunning;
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
        judged.verdict = Verdict::stillRunning;
        view = {heading,
                {true,
                 "it was still running, and busy, long after its input ran out: most "
                 "likely a loop that does not end at the end of input. What do its reads "
                 "do when nothing more comes? (A read at the end of input stores nothing, "
                 "and every read after it fails at once.)"}};
    } else if (outcome.ending == Ending::tooMuchOutput ||
               outcome.output.size() >= judging.tooMuch) {
        judged.verdict = Verdict::tooMuchOutput;
        view = {heading,
                {true, "it wrote more than " + std::to_string(judging.tooMuch) +
                           " bytes and was stopped: most likely a loop that does not end, at the "
                           "end of input, say."}};
    } else if (outcome.ending == Ending::tooMuchMemory) {
        judged.verdict = Verdict::tooMuchMemory;
        view = {heading,
                {true, "it " + limitReached(outcome, limits) +
                           " and was stopped: most likely a loop that keeps adding to a string "
                           "or a vector, at the end of input, say."}};
    } else if (outcome.ending == Ending::fileTooLarge) {
        judged.verdict = Verdict::fileTooLarge;
        view = {heading,
                {true, "it " + limitReached(outcome, limits) +
                           " and the system stopped it: most likely a loop that keeps writing "
                           "to a file."}};
    } else if (outcome.ending == Ending::tooManyProcesses) {
        judged.verdict = Verdict::tooManyProcesses;
        view = {heading,
                {true, "it " + limitReached(outcome, limits) +
                           " and was stopped: most likely a loop that starts a program (with "
                           "system or fork) again and again."}};
    } else if (const std::optional<DeletedThroughBase> deleted =
                   deletedThroughBase(errors, copyStem)) {
        // The check's own code stops such a delete before it is made, AddressSanitizer as it is
        // made; only AddressSanitizer writes a report, which the caller shows.
        judged.verdict = Verdict::deleteThroughBase;
        view = {heading};
        append(howFar(written, expected));
        view.push_back({true, throughBaseWords(*deleted)});
        judged.reported = deleted->object.empty();
    } else if (sanitizerStopped(errors)) {
        // The sanitizers stop undefined behaviour where it happens, and catch a crash too.
        const bool crashed = errors.find("Sanitizer: SEGV") != std::string::npos;
        judged.verdict = crashed ? Verdict::crashed : Verdict::sanitizer;
        view = {heading};
        append(howFar(written, expected));
        judged.reported = true;
    } else if (outcome.ending == Ending::crashed) {
        judged.verdict = Verdict::crashed;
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
        judged.verdict = Verdict::leftRunning;
        view = {heading,
                {true, "it " + limitReached(outcome, limits) +
                           ", which was then stopped: a program must wait for what it starts "
                           "(system waits; after fork, waitpid does)."}};
    } else if (written != expected) {
        Compared compared = compareOutputs(expected, written);
        judged.verdict = verdictNamed(compared.kind).value_or(Verdict::lineDifferent);
        view = {heading};
        append(compared.view);
        if (const std::optional<NeverSet> unset = neverSetIn(expected, written, judging.fills)) {
            judged.verdict = Verdict::neverSet;
            view.push_back({true, neverSetWords(*unset, judging.unsetWarnings)});
        }
    } else if (leakReported(errors)) {
        // Found as the program ended, after all its output: memory that nothing points to any
        // more, and that was never given back.
        judged.verdict = Verdict::leak;
        view = {heading};
        judged.reported = true;
    } else if (static_cast<int>(outcome.code) != session.status) {
        judged.verdict = Verdict::status;
        view = {
            heading,
            {true, "it wrote just what was expected, but ended with status " +
                       std::to_string(outcome.code) + ", where " + std::to_string(session.status) +
                       " was expected (the value main returns is the status)."}};
    }
    if (judged.verdict != Verdict::passes && judging.full) {
        append(wholeOutputs(expected, written));
    }
    return judged;
}

std::string passedWords(const std::vector<Session>& sessions, bool hasGiven,
                        const std::vector<Generated>& generated, std::uint32_t seed) {
    std::string checked;
    std::size_t count = 0;
    for (const Session& session : sessions) {
        checked += (checked.empty() ? "" : "; ") + std::to_string(++count) + ". " + session.name;
    }
    for (const Generated& entry : generated) {
        const std::size_t first = count + 1;
        count += static_cast<std::size_t>(entry.runs);
        checked += "; " + std::to_string(first) +
                   (count > first ? " to " + std::to_string(count) : "") + ". " + entry.name;
    }
    const std::string drawn =
        generated.empty()
            ? ""
            : ", the data of the last ones drawn at random from seed " + std::to_string(seed);
    return "passes: in each of its " + std::to_string(count) +
           " sessions the program wrote exactly what was expected and ended as expected (" +
           checked + drawn + ")." + (hasGiven ? " The given lines are as they were given." : "");
}

CheckResult checkCopy(const CheckInput& input) {
    const Task& task = *input.task;
    CheckResult result;
    result.checksum = checksum(input.copyText);
    fs::create_directories(input.work);
    Built built = buildCopy(input);
    result.compiled = std::move(built.compiled);
    if (built.verdict == Verdict::doesNotCompile) {
        result.verdict = built.verdict;
        return result;
    }
    if (const auto problem = givenProblem(input.copyText, task.given)) {
        result.verdict = Verdict::givenChanged;
        result.view = {{true, problem->before},
                       {false, withoutLastLineEnd(task.given)},
                       {true, problem->after}};
        return result;
    }
    if (built.verdict == Verdict::missing) {
        result.verdict = Verdict::missing;
        result.withDrivers = built.withDrivers;
        result.view = missingView(input, built.withDrivers);
        return result;
    }

    std::size_t drawnSessions = 0;
    for (const Generated& entry : task.generated) {
        drawnSessions += static_cast<std::size_t>(entry.runs);
    }
    Judging judging;
    judging.sessions = task.sessions.size() + drawnSessions;
    judging.seconds = std::to_string(input.timeout.count());
    judging.full = input.full;
    judging.copyName = utf8(pathOf(input.copyName).filename());
    judging.fills = fillsOf(input.recipe.word("compiler"), !input.recipe.words("fill").empty(),
                            !input.recipe.words("sanitize").empty());
    judging.unsetWarnings = unsetWarnings(result.compiled.messages, input.copyName);
#ifdef _WIN32
    judging.windows = true;
#endif
    // The sessions run in a folder of their own, gone when the check ends: a program that
    // writes, or deletes, files where it runs touches nothing of the learner's or the tool's.
    // A check stopped by Ctrl-C leaves its folder behind; the next one, which has the task's
    // folder to itself (checks of a task take turns), clears it away.
    std::error_code unread;
    for (fs::directory_iterator entry(input.work, unread), end; !unread && entry != end;
         entry.increment(unread)) {
        if (entry->path().filename().string().rfind("runs-", 0) == 0) {
            std::error_code kept;
            fs::remove_all(entry->path(), kept);
        }
    }
    const ScratchFolder runs(input.work / "runs");
    const fs::path folder = runs.path() / "here";
    for (std::size_t i = 0; i < task.sessions.size(); ++i) {
        const Session& session = task.sessions[i];
        // Each session starts in an empty folder, whatever the one before left there.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::create_directories(folder);
        const Outcome outcome =
            runSession(input, *built.program, session,
                       runs.path() / ("session-" + std::to_string(i + 1) + ".input"), folder,
                       judging.tooMuch, session.sample);
        Judged judged = judgeSession(session, i + 1, outcome, judging);
        if (judged.verdict == Verdict::passes) {
            continue;
        }
        if (judged.reported) {
            result.report = outcome.errors.substr(0, judging.tooMuch);
        }
        result.verdict = judged.verdict;
        result.view = std::move(judged.view);
        return result;
    }
    if (drawnSessions > 0) {
        const fs::path ours = buildOurs(input);
        // A learner's check draws from one seed. The tests may ask for more: then a copy that
        // fails goes on to the other seeds, each only until it fails (without shrinking), to
        // tell those on which it passed, since a wrong copy must fail on every seed.
        std::optional<std::uint32_t> failedOn;
        for (std::uint32_t more = 0; more < std::max<std::uint32_t>(input.seeds, 1); ++more) {
            const std::uint32_t seed = input.seed + more;
            Generator generator(seed);
            std::size_t number = task.sessions.size();
            bool failed = false;
            for (const Generated& entry : task.generated) {
                for (int run = 0; run < entry.runs && !failed; ++run) {
                    // LeakSanitizer looks in the sample session, whose paths a leak nearly
                    // always lies on, and in the first drawn session of each entry, the one with
                    // the most data; the others run without it, at half the cost.
                    const Sample sample = generator.draw(entry);
                    Attempt attempt = attemptSample(input, *built.program, ours, entry, sample,
                                                    ++number, judging, runs.path(), seed, run == 0);
                    if (attempt.judged.verdict == Verdict::passes) {
                        continue;
                    }
                    failed = true;
                    if (failedOn) {
                        continue;  // told already, on an earlier seed
                    }
                    attempt =
                        smallestFailing(input, *built.program, ours, entry, sample,
                                        std::move(attempt), number, judging, runs.path(), seed);
                    if (attempt.judged.reported) {
                        result.report = attempt.outcome.errors.substr(0, judging.tooMuch);
                    }
                    result.verdict = attempt.judged.verdict;
                    result.view = std::move(attempt.judged.view);
                    result.drawn = "the data of that session was drawn at random from seed " +
                                   std::to_string(seed) +
                                   (attempt.shrunk ? ", then made as small as it could be while "
                                                     "your copy still fails the same way"
                                                   : "");
                    failedOn = seed;
                }
                if (failed) {
                    break;
                }
            }
            if (!failed) {
                result.passedSeeds.push_back(seed);
            }
        }
        if (failedOn) {
            result.seed = failedOn;
            return result;
        }
        result.passedSeeds.clear();
    }
    result.view = {
        {true, passedWords(task.sessions, !task.given.empty(), task.generated, input.seed)}};
    return result;
}

}  // namespace lessons
