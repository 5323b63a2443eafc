#include "build.h"

#include "diagnostics.h"
#include "paths.h"
#include "process.h"
#include "say.h"
#include "text.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

namespace lessons {
namespace {

namespace fs = std::filesystem;

bool succeeded(const Outcome& outcome) {
    return outcome.ending == Ending::exited && outcome.code == 0;
}

std::string readFile(const fs::path& path) {
    return readTextIfThere(path).value_or("");
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A command's output without the line ends after its last line, as a shell's $(...) keeps it.
std::string withoutTrailingLineEnds(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// What a tool wrote, both streams, as a shell's 2>&1 inside $(...) keeps it: the build tool
// writes the compiler's words to its standard output, and its own errors to standard error.
std::string whatItSaid(const Outcome& outcome) {
    return withoutTrailingLineEnds(outcome.output + outcome.errors);
}

// True where `name` is a program that a shell would find.
bool onPath(const std::string& name) {
    return !findOnPath(name).empty();
}

// The C++ compiler that the tree was set up with, as its cache names it; empty for none.
fs::path compilerOf(const fs::path& tree) {
    const std::string cache = readTextIfThere(tree / "CMakeCache.txt").value_or("");
    for (const std::string_view line : linesOf(cache, true)) {
        if (line.rfind("CMAKE_CXX_COMPILER:", 0) == 0) {
            return pathOf(std::string(line.substr(line.find('=') + 1)));
        }
    }
    return {};
}

// The same file, whichever name or link leads to it.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    const bool same = fs::equivalent(a, b, error);
    return !error && same;
}

// A tree is set up for one compiler for good. One that is gone leaves the tree useless, which is
// said with how to start afresh; a CXX that names another is said once a run, with how to take
// it, since ./run goes on with the tree's own.
void checkCompiler(const Tree& tree) {
    const fs::path compiler = compilerOf(tree.tree);
    if (compiler.empty()) {
        return;
    }
    const std::string folder = "build/" + tree.preset;
    std::error_code error;
    if (!fs::exists(compiler, error)) {
        throw Failure(folder + " was set up with the compiler " + utf8(compiler) +
                      ", which is not there any more; set it up afresh: delete the folder " +
                      folder + " and run ./run again");
    }
    const char* wanted = std::getenv("CXX");
    if (wanted == nullptr || *wanted == '\0') {
        return;
    }
    const fs::path named = findOnPath(wanted);
    if (!named.empty() && !sameFile(named, compiler)) {
        std::cerr << said("CXX names " + std::string(wanted) + ", but " + folder +
                          " was set up with " + utf8(compiler) +
                          ", which ./run goes on with; to build with " + wanted +
                          ", delete the folder " + folder + " and run ./run again.");
    }
}

// The options of each preset that ./run sets up, for a CMake too old to read the presets.
std::vector<std::string> presetOptions(const std::string& preset) {
    if (preset == "release") {
        return {"-DCMAKE_BUILD_TYPE=Release", "-DLESSONS_STATIC_RUNTIME=ON",
                "-DLESSONS_BUILD_TESTS=OFF"};
    }
    return {};
}

// The byte after the digits from `at` on.
std::size_t afterDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        ++at;
    }
    return at;
}

// True where the build log shows that the build tool compiled something: a line of Ninja's
// progress, "[3/7] Building CXX object ...".
bool compiledAnything(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind('[', 0) != 0) {
            continue;
        }
        const std::size_t slash = afterDigits(line, 1);
        if (slash < line.size() && line[slash] == '/') {
            const std::size_t close = afterDigits(line, slash + 1);
            if (line.compare(close, 10, "] Building") == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

Command toolCommand(const std::string& program, std::vector<std::string> arguments) {
    Command command;
    command.program = program;
    command.arguments = std::move(arguments);
    command.timeout = std::chrono::hours(24);
    command.outputCap = std::size_t{64} << 20;  // a flood of messages, but not the memory
    return command;
}

std::string forMessages(const fs::path& path) {
    std::string text = utf8(path);
#ifdef _WIN32
    std::replace(text.begin(), text.end(), '\\', '/');
#endif
    return text;
}

void needTools() {
    std::vector<std::string> missing;
    if (!onPath("cmake")) {
        missing.emplace_back("CMake");
    }
    if (!onPath("ninja")) {
        missing.emplace_back("Ninja");
    }
    const char* compiler = std::getenv("CXX");
    if (compiler != nullptr && *compiler != '\0') {
        if (!onPath(compiler)) {
            missing.push_back("a C++ compiler (CXX is '" + std::string(compiler) + "')");
        }
    } else if (!onPath("c++") && !onPath("g++") && !onPath("clang++")) {
        missing.emplace_back("a C++ compiler");
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& tool : missing) {
            list += (list.empty() ? "" : ", ") + tool;
        }
        throw Failure("to build the programs, install " + list + ". See Install in README.md.");
    }
}

bool cmakeReadsPresets() {
    const Outcome outcome = run(toolCommand("cmake", {"--version"}));
    // "cmake version 3.25.1" first.
    const std::string& said = outcome.output;
    const std::string start = "cmake version ";
    if (said.rfind(start, 0) != 0) {
        return false;
    }
    // The number at `at`, no larger than a million; `at` left after its digits.
    const auto number = [&said](std::size_t& at) {
        long value = 0;
        for (; at < said.size() && said[at] >= '0' && said[at] <= '9'; ++at) {
            value = std::min(value * 10 + (said[at] - '0'), 1'000'000L);
        }
        return value;
    };
    std::size_t at = start.size();
    const long major = number(at);
    if (at == start.size() || at == said.size() || said[at] != '.') {
        return false;
    }
    const std::size_t dot = ++at;
    const long minor = number(at);
    return at > dot && (major > 3 || (major == 3 && minor >= 25));
}

void quietly(const fs::path& root, const std::vector<std::string>& words) {
    Command command = toolCommand(words.front(), {words.begin() + 1, words.end()});
    command.folder = root;
    const Outcome outcome = run(command);
    if (!succeeded(outcome)) {
        std::cerr << whatItSaid(outcome) << '\n';
        throw Exit{1};
    }
}

// The command that builds `target` in the tree: its own build tool (CMAKE_MAKE_PROGRAM in the
// cache, Ninja in every tree of ours) where the cache names one, started directly, which spares
// a CMake process on every ./run; else CMake's own `cmake --build`, which finds the tool itself.
std::vector<std::string> buildCommand(const fs::path& tree, const std::string& target) {
    std::istringstream cache(readFile(tree / "CMakeCache.txt"));
    std::string tool;
    bool ninja = false;
    for (std::string line; std::getline(cache, line);) {
        if (line.rfind("CMAKE_MAKE_PROGRAM:", 0) == 0) {
            tool = line.substr(line.find('=') + 1);
        } else if (line == "CMAKE_GENERATOR:INTERNAL=Ninja") {
            ninja = true;
        }
    }
    if (!ninja || tool.empty()) {
        return {"cmake", "--build", utf8(tree), "--target", target};
    }
    return {tool, "-C", utf8(tree), target};
}

namespace {

// The build tool keeps the tree's own records (what it built, and from what): two runs of it at
// once in one tree would spoil them, so two runs of ./run take turns at it.
FileLock lockTree(const Tree& tree) {
    return FileLock(tree.tree / "lessons.lock", [&tree] {
        std::cerr << said("another ./run is building in build/" + tree.preset +
                          " now; this one waits until it is done...");
    });
}

}  // namespace

Tree prepare(const fs::path& root, const std::string& preset) {
    Tree tree{root, root / "build" / preset, preset};
    if (!onPath("cmake")) {
        needTools();
    }
    const FileLock lock = lockTree(tree);
    if (!fs::exists(tree.tree / "build.ninja")) {
        needTools();
        std::vector<std::string> command = {"cmake", "--preset", preset};
        if (!cmakeReadsPresets()) {
            command = {"cmake", "-S", utf8(root), "-B", utf8(tree.tree), "-G", "Ninja"};
            const auto options = presetOptions(preset);
            command.insert(command.end(), options.begin(), options.end());
        }
        std::cerr << said("setting up the build in build/" + preset + " (the first time only)...");
        try {
            quietly(root, command);
        } catch (const Exit&) {
            // What CMake keeps of a failed setting up (the compiler it tried, say) would only
            // fail the same way next time: it goes, so that the next ./run starts afresh.
            std::error_code ignored;
            fs::remove(tree.tree / "CMakeCache.txt", ignored);
            fs::remove_all(tree.tree / "CMakeFiles", ignored);
            std::cerr << said(
                "the build was not set up, for the reason above; nothing of it was "
                "kept, so the next ./run starts afresh.");
            throw;
        }
    }
    checkCompiler(tree);
    quietly(root, buildCommand(tree.tree, "build.ninja"));
    return tree;
}

Compiled compileTarget(const Tree& tree, const std::string& target, const fs::path& prefix) {
    std::string cut = forMessages(prefix);
    if (!cut.empty() && cut.back() != '/') {
        cut += '/';
    }
    const std::vector<std::string> words = buildCommand(tree.tree, target);
    Command command = toolCommand(words.front(), {words.begin() + 1, words.end()});
    command.environment = {{"LC_ALL", "C"}};
    const FileLock lock = lockTree(tree);
    const Outcome outcome = run(command);
    const std::string log = whatItSaid(outcome);

    Compiled compiled;
    compiled.ok = succeeded(outcome);
    if (!compiled.ok) {
        if (const std::optional<std::string> trouble = environmentTrouble(log)) {
            throw Failure("cannot build " + target + " in " + utf8(tree.tree) + ": " + *trouble);
        }
    }
    compiled.messages = withoutTrailingLineEnds(compilerMessages(log, cut));
    compiled.folder = prefix;
    const fs::path saved = tree.tree / "messages" / (target + ".txt");
    if (compiledAnything(log)) {
        fs::create_directories(saved.parent_path());
        writeFile(saved, compiled.messages);
    } else if (fs::exists(saved)) {
        const std::string before = withoutTrailingLineEnds(readFile(saved));
        compiled.messages = before + (compiled.messages.empty() ? "" : "\n" + compiled.messages);
    }
    return compiled;
}

std::vector<std::string> recipeWords(std::string_view recipe, std::string_view setting) {
    std::istringstream lines{std::string(recipe)};
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // a recipe saved with Windows line ends
        }
        std::vector<std::string> fields;
        std::istringstream words(line);
        for (std::string word; std::getline(words, word, '\t');) {
            fields.push_back(word);
        }
        if (!fields.empty() && fields.front() == setting) {
            // A setting with no words ("sanitize\t" where the compiler has none) has none, not
            // one empty word, which would reach the compiler as an empty argument.
            return {fields.begin() + 1, fields.end()};
        }
    }
    return {};
}

