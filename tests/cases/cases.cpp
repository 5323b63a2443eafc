// The tables' cases, each a test of its own, read by the tool's own reader and made by the tool's
// own code, the very path a learner's ./run --try and ./run --make take:
//   Experiment.<program>.<id>   the change compiles and writes its output, or fails to compile
//                               with its message, or compiles with its warning and the plain
//                               words for it, or is stopped by the sanitizers with its report;
//   Task.<program>.<id>         the task as its table gives it is whole (its sample agrees with
//                               its sample session, its drivers with its sessions), and our
//                               solution passes its check without a warning;
//   Checker.<verdict>.<program>[.<case>]
//                               a copy with one fault (or none, written otherwise than ours)
//                               gets that verdict, with words that match its pattern;
//   Tables.<what>               what holds across the tables.
// A test's name has `_` where an id has `-`, which a test filter would read as "all but".
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cases.h"
#include "text.h"
#include "tool/build.h"
#include "tool/check.h"
#include "tool/explain.h"
#include "tool/generate.h"
#include "tool/messages.h"
#include "tool/paths.h"
#include "tool/pattern.h"
#include "tool/process.h"
#include "tool/programs.h"
#include "tool/sanitizer.h"
#include "tool/say.h"
#include "tool/tables.h"
#include "tool/text.h"
#include "tool/visible.h"

