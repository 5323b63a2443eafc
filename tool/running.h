// ./run NAME [ARGS...]: builds the program and runs it, with the learner's terminal. A program
// file that the build does not know (a learner's own, say) is built alone, with the same
// compiler and options. And ./run --test: the suite, built first, so that what it reports is
// about the sources as they stand (ctest alone runs whatever was built last).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tool/build.h"
#include "tool/programs.h"

namespace lessons {

// The programs that the tree builds, from programs.txt, which setting it up writes.
std::vector<Program> programsOf(const Tree& tree);

// What a learner may mean by `what`: a program's name, in any case, or a program's file by its
// path (what tab completion gives, from the folder they are in or the project's) or by its name
// alone in one of the folders that hold programs (mine/ too). `name` is the program's name
// where the build knows it, else `file` is the path of a one-file program from the project's
// folder; both are empty when there is none. Throws a Failure for a file outside the project.
struct Wanted {
    std::string name;
    std::string file;
};
Wanted findProgram(std::string_view what, const std::vector<Program>& programs,
                   const std::filesystem::path& root);

// The words for a name that is no program's, with the nearest names.
std::string noSuchProgram(std::string_view what, const std::vector<Program>& programs);

// What ./run says before it builds `file` alone, where its folder lists programs of its own in
// a CMakeLists.txt (`listed`): that it is not one of them, and the line that would make it one.
// Nothing for mine/, the learner's own folder.
std::vector<std::string> aloneAdvice(const std::string& file, bool listed);

// ./run [--full] NAME ARGS...: `arguments` begins with NAME. The program runs with the learner's
// terminal, and ./run ends with its status, as a shell gives it (128 plus the signal that
// stopped it, on POSIX), after crashWords for a crash. A program that does not compile ends it
// with status 1 (throws Exit), after the compiler's messages and how to get the file back.
int runProgram(const std::filesystem::path& root, const std::vector<std::string>& arguments,
               bool full);

// What ./run says after the program `name` ended with `status` as runAttended gives it: where
// it crashed, the signal (or the exception code), what that usually means and that what it
// wrote last may be lost, as a task's check says it; else nothing. On POSIX, a status above 128
// is taken for a signal, as a shell takes it; only the signals of a crash get words (not
// Ctrl-C's).
std::string crashReport(const std::string& name, int status, bool windows);

// What ./run --test says before it builds: the first time, that everything is built, which takes
// several minutes, as README.md says.
std::string testBuildWords(bool firstTime);

// ./run --test [CTEST OPTIONS...]: brings the developers' build in build/dev up to date (set up
// the first time), then runs its tests with ctest, which gets the options.
int runTests(const std::filesystem::path& root, const std::vector<std::string>& options);

}  // namespace lessons