std::vector<std::string> recipeFileWords(const fs::path& recipe, std::string_view setting) {
    return recipeWords(readFile(recipe), setting);
}

std::vector<std::string> oneFileWords(const Tree& tree, const std::string& setting) {
    return recipeFileWords(tree.tree / "one-file.txt", setting);
}

std::vector<std::string> oneFileCommand(const std::vector<std::string>& recipe,
                                        const std::string& source, const std::string& program,
                                        const std::vector<std::string>& extra) {
    std::vector<std::string> command;
    for (const std::string& word : recipe) {
        if (word == "@SOURCE@") {
            command.push_back(source);
        } else if (word == "@OUTPUT@") {
            command.push_back(program);
        } else if (word == "@EXTRA@") {
            command.insert(command.end(), extra.begin(), extra.end());
        } else {
            command.push_back(word);
        }
    }
    return command;
}

std::vector<std::string> Recipe::words(std::string_view setting) const {
    return recipeWords(text, setting);
}

std::string Recipe::word(std::string_view setting) const {
    std::string joined;
    for (const std::string& one : words(setting)) {
        joined += one;
    }
    return joined;
}

Recipe readRecipe(const fs::path& file) {
    Recipe recipe{file, readTextIfThere(file).value_or("")};
    if (recipe.words("command").empty() || recipe.words("debug").empty()) {
        const fs::path tree = file.parent_path();
        throw Failure("the build folder " + utf8(tree.filename()) + " was not set up whole (" +
                      utf8(file) +
                      " lacks what ./run needs); set it up afresh: delete the folder " +
                      utf8(tree) + " and run ./run again");
    }
    return recipe;
}