namespace {

namespace fs = std::filesystem;

using cases::addTest;
using cases::root;
using cases::testName;
using cases::tree;
using cases::workFolder;

lessons::Recipe recipe() {
    return lessons::readRecipe(tree / "one-file.txt");
}

// As learners' ./run matches a table's pattern (tool/pattern.h).
bool matches(const std::string& text, const std::string& pattern) {
    return lessons::Pattern(pattern).foundIn(text);
}

lessons::Outcome runProgram(
    const fs::path& program, const fs::path& folder, const std::string& input,
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {}) {
    lessons::writeTextSafely(folder / "input.txt", input);
    lessons::Command command;
    command.program = program;
    command.input = folder / "input.txt";
    command.folder = folder;
    command.timeout = std::chrono::seconds(60);
    command.environment = std::move(environment);
    return lessons::run(command);
}

// The whole of an outcome, for a failure message.
std::string told(const lessons::Outcome& outcome) {
    return lessons::describe(outcome) + "\nstandard error:\n" + outcome.errors;
}

struct Program {
    std::string name;
    std::string source;  // from the project's folder
    std::string text;
};

void checkExperiment(const Program& program, const lessons::Experiment& experiment) {
    using Kind = lessons::Experiment::Kind;
    const lessons::Made made = lessons::experimentCopy(experiment, program.text, program.source);
    ASSERT_TRUE(made.text) << "Experiment " << experiment.id << " of " << program.name << ": "
                           << made.why << ":\n"
                           << made.missing
                           << "\nEither the program was changed there (undo the change) or the "
                              "experiment no longer fits it (mend it in tables/"
                           << program.name << ".toml).";
    const fs::path folder = workFolder("experiment-" + program.name + "-" + experiment.id);
    lessons::writeTextSafely(folder / (program.name + ".cpp"), *made.text);
    const lessons::Recipe made_recipe = recipe();
    const std::string suffix = made_recipe.word("suffix");
    const bool sanitized = experiment.kind == Kind::undefined;
    if (sanitized && made_recipe.words("sanitize").empty()) {
        GTEST_SKIP() << made_recipe.word("missing") << ", which this experiment needs";
    }
    const lessons::Compiled compiled = lessons::compileFile(
        made_recipe, sanitized ? lessons::Flavour::checked : lessons::Flavour::debug, folder,
        program.name + ".cpp", folder / (program.name + suffix));
    if (experiment.kind == Kind::fails) {
        ASSERT_FALSE(compiled.ok) << "it compiled, but this experiment is one that does not";
        EXPECT_TRUE(matches(compiled.messages, experiment.expected))
            << "it did not compile, but not for the stated reason: nothing in the compiler's "
               "message matches\n  "
            << experiment.expected << "\n"
            << compiled.messages;
        return;
    }
    ASSERT_TRUE(compiled.ok) << "it does not compile:\n" << compiled.messages;
    if (experiment.kind == Kind::warns) {
        EXPECT_TRUE(matches(compiled.messages, experiment.expected))
            << "it compiled, but without the stated warning: nothing in the compiler's message "
               "matches\n  "
            << experiment.expected << "\n"
            << compiled.messages;
        // Its lesson is the warning, so the warning must be told in plain words too; what the
        // copy then does is undefined, so it is not run.
        EXPECT_NE(lessons::explainMessages(compiled.messages, made_recipe.word("compiler"), folder,
                                           made_recipe.file),
                  "")
            << "it compiled with the stated warning, but ./run says nothing of it in plain "
               "words:\n"
            << compiled.messages;
        return;
    }
    const lessons::Outcome outcome =
        runProgram(folder / (program.name + suffix), folder, experiment.input);
    const std::string typed = "with input " + lessons::visible(experiment.input).text;
    if (experiment.kind == Kind::undefined) {
        EXPECT_FALSE(outcome.ending == lessons::Ending::exited && outcome.code == 0)
            << "it ran to its end " << typed
            << ", but the sanitizers should have stopped it with a report matching\n  "
            << experiment.expected << "\n"
            << outcome.errors;
        EXPECT_TRUE(matches(outcome.errors, experiment.expected))
            << "it stopped " << typed
            << ", but not for the stated reason: nothing in its report matches\n  "
            << experiment.expected << "\n"
            << told(outcome);
        return;
    }
    EXPECT_TRUE(outcome.ending == lessons::Ending::exited && outcome.code == 0)
        << "it ended " << typed << ": " << told(outcome);
    EXPECT_TRUE(harness::sameText(lessons::withPlainLineEnds(outcome.output), experiment.expected))
        << typed;
}

// The data drawn at random for the tasks' checks comes from this seed, printed; set LESSONS_SEED
// to replay or vary it, and LESSONS_SEEDS to check each copy on that many seeds in a row.
std::uint32_t fromEnvironment(const char* name, std::uint32_t otherwise) {
    const char* chosen = std::getenv(name);
    const auto parsed =
        static_cast<std::uint32_t>(chosen != nullptr ? std::strtoul(chosen, nullptr, 10) : 0);
    return parsed != 0 ? parsed : otherwise;
}

std::uint32_t seed() {
    static const std::uint32_t value = [] {
        const std::uint32_t used = fromEnvironment("LESSONS_SEED", 20270105U);
        std::cout << "data drawn at random from seed " << used
                  << " (set LESSONS_SEED to change it, LESSONS_SEEDS for more seeds in a row)\n";
        return used;
    }();
    return value;
}

// A check as a learner's ./run --make makes it, of `text` as the copy, in a folder of the test's
// own that stands for the project's (so that the copy is mine/<program>-<id>.cpp there). Our
// solution, `ours`, is built once for all the task's checks, and says what the copy must write
// on the data drawn at random, from `seeds` seeds in a row from `firstSeed`.
lessons::CheckResult checked(const lessons::Task& task, const std::string& name,
                             const std::string& text, bool asLearner, const std::string& ours,
                             std::uint32_t firstSeed = seed(),
                             std::uint32_t seeds = fromEnvironment("LESSONS_SEEDS", 1)) {
    const fs::path folder = workFolder(name);
    const std::string copy = "mine/" + task.program + "-" + task.id + ".cpp";
    lessons::writeTextSafely(folder / copy, text);
    lessons::CheckInput input;
    input.task = &task;
    input.copyName = copy;
    input.copyText = text;
    input.root = folder;
    input.recipe = recipe();
    input.work = folder / "check";
    input.drivers = lessons::driversOf(root, task);
    input.driversAsTheyAre = !asLearner;
    input.oursText = ours;
    input.oursWork = tree / "tests" / "cases" / "ours" / (task.program + "-" + task.id);
    input.seed = firstSeed;
    input.seeds = seeds;
    const std::vector<std::string> command = input.recipe.words("command");
    const char* path = std::getenv("PATH");
    const std::string symbolizer = lessons::findSymbolizer(command.empty() ? "" : command.front(),
                                                           path == nullptr ? "" : path);
    for (const char* variable : {"ASAN_SYMBOLIZER_PATH", "UBSAN_SYMBOLIZER_PATH"}) {
        input.environment.emplace_back(variable, symbolizer);
    }
    return lessons::checkCopy(input);
}

// All that a check says: the compiler's messages, their plain words, and its own lines.
std::string saidBy(const lessons::CheckResult& result, const lessons::Recipe& made_recipe,
                   const fs::path& folder) {
    std::string said = result.compiled.messages + "\n";
    if (!result.compiled.messages.empty()) {
        said += lessons::explainMessages(result.compiled.messages, made_recipe.word("compiler"),
                                         folder, made_recipe.file);
    }
    for (const lessons::Shown& line : result.view) {
        said += line.text + "\n";
    }
    return said + result.report + result.drawn;
}

void checkTask(const Program& program, const lessons::Task& task) {
    std::optional<std::vector<std::string>> drivers;
    if (const auto file = lessons::driversOf(root, task)) {
        drivers = lessons::driverNames(lessons::readText(*file));
    }
    for (const std::string& problem : lessons::taskProblems(task, drivers)) {
        ADD_FAILURE() << problem;
    }
    const lessons::Made start = lessons::startingCopy(task, program.text, program.source);
    ASSERT_TRUE(start.text) << "Task " << task.id << " of " << program.name
                            << " cannot be made: " << start.why << ":\n"
                            << start.missing;
    const lessons::Made solved = lessons::solvedCopy(task, *start.text);
    ASSERT_TRUE(solved.text) << "Task " << task.id << " of " << program.name << ": " << solved.why
                             << ":\n"
                             << solved.missing;
    // Ours, with the drivers as they are: no warning, neither in our copy nor in our drivers.
    const lessons::CheckResult result =
        checked(task, "task-" + program.name + "-" + task.id, *solved.text, false, *solved.text);
    EXPECT_EQ(result.verdict, lessons::Verdict::passes)
        << lessons::verdictWord(result.verdict) << ":\n"
        << saidBy(result, recipe(), tree);
    EXPECT_EQ(result.compiled.messages, "") << "our solution, or our drivers, earn a warning";
}

void checkVerdict(const Program& program, const lessons::Task& task,
                  const lessons::VerdictCase& verdict, const std::string& name) {
    const auto expected = lessons::verdictNamed(verdict.verdict);
    ASSERT_TRUE(expected);
    const lessons::Recipe made_recipe = recipe();
    if ((verdict.verdict == "sanitizer" || verdict.verdict == "leak") &&
        made_recipe.words("sanitize").empty()) {
        GTEST_SKIP() << made_recipe.word("missing") << ", which this verdict needs";
    }
    if (verdict.verdict == "never-set" && made_recipe.words("fill").empty()) {
        GTEST_SKIP() << "this compiler cannot fill a value never set with a pattern "
                        "(-ftrivial-auto-var-init=pattern), which this verdict needs";
    }
#ifndef __linux__
    // LeakSanitizer, which AddressSanitizer runs as a program ends, is on by default on Linux
    // only: it is off on macOS, and cl's AddressSanitizer has none.
    if (verdict.verdict == "leak") {
        GTEST_SKIP() << "LeakSanitizer is on by default on Linux only, which this verdict needs";
    }
#endif
    const lessons::Made start = lessons::startingCopy(task, program.text, program.source);
    ASSERT_TRUE(start.text) << start.why;
    const lessons::Made solved = lessons::solvedCopy(task, *start.text);
    ASSERT_TRUE(solved.text) << solved.why;
    const lessons::Edited copy =
        lessons::applyEdits(verdict.fromStart ? *start.text : *solved.text, verdict.edits);
    ASSERT_TRUE(copy.text) << "the text of its edit " << copy.failed << " " << copy.how << " "
                           << (verdict.fromStart ? "the starting copy" : "our solution") << ":\n"
                           << verdict.edits.at(copy.failed - 1).replace;
    const auto judge = [&](const lessons::CheckResult& result) {
        const std::string said =
            saidBy(result, made_recipe, tree / "tests" / "cases" / "work" / name);
        EXPECT_EQ(lessons::verdictWord(result.verdict), verdict.verdict) << said;
        if (!verdict.says.empty()) {
            EXPECT_TRUE(matches(said, verdict.says))
                << "the check's words do not match " << verdict.says << ":\n"
                << said;
        }
        if (!verdict.saysNot.empty()) {
            EXPECT_FALSE(matches(said, verdict.saysNot))
                << "the check's words or messages match " << verdict.saysNot << ":\n"
                << said;
        }
    };
    const lessons::CheckResult result =
        checked(task, name, *copy.text, verdict.byCheck, *solved.text);
    judge(result);
    if (*expected == lessons::Verdict::passes && !verdict.byCheck) {
        EXPECT_EQ(result.compiled.messages, "") << "a right copy of ours earns a warning";
    }
    // With LESSONS_SEEDS, a copy that fails must fail on the data of every seed: one that passes
    // on some is caught by luck.
    EXPECT_EQ(result.passedSeeds, std::vector<std::uint32_t>{})
        << "it failed on the data drawn from seed " << result.seed.value_or(0)
        << ", but passed on the data of these seeds";
}

}  // namespace

