#include "explain_checks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "build.h"
#include "explain.h"
#include "messages.h"
#include "paths.h"
#include "text.h"

namespace lessons {

namespace {

std::map<std::string, std::string> settings(const std::vector<std::string>& arguments) {
    std::map<std::string, std::string> values;
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        const auto equals = arguments[at].find('=');
        if (equals == std::string::npos) {
            throw std::runtime_error("expected NAME=VALUE, not " + arguments[at]);
        }
        values[arguments[at].substr(0, equals)] = arguments[at].substr(equals + 1);
    }
    return values;
}

// True for what CMake's if() takes for true among the values that the test build passes.
bool isOn(const std::string& value) {
    return value == "ON" || value == "TRUE" || value == "1" || value == "YES";
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : std::string(between)) + part;
    }
    return text;
}

}  // namespace

int explainCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 5) {
        throw std::runtime_error("usage: lessons --explain MESSAGES COMPILER FOLDER RECIPE");
    }
    std::ifstream in(pathOf(arguments[1]), std::ios::binary);
    std::ostringstream messages;
    messages << in.rdbuf();
    std::cerr << explainMessages(messages.str(), arguments[2], pathOf(arguments[3]),
                                 pathOf(arguments[4]));
    return 0;
}

// Compiled as the build tree compiles a one-file program, an entry's tiny program must get that
// entry's explanation, at its marked line, and no other; with its mend, where the entry proves
// it. With ENTRY empty, the program has a fault that the catalogue does not know, and must get
// no explanation at all. With OR_NONE on, it is a near miss, and must get one of the entries in
// ENTRY (a list with commas) or none; with UNPROVEN on too, without the entry's mend.
int checkExplanation(const std::vector<std::string>& arguments) {
    auto values = settings(arguments);
    const fs::path recipe = pathOf(values["RECIPE"]);
    const fs::path source = pathOf(values["SOURCE"]);
    const bool orNone = isOn(values["OR_NONE"]);
    const bool unproven = isOn(values["UNPROVEN"]);
    const std::string line = values["LINE"];
    const auto family = joined(recipeFileWords(recipe, "compiler"), ";");
    const auto suffix = joined(recipeFileWords(recipe, "suffix"), ";");
    const fs::path folder = source.parent_path();
    const std::string file = utf8(source.filename());
    const auto catalogue = catalogueBeside(recipe);
    const std::string messages =
        compileInFolder(recipe, folder, file, pathOf(utf8(source.stem()) + suffix), {}).messages;
    const Explanation said = explain(catalogue, messages, family, sourcesIn(folder),
                                     scratchProver(recipe, folder / "proof"));
    const std::string found = joined(said.found, ";");

    std::string entry;
    std::string expected;
    std::istringstream entries(values["ENTRY"]);
    for (std::string one; std::getline(entries, one, ',');) {
        if (found == one + " " + file + ":" + line || expected.empty()) {
            expected = one + " " + file + ":" + line;
            entry = one;
        }
    }
    const auto fail = [&](const std::string& why) {
        std::cerr << file << ", compiled by " << family << ": " << why
                  << "\nThe compiler's messages:\n"
                  << messages << "\nThe explanation:\n"
                  << said.text << '\n';
        return 1;
    };
    const bool mendSaid = said.text.find("\n./run: the usual mend: ") != std::string::npos;
    if (!entry.empty() && !orNone && found == expected) {
        const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                     [&](const Entry& one) { return one.id == entry; });
        if (it != catalogue.end() && it->prove != Proof::none && !mendSaid) {
            return fail("the mend of " + entry + " (" + std::string(nameOf(it->prove)) +
                        ") did not mend it, so it was not stated.");
        }
    }
    if (unproven && found == expected && mendSaid) {
        return fail("the mend of " + entry + " was said, but it does not mend this program.");
    }
    if (orNone && found.empty()) {
        expected.clear();
    }
    if (found != expected) {
        return fail(
            "expected " + (expected.empty() ? "no explanation" : expected) +
            ", but the explanations were: " + (found.empty() ? "none" : joined(said.found, ", ")));
    }
    return 0;
}

