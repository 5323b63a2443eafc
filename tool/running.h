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

// ./run [--full] NAME ARGS...: `arguments` begins with NAME. Ends with the program's status on
// Windows; on POSIX this process becomes the program. A program that does not compile ends it
// with status 1 (throws Exit), after the compiler's messages and how to get the file back.
int runProgram(const std::filesystem::path& root, const std::vector<std::string>& arguments,
               bool full);

// What ./run --test says before it builds: the first time, that everything is built, which takes
// several minutes, as README.md says.
std::string testBuildWords(bool firstTime);

// ./run --test [CTEST OPTIONS...]: brings the developers' build in build/dev up to date (set up
// the first time), then runs its tests with ctest, which gets the options.
int runTests(const std::filesystem::path& root, const std::vector<std::string>& options);

}  // namespace lessons
