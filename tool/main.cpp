// lessons: the learner's tool. ./run (a few lines of bash) and run.cmd (Windows) build it and
// hand it every argument: the list of programs (no arguments), --help, running a program (NAME,
// --full NAME), --try, --make and --test. main only finds the files a job reads and hands them
// to the job's core.
#include <array>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "explain.h"
#include "making.h"
#include "paths.h"
#include "programs.h"
#include "progress.h"
#include "running.h"
#include "sanitizer.h"
#include "say.h"
#include "tables.h"
#include "text.h"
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
            const std::string text = lessons::readTextIfThere(entry.path()).value_or("");
            progress.copies.push_back(
                {lessons::utf8(entry.path().filename()), lessons::checksum(text)});
        }
    }
    return progress;
}

std::vector<lessons::Program> programsIn(const fs::path& build) {
    std::ifstream list(build / "programs.txt");
    if (!list) {
        throw std::runtime_error("no list of programs in " + lessons::utf8(build) +
                                 "; set up the build first: cmake --preset release");
    }
    return lessons::readProgramList(list);
}

int listPrograms(const fs::path& source, const fs::path& build) {
    const auto programs = programsIn(build);
    for (const std::string& line : lessons::programListing(programs, progressIn(source / "mine"))) {
        std::cout << line << '\n';
    }
    return 0;
}

// ./run --try alone: the programs that have experiments, as ./run --try NAME lists each one's.
int listExperimentPrograms(const fs::path& source, const fs::path& build) {
    const auto programs = programsIn(build);
    std::vector<lessons::ExperimentCount> counts;
    counts.reserve(programs.size());
    for (const lessons::Program& program : programs) {
        counts.push_back({program.name, lessons::tableOf(source, program.name).experiments.size()});
    }
    for (const std::string& line :
         lessons::experimentsListing(programs, counts, progressIn(source / "mine").tried)) {
        std::cout << line << '\n';
    }
    return 0;
}

// --explain MESSAGES COMPILER FOLDER RECIPE, for a teacher who writes an entry of the catalogue:
// what ./run says in plain words of the compiler's messages in the file MESSAGES, as the family
// COMPILER (GNU, Clang) wrote them of files in FOLDER.
int explainCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 5) {
        throw lessons::Failure("usage: lessons --explain MESSAGES COMPILER FOLDER RECIPE");
    }
    std::cerr << lessons::explainMessages(lessons::readText(lessons::pathOf(arguments[1])),
                                          arguments[2], lessons::pathOf(arguments[3]),
                                          lessons::pathOf(arguments[4]));
    return 0;
}

// --list-cases, for .ci/check-run and bench/: every experiment ("experiment", program, id, kind,
// what it types with \n for a line end and \\ for a backslash, as printf's %b reads it) and
// every task ("task", program, id, the learner's copy), a line each, apart by tabs.
int listCases(const fs::path& root, const fs::path& build) {
    std::ifstream list(build / "programs.txt");
    const std::array<const char*, 4> kinds = {"output", "fails", "warns", "undefined"};
    for (const lessons::Program& program : lessons::readProgramList(list)) {
        const lessons::LessonTable table = lessons::tableOf(root, program.name);
        for (const lessons::Experiment& experiment : table.experiments) {
            std::string typed;
            for (const char c : experiment.input) {
                typed += c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
            }
            std::cout << "experiment\t" << program.name << '\t' << experiment.id << '\t'
                      << kinds.at(static_cast<std::size_t>(experiment.kind)) << '\t' << typed
                      << '\n';
        }
        for (const lessons::Task& task : table.tasks) {
            std::cout << "task\t" << program.name << '\t' << task.id << "\tmine/" << program.name
                      << '-' << task.id << ".cpp\n";
        }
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
        const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
        if (arguments[0] == "-h" || arguments[0] == "--help") {
            if (!rest.empty()) {
                throw lessons::Failure(lessons::helpTakesNothing(arguments[0], rest.front()));
            }
            std::cout << lessons::usage();
            return 0;
        }
        if (arguments[0] == "--try") {
            if (rest.empty()) {
                return listExperimentPrograms(LESSONS_SOURCE_DIR, LESSONS_BINARY_DIR);
            }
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
            return explainCommand(arguments);
        }
        if (arguments[0] == "--list-cases") {
            return listCases(LESSONS_SOURCE_DIR, LESSONS_BINARY_DIR);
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
    } catch (const fs::filesystem_error& error) {
        // A file or folder that the job needed: named, with what went wrong and what to do,
        // rather than the library's own words.
        std::cerr << lessons::said(
            "cannot work with " +
            lessons::utf8(error.path1().empty() ? fs::current_path() : error.path1()) + ": " +
            lessons::troubleWith(error.code()));
        return 2;
    } catch (const std::system_error& error) {
        // A program that could not be started (the compiler, CMake, git), which the words name.
        std::cerr << lessons::said(std::string(error.what()) +
                                   "; check that it is installed and on the PATH (Install in "
                                   "README.md tells what ./run needs)");
        return 2;
    } catch (const std::exception& error) {
        std::cerr << lessons::said(error.what());
        return 2;
    }
}