namespace {

// How often a note on a candidate stands in the messages: ": note:", blanks, "candidate".
std::size_t candidatesIn(std::string_view text) {
    std::size_t count = 0;
    const std::string_view note = ": note: ";
    for (auto at = text.find(note); at != std::string_view::npos; at = text.find(note, at + 1)) {
        const std::size_t words = text.find_first_not_of(' ', at + note.size() - 1);
        if (words != std::string_view::npos && text.substr(words, 9) == "candidate") {
            ++count;
        }
    }
    return count;
}

// Whether a line holds "candidates", a byte, "cpp:4:", a column and ": error: ".
bool isFirstError(std::string_view line) {
    for (auto at = line.find("candidates"); at != std::string_view::npos;
         at = line.find("candidates", at + 1)) {
        std::size_t next = at + 11;
        if (next > line.size() || line.substr(next, 6) != "cpp:4:") {
            continue;
        }
        next += 6;
        const std::size_t digits = next;
        while (next < line.size() && line[next] >= '0' && line[next] <= '9') {
            ++next;
        }
        if (next > digits && line.substr(next, 9) == ": error: ") {
            return true;
        }
    }
    return false;
}

// The first error at candidates.cpp:4, up to the next diagnostic, as the compiler wrote it:
// its line and the lines of code it quotes ("    4 |     return n * 2;"), each with its line
// end.
std::optional<std::string> firstErrorIn(std::string_view messages) {
    std::optional<std::string> found;
    for (std::size_t begin = 0, end; (end = messages.find('\n', begin)) != std::string_view::npos;
         begin = end + 1) {
        const std::string_view line = messages.substr(begin, end - begin);
        if (!found) {
            if (isFirstError(line)) {
                found = std::string(line) + "\n";
            }
            continue;
        }
        const std::size_t bar = line.find_first_not_of(" 0123456789");
        if (bar == 0 || bar == std::string_view::npos || line[bar] != '|') {
            break;
        }
        *found += std::string(line) + "\n";
    }
    return found;
}

// The lines that hold a warning, whole.
std::vector<std::string> warningLines(std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string_view line : linesOf(text)) {
        if (line.find(": warning: ") != std::string_view::npos) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

}  // namespace

// Two programs, compiled as the build tree compiles a one-file program: a `void` function's
// call written to std::cout, whose second error lists every operator<< as a candidate, and a
// constructor whose parameter shadows a member, which GCC warns of once for each constructor it
// emits (and Clang not at all). The first error must stand whole, the later list must be cut to
// three candidates with the count of the others, and no diagnostic may stand twice.
int checkTidy(const std::vector<std::string>& arguments) {
    auto values = settings(arguments);
    const fs::path recipe = pathOf(values["RECIPE"]);
    const fs::path folder = pathOf(values["FOLDER"]);
    const std::map<std::string, std::string> programs = {
        {"candidates", R"(#include <iostream>

void twice(int n) {
    return n * 2;
}

int main() {
    std::cout << twice(3) << "\n";
    return 0;
}
)"},
        {"repeated", R"(#include <string>

class Person {
public:
    explicit Person(std::string name) : name(name) {}
    std::string get() const { return name; }

private:
    std::string name;
};

int main() {
    const Person person("Amani");
    return static_cast<int>(person.get().size());
}
)"},
    };
    fs::create_directories(folder);
    std::map<std::string, std::pair<std::string, std::string>> tidied;  // messages, tidied
    for (const auto& [name, program] : programs) {
        std::ofstream(folder / (name + ".cpp"), std::ios::binary) << program;
        const std::string messages =
            compileInFolder(recipe, folder, name + ".cpp", name, {}).messages;
        const fs::path saved = folder / (name + ".txt");
        std::ofstream(saved, std::ios::binary) << messages;
        tidied[name] = {messages, tidyMessages(messages)};
    }

    std::string problems;
    const auto& [messages, shown] = tidied["candidates"];
    const auto first = firstErrorIn(messages);
    const std::size_t all = candidatesIn(messages);
    const std::size_t kept = candidatesIn(shown);
    if (!first) {
        problems += "no first error at candidates.cpp:4 in the messages\n";
    } else if (shown.find(*first) == std::string::npos) {
        problems += "the first error is not shown whole:\n" + *first + "\n";
    }
    const std::string more = std::to_string(static_cast<long>(all) - 3);
    if (all < 10) {
        problems += "only " + std::to_string(all) + " candidates in the messages: no list to cut\n";
    } else if (kept != 3 ||
               shown.find("\n./run: " + more + " more candidates left out") == std::string::npos) {
        problems += std::to_string(kept) + " candidates kept of " + std::to_string(all) +
                    ", and not the line for " + more + " more\n";
    }

    const std::string& repeated = tidied["repeated"].second;
    std::vector<std::string> seen;
    for (const std::string& one : warningLines(repeated)) {
        if (std::find(seen.begin(), seen.end(), one) != seen.end()) {
            problems += "shown twice: " + one + "\n";
        }
        seen.push_back(one);
    }
    // Clang's -Wshadow leaves a constructor's parameters alone.
    if (seen.empty() && joined(recipeFileWords(recipe, "compiler"), ";") == "GNU") {
        problems += "no warning of the shadowed member is shown\n";
    }
    if (!problems.empty()) {
        std::cerr << problems << "The messages as tidied:\n" << shown << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lessons
