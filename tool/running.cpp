#include "running.h"

#include "build.h"
#include "compare.h"
#include "console.h"
#include "messages.h"
#include "nearest.h"
#include "paths.h"
#include "process.h"
#include "say.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <system_error>

namespace lessons {
namespace {

namespace fs = std::filesystem;

// The folders that hold programs: the project's four, and the learner's own.
constexpr std::array<const char*, 5> programFolders = {"records", "interactive", "hierarchies",
                                                       "numeric", "mine"};

std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The programs' names, for findName.
std::vector<std::string> namesOf(const std::vector<Program>& programs) {
    std::vector<std::string> names;
    names.reserve(programs.size());
    for (const Program& program : programs) {
        names.push_back(program.name);
    }
    return names;
}

// The separators of a path's parts as a learner types them: a backslash too on Windows.
#ifdef _WIN32
constexpr std::string_view separators = "/\\";
#else
constexpr std::string_view separators = "/";
#endif

// What the shell's `basename WHAT .cpp` gives: the last part of a path, without .cpp.
std::string baseName(std::string_view what) {
    while (what.size() > 1 && separators.find(what.back()) != std::string_view::npos) {
        what.remove_suffix(1);
    }
    if (const std::size_t slash = what.find_last_of(separators); slash != std::string_view::npos) {
        what.remove_prefix(slash + 1);
    }
    if (what.size() > 4 && endsWith(what, ".cpp")) {
        what.remove_suffix(4);
    }
    return std::string(what);
}

// The file at `path`, from the folder the learner is in or else from the project's, as a path
// from the project's folder; empty where there is none. Throws a Failure for a file outside the
// project.
std::string fileInProject(const std::string& path, const fs::path& root) {
    for (const fs::path& file : {fs::path(path), root / fs::path(path).relative_path()}) {
        std::error_code error;
        if (!fs::is_regular_file(file, error)) {
            continue;
        }
        const fs::path relative =
            fs::weakly_canonical(file).lexically_relative(fs::weakly_canonical(root));
        if (relative.empty() || *relative.begin() == "..") {
            throw Failure(path +
                          " is outside the project's folder; ./run builds only what is in it");
        }
        return forMessages(relative);
    }
    return "";
}

// What a program's file name ends in on this system (.exe on Windows), from the tree's recipe.
std::string programSuffix(const Tree& tree) {
    std::string suffix;
    for (const std::string& word : oneFileWords(tree, "suffix")) {
        suffix += word;
    }
    return suffix;
}

// After the compiler's messages, if any, a line that says where the program's own output begins.
void programStarts(const Compiled& compiled, const std::string& name) {
    if (!compiled.messages.empty()) {
        std::cerr << said("that is all from the compiler; " + name + " runs now.");
    }
}

// The program `name` does not compile: its messages, then how to get its source back.
[[noreturn]] void notCompiled(const Compiled& compiled, const Tree& tree, const std::string& name,
                              const std::string& source, bool full) {
    showMessages(compiled, tree, full);
    std::cerr << said(name + " does not compile as it stands; the compiler's messages above say " +
                      "why.");
    if (const std::string advice = restoreAdvice(tree.root, source); !advice.empty()) {
        std::cerr << said(advice + ".");
    }
    throw Exit{1};
}

// The terminal to the program, with what was said before it on the screen first.
int start(const fs::path& program, const std::vector<std::string>& arguments) {
    std::cout.flush();
    std::cerr.flush();
    return handOver(program, arguments);
}

// The same, waited for, so that a crash gets words and not the shell's "Segmentation fault"
// alone.
int attend(const fs::path& program, const std::vector<std::string>& arguments,
           const std::string& name) {
    std::cout.flush();
    std::cerr.flush();
    const int status = runAttended(program, arguments);
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    std::cerr << crashReport(name, status, windows);
    return status;
}

int runOneFile(const Tree& tree, const std::string& file, const std::vector<std::string>& rest,
               bool full) {
    const fs::path folder = fs::path(file).parent_path();
    const bool listed = fs::exists(tree.root / folder / "CMakeLists.txt");
    for (const std::string& line : aloneAdvice(file, listed)) {
        std::cerr << said(line);
    }
    const std::string name = baseName(file);
    const fs::path program =
        tree.tree / "one" / (file.substr(0, file.size() - 4) + programSuffix(tree));
    const Compiled compiled = compileOne(tree, file, program);
    if (!compiled.ok) {
        notCompiled(compiled, tree, name, file, full);
    }
    showMessages(compiled, tree, full);
    programStarts(compiled, name);
    return attend(program, rest, name);
}

}  // namespace

std::vector<Program> programsOf(const Tree& tree) {
    std::ifstream list(tree.tree / "programs.txt");
    return readProgramList(list);
}

Wanted findProgram(std::string_view what, const std::vector<Program>& programs,
                   const fs::path& root) {
    const std::vector<std::string> names = namesOf(programs);
    Wanted wanted{findName(what, names).name, ""};
    if (!wanted.name.empty()) {
        return wanted;
    }
    const std::string text(what);
    if (endsWith(text, ".cpp") || text.find_first_of("/\\") != std::string::npos) {
        // A path, with its .cpp or without: a program's file, a file of the learner's, or, where
        // there is no such file, the program it names.
        wanted.file = fileInProject(endsWith(text, ".cpp") ? text : text + ".cpp", root);
        for (const Program& program : programs) {
            if (!wanted.file.empty() && lower(program.source) == lower(wanted.file)) {
                return {program.name, ""};
            }
        }
        if (wanted.file.empty()) {
            wanted.name = findName(baseName(text), names).name;
        }
        return wanted;
    }
    for (const char* folder : programFolders) {
        if (fs::is_regular_file(root / folder / (text + ".cpp"))) {
            wanted.file = std::string(folder) + "/" + text + ".cpp";
            break;
        }
    }
    return wanted;
}

std::string noSuchProgram(std::string_view what, const std::vector<Program>& programs) {
    const Found found = findName(baseName(what), namesOf(programs));
    return unknownName("no program is called", what,
                       found.name.empty() ? found.nearest : std::vector<std::string>{found.name},
                       "./run with no name lists them");
}

std::vector<std::string> aloneAdvice(const std::string& file, bool listed) {
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash);
    if (folder == "mine" || !listed) {
        return {};
    }
    return {file + " is not one of the programs in " + folder +
                "/CMakeLists.txt, so ./run builds it alone.",
            "To make it one, add a line there: lessons_add_program(" + baseName(file) +
                " \"what it shows\")"};
}