void cases::addProgramTables() {
    std::ifstream list(tree / "programs.txt");
    for (const lessons::Program& listed : lessons::readProgramList(list)) {
        auto program = std::make_shared<Program>(
            Program{listed.name, listed.source, lessons::readText(root / listed.source)});
        std::shared_ptr<lessons::LessonTable> table;
        try {
            table = std::make_shared<lessons::LessonTable>(lessons::tableOf(root, listed.name));
        } catch (const lessons::Failure& failure) {
            const std::string why = failure.what();
            addTest("Tables", listed.name + "_reads", __FILE__, __LINE__, [why] { FAIL() << why; });
            continue;
        }
        const std::string file = (root / table->file).string();
        for (const lessons::Experiment& experiment : table->experiments) {
            addTest("Experiment." + program->name, experiment.id, file.c_str(), experiment.line,
                    [program, table, &experiment] { checkExperiment(*program, experiment); });
        }
        std::map<std::string, int> counts;
        for (const lessons::Task& task : table->tasks) {
            addTest("Task." + program->name, task.id, file.c_str(), task.line,
                    [program, table, &task] { checkTask(*program, task); });
            for (const lessons::VerdictCase& verdict : task.verdicts) {
                // A second copy with the same verdict for the same program, unnamed, is
                // numbered: Checker.leak.teller_menu.2.
                std::string name = program->name;
                if (!verdict.name.empty()) {
                    name += "." + verdict.name;
                } else if (const int count = ++counts[verdict.verdict]; count > 1) {
                    name += "." + std::to_string(count);
                }
                const std::string suite = "Checker." + testName(verdict.verdict);
                const std::string work = suite + "." + testName(name);
                addTest(suite, name, file.c_str(), verdict.line,
                        [program, table, &task, &verdict, work] {
                            checkVerdict(*program, task, verdict, work);
                        });
            }
        }
    }
}