namespace {

// The object that a source of tool/runtime is compiled to, once for the tree (in its folder
// runtime/), so that a check links it rather than compile it again at every save.
fs::path runtimeObject(const Recipe& recipe, const fs::path& source) {
    return recipe.file.parent_path() / "runtime" / (utf8(source.stem()) + ".o");
}

bool isSource(const std::string& word) {
    return word.size() > 4 && word.compare(word.size() - 4, 4, ".cpp") == 0;
}

// The runtime's objects that a check's build links, compiled where they are not up to date.
void prepareRuntime(const Recipe& recipe) {
    for (const std::string& word : recipe.words("wipe")) {
        if (isSource(word)) {
            const fs::path source = pathOf(word);
            compileFile(recipe, Flavour::debug, source.parent_path(), utf8(source.filename()),
                        runtimeObject(recipe, source), {"-c"});
        }
    }
}

}  // namespace

std::vector<std::string> compileCommand(const Recipe& recipe, Flavour flavour,
                                        const std::string& source, const std::string& program,
                                        const std::vector<std::string>& extra) {
    std::vector<std::string> options;
    if (flavour == Flavour::checked) {
        for (const char* setting : {"sanitize", "fill", "wipe"}) {
            for (const std::string& word : recipe.words(setting)) {
                options.push_back(isSource(word) ? utf8(runtimeObject(recipe, pathOf(word)))
                                                 : word);
            }
        }
    } else if (flavour == Flavour::unchecked) {
        options = recipe.words("no-warnings");
        const std::vector<std::string> optimise = recipe.words("optimise");
        options.insert(options.end(), optimise.begin(), optimise.end());
    }
    options.insert(options.end(), extra.begin(), extra.end());
    return oneFileCommand(recipe.words(flavour == Flavour::program ? "command" : "debug"), source,
                          program, options);
}

