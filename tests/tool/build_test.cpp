// The one-file recipe (one-file.txt, see cmake/OneFile.cmake) as the tool reads it, and when a
// one-file program is compiled again.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/build.h"
#include "tool/paths.h"

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// One setting a line: its name, then its words, split at tabs. The words between @ signs are
// places to fill, while "missing" and "suffix" have a tab with nothing after it. The up-to-date
// test also writes this text to disk as its recipe file.
const std::string recipe =
    "compiler\tGNU\n"
    "command\t/usr/bin/c++\t-g\t-std=c++17\t-Wall\t@EXTRA@\t@SOURCE@\t-o\t@OUTPUT@\n"
    "sanitize\t-fsanitize=address,undefined\t-fno-omit-frame-pointer\n"
    "missing\t\n"
    "suffix\t\n";

TEST(ToolBuild, ReadsEachSettingOfTheOneFileRecipe) {
    struct Case {
        std::string recipe;
        std::string setting;
        Words words;
    };
    // The rows with \r\n pin down that a carriage return neither counts as a word of its own nor
    // clings to the last one: "suffix\t.exe\r\n" must give ".exe" exactly.
    const std::vector<Case> cases = {
        {recipe, "compiler", {"GNU"}},
        {recipe,
         "command",
         {"/usr/bin/c++", "-g", "-std=c++17", "-Wall", "@EXTRA@", "@SOURCE@", "-o", "@OUTPUT@"}},
        {recipe, "sanitize", {"-fsanitize=address,undefined", "-fno-omit-frame-pointer"}},
        // A setting with no words has none: where the compiler has no sanitizers, no empty
        // argument may reach it.
        {recipe, "suffix", {}},
        {"sanitize\t\r\nsuffix\t.exe\r\n", "sanitize", {}},
        {"sanitize\t\r\nsuffix\t.exe\r\n", "suffix", {".exe"}},
        {"suffix\t.exe\n", "suffix", {".exe"}},
        {recipe, "nothing of the kind", {}},
        // A setting is a whole first word, never the start of one.
        {recipe, "comp", {}},
        {"", "command", {}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::recipeWords(one.recipe, one.setting), one.words) << one.setting;
    }
}

TEST(ToolBuild, FillsTheRecipesCommandForOneProgram) {
    // The template comes through recipeWords, so a fault in reading the recipe shows up in this
    // test too. It has eight words, the setting's name left out.
    const Words command = lessons::recipeWords(recipe, "command");
    struct Case {
        Words extra;
        Words filled;
    };
    // @EXTRA@ stands for a run of words, not for one: with none it vanishes, leaving seven
    // arguments; with one there are eight, and with two there are nine, in the order given and
    // still ahead of the source.
    const std::vector<Case> cases = {
        {{}, {"/usr/bin/c++", "-g", "-std=c++17", "-Wall", "mine/x.cpp", "-o", "/b/one/mine/x"}},
        {{"-fsyntax-only"},
         {"/usr/bin/c++", "-g", "-std=c++17", "-Wall", "-fsyntax-only", "mine/x.cpp", "-o",
          "/b/one/mine/x"}},
        {{"-fsanitize=address", "-O1"},
         {"/usr/bin/c++", "-g", "-std=c++17", "-Wall", "-fsanitize=address", "-O1", "mine/x.cpp",
          "-o", "/b/one/mine/x"}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::oneFileCommand(command, "mine/x.cpp", "/b/one/mine/x", one.extra),
                  one.filled);
    }
}

TEST(ToolBuild, TellsACompileThatCouldNotWriteFromOneWithAFault) {
    struct Case {
        std::string messages;
        std::optional<std::string> trouble;
    };
    // The same advice must come whether the linker or the compiler itself met the full disk. An
    // ordinary error in the source, or no messages, gives nullopt and not an empty string. The
    // advice is compared whole, so a change to its wording must be made here as well.
    const std::vector<Case> cases = {
        {"/usr/bin/ld: cannot open output file x: No space left on device\ncollect2: error: ld "
         "returned 1 exit status",
         "the disk is full; make room on it, then try again"},
        {"x.cpp:3:1: fatal error: error writing to /tmp/ccAB.s: No space left on device",
         "the disk is full; make room on it, then try again"},
        {"/usr/bin/ld: cannot open output file build/one/x: Read-only file system",
         "the disk is read-only; work in a copy of the project on a disk you can write to"},
        {"x.cpp:3:5: error: expected ';' before 'return'", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::environmentTrouble(one.messages), one.trouble) << one.messages;
    }
}

void write(const fs::path& path, const std::string& text) {
    // Binary mode keeps "\n" as one byte on Windows too. The temporary stream closes at the end of
    // this statement, so the file is complete, and its time settled, before a caller dates it. The
    // folder must exist already, as ofstream creates none.
    std::ofstream(path, std::ios::binary) << text;
}

// Sets the file's time `seconds` from the recipe's, so that no test waits for the clock.
void dateAfterRecipe(const fs::path& file, const fs::path& recipeFile, int seconds) {
    // The recipe file must be written first, since its time is the starting point. Negative
    // seconds make the file older than the recipe, and 0 makes the two equally old.
    fs::last_write_time(file, fs::last_write_time(recipeFile) + std::chrono::seconds(seconds));
}

