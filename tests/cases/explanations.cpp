// The catalogue's cases (tables/explain.toml), each compiled as ./run compiles a learner's
// program, by this build's compiler, and explained by the tool's own code:
//   Explain.<id>   an entry's example gets that entry's explanation at its marked line, and no
//                  other, with its mend where the entry proves one; a near miss gets one of its
//                  right entries there, or none (and, unproven, without the mend); a fault the
//                  catalogue does not know gets none. An entry with no pattern for this compiler
//                  is skipped, and says so.
//   Explain.line_of_a_megabyte
//                  a program with a line of a megabyte, and a `;` missing after it, is explained
//                  as any other: the explainer reads in bounded stack, whatever the line.
//   Explain.messages_tidied
//                  the messages as ./run shows them: each list of candidates cut to three, the
//                  first error's too, so that `std::cout << person` and its plain words fit on a
//                  screen; a repeated warning once.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cases.h"
#include "tool/build.h"
#include "tool/catalogue.h"
#include "tool/explain.h"
#include "tool/messages.h"
#include "tool/text.h"

namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : std::string(between)) + part;
    }
    return text;
}

void checkCase(const lessons::Catalogue& catalogue, const lessons::CatalogueCase& one) {
    const fs::path recipeFile = cases::tree / "one-file.txt";
    const lessons::Recipe recipe = lessons::readRecipe(recipeFile);
    const std::string family = recipe.word("compiler");
    const bool gcc = family == "GNU";
    // Only the entries with a pattern for this compiler can speak.
    std::vector<std::string> right;
    for (const std::string& id : one.right) {
        const auto entry = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
                                        [&id](const lessons::Entry& e) { return e.id == id; });
        if (!(gcc ? entry->gcc : entry->clang).empty()) {
            right.push_back(id);
        }
    }
    if (one.kind == lessons::CatalogueCase::Kind::example && right.empty()) {
        GTEST_SKIP() << "this entry has no pattern for " << (gcc ? "GCC" : "Clang");
    }
    const fs::path folder = cases::workFolder("explain-" + one.id);
    const std::string file = one.id + ".cpp";
    lessons::writeTextSafely(folder / file, one.program);
    // A second file goes before the first on the command line, as the linker then names the
    // first's definition second.
    std::vector<std::string> also;
    if (!one.also.empty()) {
        also.push_back(one.id + "-also.cpp");
        lessons::writeTextSafely(folder / also.front(), one.also);
    }
    const std::string messages =
        lessons::compileNow(recipe, lessons::Flavour::program, folder, file,
                            folder / (one.id + recipe.word("suffix")), also)
            .messages;
    const lessons::Explanation said =
        lessons::explain(catalogue.entries, messages, family, lessons::sourcesIn(folder),
                         lessons::scratchProver(recipeFile, folder / "proof"), file);
    const std::string found = joined(said.found, ", ");
    const std::string at = " " + file + ":" + std::to_string(one.marked);
    const std::string context =
        "\nThe compiler's messages:\n" + messages + "\nThe explanation:\n" + said.text;
    const bool mendSaid = said.text.find("\n./run: the usual mend: ") != std::string::npos;
    if (one.kind == lessons::CatalogueCase::Kind::unknown || right.empty()) {
        EXPECT_EQ(found, "") << "expected no explanation" << context;
        return;
    }
    const auto entry = std::find_if(right.begin(), right.end(),
                                    [&](const std::string& id) { return found == id + at; });
    if (one.kind == lessons::CatalogueCase::Kind::near) {
        EXPECT_TRUE(found.empty() || entry != right.end())
            << "expected one of " << joined(right, ", ") << " at" << at << ", or none; found "
            << found << context;
        if (one.unproven && entry != right.end()) {
            EXPECT_FALSE(mendSaid) << "the mend of " << *entry
                                   << " was said, but it does not mend this program" << context;
        }
        return;
    }
    const std::string& id = one.right.front();
    ASSERT_EQ(found, id + at) << context;
    const lessons::Entry& own =
        *std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
                      [&id](const lessons::Entry& e) { return e.id == id; });
    if (own.prove != lessons::Proof::none) {
        EXPECT_TRUE(mendSaid) << "the mend of " << id << " (" << lessons::nameOf(own.prove)
                              << ") did not mend it, so it was not stated" << context;
    }
}

// How often a candidate's own note stands in the messages: ": note: candidate".
std::size_t candidatesIn(std::string_view text) {
    std::size_t count = 0;
    const std::string_view note = ": note: candidate";
    for (auto at = text.find(note); at != std::string_view::npos; at = text.find(note, at + 1)) {
        ++count;
    }
    return count;
}

