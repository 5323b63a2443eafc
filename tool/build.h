// The build trees that ./run works in, and compiling in them: a program of the build, or a
// one-file program by itself with the tree's own recipe (one-file.txt). What the compiler said
// is kept as its messages, for messages.h to show. CMake, the build tool, the compiler and git
// are started through process.h, never through a shell.
#pragma once

#include <filesystem>
#include <optional>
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

// Where a compile failed for want of room or of leave to write (a full disk, a read-only
// folder), not for the code: that, in words, with what to do; nothing where the code is why.
std::optional<std::string> environmentTrouble(std::string_view messages);

// What one compile gave: whether it succeeded, the compiler's messages (compilerMessages, with
// no line end after the last line), and the folder that their file names are relative to.
struct Compiled {
    bool ok = false;
    std::string messages;
    std::filesystem::path folder;
    // The file compiled, from `folder`, where one file was: the linker names it by its name
    // alone, or by none, and the plain words need it.
    std::string source;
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

// Compiles the one-file program `source` (a path from the project's folder) into `program` as
// the tree compiles its own programs, with the `extra` options added; the messages' file names
// are relative to the project's folder. Compiled again only where compileFile says so.
Compiled compileOne(const Tree& tree, const std::string& source,
                    const std::filesystem::path& program,
                    const std::vector<std::string>& extra = {});

// The tree's recipe for one-file programs (one-file.txt, written when the tree is set up; see
// cmake/OneFile.cmake), read once.
struct Recipe {
    std::filesystem::path file;
    std::string text;
    std::vector<std::string> words(std::string_view setting) const;
    // The setting's words run together ("" for none): for the compiler's family and the suffix.
    std::string word(std::string_view setting) const;
};

// The recipe in `file`. Throws a Failure, with how to set the tree up again, where it is missing
// or has no command (a tree whose setting up was cut short, say).
Recipe readRecipe(const std::filesystem::path& file);

// How a one-file program is compiled.
enum class Flavour {
    program,    // as the tree builds its own programs (./run for a learner's own file)
    debug,      // unoptimised, with the warnings a learner should see: an experiment's copy
    checked,    // the same with the sanitizers, where the compiler has them, each automatic
                // variable never set filled with a pattern, and main's stack wiped once it
                // returns, where they can be: a task's check, ./run --try's sanitized run
    unchecked,  // optimised and quiet: a copy with undefined behaviour, as ./run builds programs
};

// The recipe's command for `source` and `program` in that flavour, with the `extra` options.
std::vector<std::string> compileCommand(const Recipe& recipe, Flavour flavour,
                                        const std::string& source, const std::string& program,
                                        const std::vector<std::string>& extra = {});

// Compiles `source` (a path from `folder`, where the compiler runs, so that its messages name
// the file as the learner does) into `program` now, in the C locale, which the catalogue's
// patterns read.
Compiled compileNow(const Recipe& recipe, Flavour flavour, const std::filesystem::path& folder,
                    const std::string& source, const std::filesystem::path& program,
                    const std::vector<std::string>& extra = {});

// What a one-file program was built from: its command, a word a line, then the text compiled.
std::string builtFrom(const std::vector<std::string>& command, const std::string& text);

// True while `program` need not be compiled again: it and its saved messages are there, it was
// built from `from` (kept beside it, as .built), and it is newer than the recipe.
bool upToDate(const std::filesystem::path& program, const std::filesystem::path& recipe,
              const std::string& from);

// The same, unless the program is up to date: built by the same command from the same text,
// after the recipe was written.
Compiled compileFile(const Recipe& recipe, Flavour flavour, const std::filesystem::path& folder,
                     const std::string& source, const std::filesystem::path& program,
                     const std::vector<std::string>& extra = {});

// How to get `file` (a path from the project's folder) back as it was, where git can tell (git
// knows it, and it has changed): "git checkout -- FILE brings back ..."; else "".
std::string restoreAdvice(const std::filesystem::path& root, const std::string& file);

// A path as the compiler writes it in its messages, with forward slashes on every system.
std::string forMessages(const std::filesystem::path& path);

}  // namespace lessons