namespace {

// What holds across the tables: each program has an experiment and a task at least, and each
// table is a program's. Where a table cannot be read, its test fails with the reason.
void addChecksOfTheTables() {
    std::ifstream list(tree / "programs.txt");
    std::vector<std::string> names;
    for (const lessons::Program& listed : lessons::readProgramList(list)) {
        names.push_back(listed.name);
    }
    addTest("Tables", "EveryProgramHasAnExperimentAndATask", __FILE__, __LINE__, [names] {
        for (const std::string& name : names) {
            const lessons::LessonTable table = lessons::tableOf(root, name);
            EXPECT_FALSE(table.experiments.empty()) << name << " has no experiment";
            EXPECT_FALSE(table.tasks.empty()) << name << " has no task";
        }
    });
    // A check meets every boundary that its drawn data names, whatever the seed: each task's
    // entries drawn as a check draws them, one generator for all of them.
    addTest("Tables", "DrawnDataMeetsEveryBoundaryInEveryCheck", __FILE__, __LINE__, [names] {
        for (const std::string& name : names) {
            for (const lessons::Task& task : lessons::tableOf(root, name).tasks) {
                for (std::uint32_t one = seed(); one < seed() + 20; ++one) {
                    lessons::Generator generator(one);
                    for (const lessons::Generated& entry : task.generated) {
                        for (int run = 0; run < entry.runs; ++run) {
                            generator.draw(entry);
                        }
                    }
                    for (const lessons::Generated& entry : task.generated) {
                        EXPECT_EQ(generator.undrawn(entry), std::vector<std::string>{})
                            << "tables/" << name << ".toml:" << entry.line << ": a check of task "
                            << task.id << " with seed " << one
                            << " does not draw all of these; give it more runs";
                    }
                }
            }
        }
    });
    // A copy wrong on some data only, which the data of one seed may miss (a team written one
    // less where it is odd and past the boundaries): checked on many seeds, it is told by those
    // on which it passed, which the verdict cases' test asks to be none.
    addTest("Tables", "ACopyWrongOnSomeDrawsIsToldTheSeedsItPassedOn", __FILE__, __LINE__, [] {
        const lessons::LessonTable table = lessons::tableOf(root, "staff_roster");
        const lessons::Task& task = table.tasks.at(0);
        const std::string source = "records/staff_roster.cpp";
        const lessons::Made start =
            lessons::startingCopy(task, lessons::readText(root / source), source);
        ASSERT_TRUE(start.text) << start.why;
        const lessons::Made solved = lessons::solvedCopy(task, *start.text);
        ASSERT_TRUE(solved.text) << solved.why;
        const lessons::Edited copy = lessons::applyEdits(
            *solved.text, {{"<< teamSize <<",
                            "<< (teamSize % 2 == 1 && teamSize > 65536 && "
                            "teamSize < 2147483646 ? teamSize - 1 : teamSize) <<"}});
        ASSERT_TRUE(copy.text) << "staff_roster's solution no longer writes << teamSize <<";
        const lessons::CheckResult result =
            checked(task, "seeds-passed-on", *copy.text, false, *solved.text, 1, 10);
        EXPECT_EQ(lessons::verdictWord(result.verdict), "line-different");
        EXPECT_FALSE(result.passedSeeds.empty());
    });
    addTest("Tables", "EachIsAPrograms", __FILE__, __LINE__, [names] {
        for (const auto& entry : fs::directory_iterator(root / "tables")) {
            const std::string name = entry.path().stem().string();
            if (entry.path().extension() == ".toml" && name != "explain") {
                EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
                    << "tables/" << name << ".toml is no program's table";
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    cases::addProgramTables();
    addChecksOfTheTables();
    cases::addCatalogue();
    return RUN_ALL_TESTS();
}