std::size_t linesIn(std::string_view text) {
    return lessons::linesOf(text).size();
}

// Three programs, compiled as ./run compiles a learner's: an object of a class with no
// operator<< written to std::cout, whose first error lists every operator<< as a candidate; a
// `void` function's call written to std::cout, whose second error does; and a constructor whose
// parameter shadows a member, which GCC warns of once for each constructor it emits (and Clang
// not at all).
void checkTidying() {
    const std::map<std::string, std::string> programs = {
        {"object", R"(#include <iostream>
#include <string>

class Person {
public:
    std::string name = "Amani";
};

int main() {
    const Person person;
    std::cout << person << "\n";
    return 0;
}
)"},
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
    const fs::path folder = cases::workFolder("explain-tidied");
    const fs::path recipeFile = cases::tree / "one-file.txt";
    const lessons::Recipe recipe = lessons::readRecipe(recipeFile);
    std::map<std::string, std::pair<std::string, std::string>> tidied;  // messages, tidied
    for (const auto& [name, program] : programs) {
        lessons::writeTextSafely(folder / (name + ".cpp"), program);
        const std::string messages = lessons::compileNow(recipe, lessons::Flavour::program, folder,
                                                         name + ".cpp", folder / name)
                                         .messages;
        tidied[name] = {messages, lessons::tidyMessages(messages)};
    }
    // Each list of candidates is cut to three, with a count of the others: the first error's,
    // whose messages and plain words then fit on a screen of 40 lines, with the lines that ./run
    // says after them (that it does not compile, and how to get the file back, which a program
    // of the project's folds in two); and a later error's.
    for (const char* name : {"object", "candidates"}) {
        const auto& [messages, shown] = tidied[name];
        const std::size_t all = candidatesIn(messages);
        ASSERT_GE(all, 10U) << "no list of candidates to cut in\n" << messages;
        EXPECT_EQ(candidatesIn(shown), 3U) << shown;
        EXPECT_NE(shown.find("\n./run: " + std::to_string(all - 3) + " more candidates left out"),
                  std::string::npos)
            << shown;
    }
    const auto& [messages, shown] = tidied["object"];
    const std::string words =
        lessons::explainMessages(messages, recipe.word("compiler"), folder, recipeFile);
    EXPECT_NE(words, "") << "no plain words for\n" << messages;
    EXPECT_LE(linesIn(shown) + linesIn(words) + 3, 40U) << shown << words;
    // No diagnostic stands twice.
    std::vector<std::string> seen;
    for (const std::string_view line : lessons::linesOf(tidied["repeated"].second)) {
        if (line.find(": warning: ") != std::string_view::npos) {
            EXPECT_EQ(std::find(seen.begin(), seen.end(), line), seen.end())
                << "shown twice: " << line;
            seen.emplace_back(line);
        }
    }
    // Clang's -Wshadow leaves a constructor's parameters alone.
    if (recipe.word("compiler") == "GNU") {
        EXPECT_FALSE(seen.empty()) << "no warning of the shadowed member is shown";
    }
}

}  // namespace

void cases::addCatalogue() {
    const std::string file = (root / "tables" / "explain.toml").string();
    std::shared_ptr<const lessons::Catalogue> catalogue;
    try {
        catalogue = std::make_shared<const lessons::Catalogue>(
            lessons::readCatalogue(lessons::readText(file), "tables/explain.toml"));
    } catch (const std::exception& mistake) {
        const std::string why = mistake.what();
        addTest("Tables", "explain_reads", __FILE__, __LINE__, [why] { FAIL() << why; });
        return;
    }
    for (const lessons::CatalogueCase& one : catalogue->cases) {
        addTest("Explain", one.id, file.c_str(), one.line,
                [catalogue, &one] { checkCase(*catalogue, one); });
    }
    addTest("Explain", "messages_tidied", __FILE__, __LINE__, [] { checkTidying(); });
    // std::regex once read the code here, recursing once for each byte of the string, and
    // crashed ./run.
    lessons::CatalogueCase longLine;
    longLine.id = "line-of-a-megabyte";
    longLine.right = {"missing-semicolon"};
    longLine.program = "int main() {\n    const char* s = \"" + std::string(1000000, 's') +
                       "\"; int x = 1\n    return x + *s;\n}\n";
    longLine.marked = 2;
    addTest("Explain", longLine.id, __FILE__, __LINE__,
            [catalogue, longLine] { checkCase(*catalogue, longLine); });
}