std::string builtFrom(const std::vector<std::string>& command, const std::string& text) {
    std::string from;
    for (const std::string& word : command) {
        from += word + '\n';
    }
    return from + '\n' + text;
}

bool upToDate(const fs::path& program, const fs::path& recipe, const std::string& from) {
    std::error_code error;
    // A time alone misses a save within the same second; what it was built from does not.
    return fs::is_regular_file(program, error) && newerThan(program, recipe) &&
           fs::is_regular_file(fs::path(program) += ".messages", error) &&
           readTextIfThere(fs::path(program) += ".built") == from;
}

Compiled compileFile(const Recipe& recipe, Flavour flavour, const fs::path& folder,
                     const std::string& source, const fs::path& program,
                     const std::vector<std::string>& extra) {
    const fs::path saved = fs::path(program) += ".messages";
    const fs::path built = fs::path(program) += ".built";
    // Two runs of ./run at once on the same program take turns: one builds, the other finds it
    // built.
    const FileLock lock(fs::path(program) += ".lock", [&program] {
        std::cerr << said("another ./run is building " + utf8(program.filename()) +
                          " now; this one waits until it is done...");
    });
    const std::vector<std::string> words =
        compileCommand(recipe, flavour, source, utf8(program), extra);
    const std::string from = builtFrom(words, readText(folder / pathOf(source)));
    Compiled compiled;
    compiled.folder = folder;
    compiled.source = source;
    if (upToDate(program, recipe.file, from)) {
        compiled.ok = true;
        compiled.messages = withoutTrailingLineEnds(readText(saved));
        return compiled;
    }
    std::error_code error;
    for (const fs::path& old : {program, saved, built}) {
        fs::remove(old, error);
    }
    writeTextSafely(built, from);
    compiled = compileNow(recipe, flavour, folder, source, program, extra);
    if (compiled.ok) {
        writeTextSafely(saved, compiled.messages);
    }
    return compiled;
}

std::optional<std::string> environmentTrouble(std::string_view messages) {
    // What the compiler, the assembler and the linker say when they cannot write their output:
    // the system's own words for the error, which no fault in the code brings.
    const std::pair<std::string_view, std::errc> troubles[] = {
        {"No space left on device", std::errc::no_space_on_device},
        {"Read-only file system", std::errc::read_only_file_system},
        {"Disk quota exceeded", std::errc::no_space_on_device},
    };
    for (const auto& [words, code] : troubles) {
        if (messages.find(words) != std::string_view::npos) {
            return troubleWith(std::make_error_code(code));
        }
    }
    return std::nullopt;
}

Compiled compileNow(const Recipe& recipe, Flavour flavour, const fs::path& folder,
                    const std::string& source, const fs::path& program,
                    const std::vector<std::string>& extra) {
    if (flavour == Flavour::checked) {
        prepareRuntime(recipe);
    }
    const std::vector<std::string> words =
        compileCommand(recipe, flavour, source, utf8(program), extra);
    Command command = toolCommand(words.front(), {words.begin() + 1, words.end()});
    command.folder = folder;
    command.environment = {{"LC_ALL", "C"}};
    const Outcome outcome = run(command);
    Compiled compiled;
    compiled.folder = folder;
    compiled.ok = succeeded(outcome);
    // Compiled and linked in one command, the linker names the compiler's temporary object
    // files, another name on every run.
    compiled.messages = withoutTemporaryObjects(whatItSaid(outcome));
    compiled.source = source;
    if (!compiled.ok) {
        if (const std::optional<std::string> trouble = environmentTrouble(compiled.messages)) {
            throw Failure("cannot build " + utf8(program) + ": " + *trouble);
        }
    }
    return compiled;
}

Compiled compileOne(const Tree& tree, const std::string& source, const fs::path& program,
                    const std::vector<std::string>& extra) {
    return compileFile(readRecipe(tree.tree / "one-file.txt"), Flavour::program, tree.root, source,
                       program, extra);
}

std::string restoreAdvice(const fs::path& root, const std::string& file) {
    try {
        const Outcome status =
            run(toolCommand("git", {"-C", utf8(root), "status", "--porcelain", "--", file}));
        if (!succeeded(status) || status.output.empty()) {
            return "";
        }
        const Outcome known =
            run(toolCommand("git", {"-C", utf8(root), "ls-files", "--error-unmatch", "--", file}));
        if (!succeeded(known)) {
            return "";
        }
    } catch (const std::system_error&) {
        return "";  // no git: nothing it can tell
    }
    return "git checkout -- " + file + " brings back the original (and drops your changes to it)";
}

}  // namespace lessons