int runProgram(const fs::path& root, const std::vector<std::string>& arguments, bool full) {
    const std::string& what = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    const Tree tree = prepare(root, "release");
    const std::vector<Program> programs = programsOf(tree);
    const Wanted wanted = findProgram(what, programs, root);
    if (!wanted.file.empty()) {
        return runOneFile(tree, wanted.file, rest, full);
    }
    if (wanted.name.empty()) {
        throw Failure(noSuchProgram(what, programs));
    }
    const auto program = std::find_if(programs.begin(), programs.end(),
                                      [&](const Program& p) { return p.name == wanted.name; });
    Compiled compiled = compileTarget(tree, wanted.name, root);
    compiled.source = program->source;
    if (!compiled.ok) {
        notCompiled(compiled, tree, wanted.name, program->source, full);
    }
    showMessages(compiled, tree, full);
    programStarts(compiled, wanted.name);
    return attend(tree.tree / "bin" / (wanted.name + programSuffix(tree)), rest, wanted.name);
}

std::string crashReport(const std::string& name, int status, bool windows) {
    const auto code = static_cast<std::uint32_t>(status);
    std::string how;
    if (windows) {
        const std::string words = crashWords(code, true);
        if (words.rfind("exception ", 0) == 0) {
            return "";  // no crash that crashWords knows: an exit status, or Ctrl-C's
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
        how = std::string("exception ") + hex + "): " + words;
    } else {
        if (status <= 128) {
            return "";
        }
        const std::string words = crashWords(code - 128, false);
        if (words.rfind("signal ", 0) == 0) {
            return "";  // not a crash's signal: Ctrl-C's, or an exit status above 128
        }
        how = "the system stopped it with signal " + signalName(status - 128) + "): " + words;
    }
    std::string lost = bufferLost();
    lost.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(lost.front())));
    return said(name + " crashed (" + how + ". " + lost + ".");
}

std::string testBuildWords(bool firstTime) {
    // The time as README.md gives it for the first run of the suite, which builds everything.
    return std::string("building what changed in build/dev") +
           (firstTime ? " (the first time, everything: several minutes)" : "") +
           ", then the tests run...";
}

int runTests(const fs::path& root, const std::vector<std::string>& options) {
    try {
        if (!cmakeReadsPresets()) {
            throw Failure(
                "the tests need CMake 3.25 or newer, which this CMake is not. See "
                "Install in README.md.");
        }
    } catch (const std::system_error&) {
        // No CMake at all: prepare says what to install.
    }
    const bool firstTime = !fs::exists(root / "build" / "dev" / "build.ninja");
    const Tree tree = prepare(root, "dev");
    std::cerr << said(testBuildWords(firstTime));
    const Outcome outcome = run(toolCommand("cmake", {"--build", utf8(tree.tree)}));
    if (outcome.ending != Ending::exited || outcome.code != 0) {
        std::cerr << compilerMessages(outcome.output + outcome.errors, forMessages(root) + "/");
        std::cerr << said(
            "the build failed, so no test ran; the messages above say why (in this "
            "build, every warning is an error).");
        throw Exit{1};
    }
    fs::current_path(root);
    std::vector<std::string> arguments = {"--preset", "dev"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return start("ctest", arguments);
}

}  // namespace lessons
