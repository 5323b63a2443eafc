// lessons: the learner's tool. ./run (a few lines of bash) and run.cmd (Windows) build it and
// hand it every argument: the list of programs (no arguments), --help, running a program (NAME,
// --full NAME), --try, --make and --test. main only finds the files a job reads and hands them
// to the job's core.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "check.h"
#include "explain.h"
#include "explain_checks.h"
#include "making.h"
#include "paths.h"
#include "programs.h"
#include "running.h"
#include "sanitizer.h"
#include "say.h"
#include "trying.h"
#include "usage.h"

namespace {

namespace fs = std::filesystem;

// What mine/ holds of the learner's work; nothing where it is not there yet.
lessons::Progress progressIn(const fs::path& mine) {
    lessons::Progress progress;
    std::ifstream tasks(mine / "progress.txt");
    progress.tasks = lessons::readTaskProgress(tasks);
    std::ifstream tried(mine / "tried.txt");
    progress.tried = lessons::readTried(tried);
    std::error_code ignored;  // no mine/ at all is a learner who has begun nothing
    for (const auto& entry : fs::directory_iterator(mine, ignored)) {
        if (entry.path().extension() == ".cpp") {
            progress.copies.push_back(lessons::utf8(entry.path().filename()));
        }
    }
    return progress;
}

int listPrograms(const fs::path& source, const fs::path& build) {
    std::ifstream list(build / "programs.txt");
    if (!list) {
        throw std::runtime_error("no list of programs in " + lessons::utf8(build) +
                                 "; set up the build first: cmake --preset release");
    }
    const auto programs = lessons::readProgramList(list);
    for (const std::string& line : lessons::programListing(programs, progressIn(source / "mine"))) {
        std::cout << line << '\n';
    }
    return 0;
}

// --check-task, for the test build: the check of a copy for a task, each setting an option with
// its value ("--task FOLDER", "--full").
int checkTaskFrom(const std::vector<std::string>& arguments) {
    lessons::TaskCheck check;
    check.root = LESSONS_SOURCE_DIR;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--full") {
            check.full = true;
            continue;
        }
        if (i + 1 == arguments.size()) {
            throw std::runtime_error("--check-task: " + option + " needs a value");
        }
        const std::string& value = arguments[++i];
        if (option == "--task") {
            check.task = lessons::pathOf(value);
        } else if (option == "--copy") {
            check.copy = lessons::pathOf(value);
        } else if (option == "--program") {
            check.program = lessons::pathOf(value);
        } else if (option == "--recipe") {
            check.recipe = lessons::pathOf(value);
        } else if (option == "--result") {
            check.result = lessons::pathOf(value);
        } else if (option == "--report") {
            check.report = lessons::pathOf(value);
        } else if (option == "--missing") {
            check.missing = lessons::pathOf(value);
        } else if (option == "--say") {
            check.say = value;
        } else if (option == "--expect") {
            check.expect = value;
        } else if (option == "--says") {
            check.says = value;
        } else if (option == "--says-not") {
            check.saysNot = value;
        } else {
            throw std::runtime_error("--check-task: no option " + option);
        }
    }
    if (check.task.empty() || check.copy.empty() || (check.program.empty() && !check.recipe)) {
        throw std::runtime_error("--check-task needs --task, --copy, and --program or --recipe");
    }
    return lessons::checkTask(check);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        if (arguments.empty() || arguments[0].empty()) {  // as ./run "" was: the list
            return listPrograms(LESSONS_SOURCE_DIR, LESSONS_BINARY_DIR);
        }
        if (arguments[0] == "-h" || arguments[0] == "--help") {
            std::cout << lessons::usage();
            return 0;
        }
        const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
        if (arguments[0] == "--try") {
            return lessons::tryExperiment(LESSONS_SOURCE_DIR, rest);
        }
        if (arguments[0] == "--make") {
            return lessons::makeTask(LESSONS_SOURCE_DIR, rest);
        }
        if (arguments[0] == "--test") {
            return lessons::runTests(LESSONS_SOURCE_DIR, rest);
        }
        if (arguments[0] == "--full") {
            if (rest.empty()) {
                throw lessons::Failure(
                    "usage: ./run --full NAME [ARGS...]; ./run --help tells more");
            }
            return lessons::runProgram(LESSONS_SOURCE_DIR, rest, true);
        }
        if (arguments[0].front() != '-') {
            return lessons::runProgram(LESSONS_SOURCE_DIR, arguments, false);
        }
        // Hidden, not in --help: the test build's checks of the very code that learners run
        // (explanations, experiments, tasks), and what .ci/check-run asks of it.
        if (arguments[0] == "--explain") {
            return lessons::explainCommand(arguments);
        }
        if (arguments[0] == "--check-explanation") {
            return lessons::checkExplanation(arguments);
        }
        if (arguments[0] == "--check-tidy") {
            return lessons::checkTidy(arguments);
        }
        if (arguments[0] == "--check-experiment") {
            return lessons::checkExperiment(rest);
        }
        if (arguments[0] == "--check-task") {
            return checkTaskFrom(arguments);
        }
        if (arguments[0] == "--find-symbolizer") {  // with a compiler
            const char* path = std::getenv("PATH");
            std::cout << lessons::findSymbolizer(rest.empty() ? "" : rest.front(),
                                                 path == nullptr ? "" : path)
                      << '\n';
            return 0;
        }
        std::cerr << lessons::noSuchOption(arguments[0]);
        return 2;
    } catch (const lessons::Exit& exit) {
        return exit.status;
    } catch (const std::exception& error) {
        std::cerr << lessons::said(error.what());
        return 2;
    }
}
