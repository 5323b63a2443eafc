// lessons: the learner's tool. ./run (bash) and run.cmd (Windows) hand it every job it has
// taken over: the list of programs (no arguments), --help, running a program (NAME, --full
// NAME) and --test. main only finds the files a job reads and hands them to the job's core.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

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
        // For the test build only (cmake/Experiments.cmake), so not in --help.
        if (arguments[0] == "--check-experiment") {
            return lessons::checkExperiment(rest);
        }
        if (arguments[0] == "--find-symbolizer") {  // for .ci/check-run, with a compiler
            const char* path = std::getenv("PATH");
            std::cout << lessons::findSymbolizer(rest.empty() ? "" : rest.front(),
                                                 path == nullptr ? "" : path)
                      << '\n';
            return 0;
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
        std::cerr << lessons::notHereYet(arguments[0]);
        return 2;
    } catch (const lessons::Exit& exit) {
        return exit.status;
    } catch (const std::exception& error) {
        std::cerr << lessons::said(error.what());
        return 2;
    }
}
