// The build trees that ./run works in, and compiling in them: a program of the build, or a
// one-file program by itself with the tree's own recipe (one-file.txt). What the compiler said
// is kept as its messages, for messages.h to show. CMake, the build tool, the compiler and git
// are started through process.h, never through a shell.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

struct Command;

// A command for CMake, the build tool, the compiler or git: no time limit to speak of, and room
// for a long log, since the limits that keep a learner's program in check would only break them.
Command toolCommand(const std::string& program, std::vector<std::string> arguments);

// One configured build tree: build/<preset> within the project's folder.
struct Tree {
    std::filesystem::path root;  // the project's folder
    std::filesystem::path tree;
    std::string preset;
};

// Throws a Failure that names what is missing to build the programs (CMake, Ninja, a C++
// compiler, or the compiler that CXX names), where anything is.
void needTools();

// True when this CMake reads the presets (version 6 needs CMake 3.25).
bool cmakeReadsPresets();

// Runs the command in the project's folder and shows what it said only if it fails, then ends
// ./run with status 1 (throws Exit).
void quietly(const std::filesystem::path& root, const std::vector<std::string>& command);

// The preset's build tree, configured the first time (by the preset where this CMake reads
// presets, else with the preset's own options, which .ci/check-run keeps the same) and brought
// up to date with the CMake files every time.
Tree prepare(const std::filesystem::path& root, const std::string& preset);

// What one compile gave: whether it succeeded, the compiler's messages (compilerMessages, with
// no line end after the last line), and the folder that their file names are relative to.
struct Compiled {
    bool ok = false;
    std::string messages;
    std::filesystem::path folder;
};

// Builds one target of the tree, with `prefix` cut from the file names in the messages. A target
// already up to date gets the messages of its last compile again, since its warnings still hold.
// The compiler speaks plain English (LC_ALL=C), which the explanations and the experiments'
// patterns can read.
Compiled compileTarget(const Tree& tree, const std::string& target,
                       const std::filesystem::path& prefix);

// The words of one setting of the tree's one-file recipe (see cmake/OneFile.cmake); none where
// the recipe or the setting is missing.
std::vector<std::string> oneFileWords(const Tree& tree, const std::string& setting);
// The same, from the recipe's file, and from its text.
std::vector<std::string> recipeFileWords(const std::filesystem::path& recipe,
                                         std::string_view setting);
std::vector<std::string> recipeWords(std::string_view recipe, std::string_view setting);

// The recipe's compile command for `source`, `program` and `extra` options, its @SOURCE@,
// @OUTPUT@ and @EXTRA@ replaced.
std::vector<std::string> oneFileCommand(const std::vector<std::string>& recipe,
                                        const std::string& source, const std::string& program,
                                        const std::vector<std::string>& extra);

// True while `program` need not be compiled again: it and its saved messages are there, the
// source holds what it was built from (a time alone misses a save within the same second), and
// the recipe is older than the program.
bool oneFileUpToDate(const std::filesystem::path& source, const std::filesystem::path& program,
                     const std::filesystem::path& recipe);

// Compiles the one-file program `source` (a path from the project's folder) into `program` as
// the tree compiles its own programs, with the `extra` options added; the messages' file names
// are relative to the project's folder. Compiled again only where oneFileUpToDate says so.
Compiled compileOne(const Tree& tree, const std::string& source,
                    const std::filesystem::path& program,
                    const std::vector<std::string>& extra = {});

// How to get `file` (a path from the project's folder) back as it was, where git can tell (git
// knows it, and it has changed): "git checkout -- FILE brings back ..."; else "".
std::string restoreAdvice(const std::filesystem::path& root, const std::string& file);

// A path as the compiler writes it in its messages, with forward slashes on every system.
std::string forMessages(const std::filesystem::path& path);

}  // namespace lessons