TEST(ToolBuild, FillsTheCommandOfEachFlavour) {
    const lessons::Recipe flavours{"one-file.txt",
                                   "compiler\tGNU\n"
                                   "command\tc++\t-O3\t@EXTRA@\t@SOURCE@\t-o\t@OUTPUT@\t-static\n"
                                   "debug\tc++\t-g\t@EXTRA@\t@SOURCE@\t-o\t@OUTPUT@\n"
                                   "optimise\t-O3\t-DNDEBUG\n"
                                   "no-warnings\t-w\n"
                                   "sanitize\t-fsanitize=address\n"
                                   "fill\t-ftrivial-auto-var-init=pattern\n"
                                   "wipe\t-Wl,--wrap=main\twipe.cpp\n"};
    struct Case {
        lessons::Flavour flavour;
        Words command;
    };
    // The checked and unchecked flavours both start from the "debug" line and put their settings'
    // words at @EXTRA@, ahead of the caller's "-x". Order counts in the comparison: "-w" comes
    // before "-O3", though the recipe lists "optimise" first. For checked, the "wipe.cpp" of the
    // recipe appears as the object file runtime/wipe.o. Only the program flavour keeps a word
    // after the output, "-static".
    const std::vector<Case> cases = {
        {lessons::Flavour::program, {"c++", "-O3", "-x", "a.cpp", "-o", "a", "-static"}},
        {lessons::Flavour::debug, {"c++", "-g", "-x", "a.cpp", "-o", "a"}},
        {lessons::Flavour::checked,
         {"c++", "-g", "-fsanitize=address", "-ftrivial-auto-var-init=pattern", "-Wl,--wrap=main",
          lessons::utf8(fs::path("runtime") / "wipe.o"), "-x", "a.cpp", "-o", "a"}},
        {lessons::Flavour::unchecked,
         {"c++", "-g", "-w", "-O3", "-DNDEBUG", "-x", "a.cpp", "-o", "a"}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::compileCommand(flavours, one.flavour, "a.cpp", "a", {"-x"}), one.command)
            << static_cast<int>(one.flavour);
    }
}

TEST(ToolBuild, CompilesAOneFileProgramAgainOnlyWhenItsTextCommandOrRecipeChanged) {
    const fs::path folder = fs::current_path() / "one-file up to date";
    const fs::path program = folder / "one" / "x";
    const fs::path recipeFile = folder / "one-file.txt";
    const Words command = {"c++", "x.cpp", "-o", "x"};
    // Serves both as the record stored beside the program and, in the rows that pass it unchanged,
    // as what a build would be made from now.
    const std::string from = lessons::builtFrom(command, "int main() {}\n");
    // Starts from an empty folder each time, so that a file removed or redated by one case cannot
    // affect the next.
    const auto built = [&] {
        fs::remove_all(folder);
        fs::create_directories(program.parent_path());
        write(recipeFile, recipe);
        // += works on a copy, so `program` keeps its own name, and it appends without a separator:
        // one/x becomes one/x.built, where / would give one/x/.built.
        write(fs::path(program) += ".built", from);
        write(fs::path(program) += ".messages", "");
        write(program, "the program");
        // Has to follow both writes, because writing either file gives it a new time.
        dateAfterRecipe(program, recipeFile, 5);
    };
    struct Case {
        const char* what;
        // Alters the files on disk after built() has laid them out; an empty one leaves them as
        // they were.
        std::function<void()> change;
        std::string from;
        bool upToDate;
    };
    // Two rows leave the disk alone and differ only in `from`, so the stored record must be
    // compared by content. The program must be strictly newer than the recipe: 5 seconds later
    // passes, 0 and -5 do not. An empty messages file is enough, but an absent one means compiling
    // again.
    const std::vector<Case> cases = {
        {"as built", [] {}, from, true},
        {"a warning kept", [&] { write(fs::path(program) += ".messages", "x.cpp:1: warning"); },
         from, true},
        // The same size and time: only what it holds tells.
        {"its text changed", [] {}, lessons::builtFrom(command, "int main() {0}\n"), false},
        {"another command (the sanitizers added)", [] {},
         lessons::builtFrom({"c++", "-fsanitize=address", "x.cpp", "-o", "x"}, "int main() {}\n"),
         false},
        {"the recipe newer (set up again)", [&] { dateAfterRecipe(program, recipeFile, -5); }, from,
         false},
        {"the recipe as old as the program", [&] { dateAfterRecipe(program, recipeFile, 0); }, from,
         false},
        {"no program (a failed compile)", [&] { fs::remove(program); }, from, false},
        {"no messages kept", [&] { fs::remove(fs::path(program) += ".messages"); }, from, false},
        {"no record of what it was built from", [&] { fs::remove(fs::path(program) += ".built"); },
         from, false},
    };
    for (const Case& one : cases) {
        // Must run before the change, which it would otherwise wipe out.
        built();
        one.change();
        EXPECT_EQ(lessons::upToDate(program, recipeFile, one.from), one.upToDate) << one.what;
    }
}

}  // namespace
