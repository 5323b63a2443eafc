#include "explain.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "build.h"
#include "declarations.h"
#include "diagnostics.h"
#include "nearest.h"
#include "paths.h"
#include "pattern.h"
#include "process.h"
#include "say.h"
#include "source.h"
#include "text.h"

namespace lessons {

namespace {

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// As CMake's IS_ABSOLUTE, which the learner's files were told by.
bool absoluteAsCMake(const std::string& file) {
#ifdef _WIN32
    return (file.size() >= 2 && file[1] == ':') || startsWith(file, "/") || startsWith(file, "\\");
#else
    return startsWith(file, "/") || startsWith(file, "~");
#endif
}

// The learner's files, each read once, as lines.
class Sources {
public:
    explicit Sources(const SourceReader& reader) : reader_(reader) {}

    // Whether the file is one of the learner's: not an absolute path, and there.
    bool mine(const std::string& file) {
        return !file.empty() && !absoluteAsCMake(file) && lines(file) != nullptr;
    }

    // The file's lines; throws NoSuchPlace where it is not the learner's.
    const std::vector<std::string>& of(const std::string& file) {
        const auto* found = lines(file);
        if (found == nullptr) {
            throw NoSuchPlace("no file " + file);
        }
        return *found;
    }

private:
    const std::vector<std::string>* lines(const std::string& file) {
        auto it = read_.find(file);
        if (it == read_.end()) {
            std::optional<std::vector<std::string>> lines;
            if (reader_) {
                if (const auto text = reader_(file)) {
                    lines = sourceLines(*text);
                }
            }
            it = read_.emplace(file, std::move(lines)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    const SourceReader& reader_;
    std::map<std::string, std::optional<std::vector<std::string>>> read_;
};

// Where an entry points for a diagnostic: in words (empty where it cannot tell), the file and
// line it names, and where the edit that proves the mend goes.
struct Place {
    std::string where;
    std::string file;
    long line = 0;
    EditPlace edit;
};

std::string baseName(const std::string& file) {
    const std::size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The learner's file that the linker means: it names a file by its name alone (or by its whole
// path, where the program has its debugging information), and none at all where the program
// lacks its `main`. The file compiled where it has that name (or, with `orCompiled`, where the
// linker names none); else one of that name beside it; else as the linker names it.
std::string linkedFile(const std::string& file, const std::string& compiled, bool orCompiled,
                       Sources& sources) {
    if (compiled.empty()) {
        return file;
    }
    if (file.empty()) {
        return orCompiled ? compiled : file;
    }
    const bool whole = file.find_first_of("/\\") != std::string::npos;
    if (file == compiled ||
        (whole && file.size() > compiled.size() &&
         file.compare(file.size() - compiled.size(), compiled.size(), compiled) == 0 &&
         std::string("/\\").find(file[file.size() - compiled.size() - 1]) != std::string::npos) ||
        (!whole && file == baseName(compiled))) {
        return compiled;
    }
    const std::string beside =
        compiled.substr(0, compiled.size() - baseName(compiled).size()) + baseName(file);
    return !whole && sources.mine(beside) ? beside : file;
}

// A place of the linker's in words: the learner's file and the line that defines `what` there,
// or a library's, which the learner does not see.
std::string definedAt(const std::string& file, const LinkedName& what, Sources& sources,
                      long* line) {
    if (file.empty() || !sources.mine(file)) {
        return "";
    }
    const auto defined = definitionOf(sources.of(file), what);
    if (!defined) {
        return "";
    }
    *line = defined->line;
    return file + ":" + std::to_string(defined->line);
}

// The places of the linker's errors, which name no line of the code.
Place linkerPlace(const Entry& entry, const Diagnostic& d, Sources& sources) {
    Place spot;
    if (!d.linker) {
        return spot;
    }
    const LinkedName what = linkedName(d.symbol);
    const std::string shown = "`" + what.shown() + "`";
    if (entry.where == Where::declaration && what.table) {
        const auto key = keyFunctionOf(sources.of(d.file), what.owner);
        if (key) {
            spot.line = key->line;
            spot.where = d.file + ":" + std::to_string(key->line) + ", where `" + what.owner +
                         "::" + key->name + "` is declared: no definition of it was compiled, " +
                         "and " + shown + "'s table of virtual functions goes with it.";
        }
    } else if (entry.where == Where::declaration) {
        const auto declared = declarationOf(sources.of(d.file), what);
        if (declared) {
            spot.line = declared->line;
            spot.where = d.file + ":" + std::to_string(declared->line) + ", where " + shown +
                         " is declared: no definition of it was compiled.";
        }
    } else if (entry.where == Where::main && d.symbol == "main") {
        const auto functions = functionsDefined(sources.of(d.file));
        std::vector<std::string> names;
        for (const NamedLine& one : functions) {
            names.push_back(one.name);
        }
        const auto nearest = nearestNames("main", names);
        if (nearest.empty()) {
            spot.where = d.file + ": it defines no function `main` of its own, outside any class.";
        } else {
            const auto function =
                std::find_if(functions.begin(), functions.end(),
                             [&nearest](const NamedLine& one) { return one.name == nearest[0]; });
            spot.line = function->line;
            spot.where = d.file + ":" + std::to_string(spot.line) + ": `" + function->name +
                         "` there is the function nearest in name to `main`.";
        }
    } else if (entry.where == Where::definitions && !d.notes.empty()) {
        // The learner's places first, the file compiled before the other.
        std::vector<std::string> places;
        for (const std::string* file : {&d.file, &d.notes.front().file}) {
            long line = 0;
            const std::string place = definedAt(*file, what, sources, &line);
            if (place.empty()) {
                continue;
            }
            if (places.empty()) {
                spot.file = *file;
                spot.line = line;
            }
            places.push_back(place);
        }
        if (places.empty() || (places.size() == 2 && places[0] == places[1])) {
            return spot;
        }
        spot.where =
            places[0] + " and " +
            (places.size() == 2 ? places[1] : "a library that the program is linked with") +
            ": both define " + shown + ".";
    }
    return spot;
}

// A multiple definition that a library's code reports: the learner's is the first.
bool mineToo(const Diagnostic& d, Sources& sources) {
    return d.linker && !d.notes.empty() && sources.mine(d.notes.front().file);
}

Place placeOf(const Entry& entry, const Diagnostic& d, Sources& sources, bool gcc) {
    Place spot;
    const std::string& file = d.file;
    switch (entry.where) {
    case Where::error:
        if (d.line == 0) {
            return spot;  // the linker's, where the program has no debugging information
        }
        spot.line = d.line;
        spot.where = file + ":" + std::to_string(spot.line) + ".";
        return spot;
    case Where::declaration:
    case Where::main:
    case Where::definitions: return linkerPlace(entry, d, sources);
    case Where::initializerList:
        if (d.last == 0) {
            return spot;
        }
        spot.line = d.last;
        spot.where =
            file + ":" + std::to_string(spot.line) + ", the constructor's member initialiser list.";
        return spot;
    case Where::semicolon: {
        if (d.linker) {
            return spot;
        }
        const auto found = semicolonSpot(sources.of(file), d.line, d.column, gcc);
        if (!found) {
            return spot;
        }
        spot.line = found->line;
        spot.edit.line = found->line;
        spot.edit.at = found->at;
        const std::string at = file + ":" + std::to_string(spot.line);
        spot.where = spot.line == d.line ? at + ", where the compiler points."
                                         : "the end of " + at + " (the compiler names line " +
                                               std::to_string(d.line) + ", where it noticed).";
        return spot;
    }
    case Where::unclosedBrace:
    case Where::extraBrace:
        if (d.linker) {
            return spot;
        }
        break;
    }
    const auto fault = braceFault(readCode(sources.of(file)));
    if (!fault) {
        return spot;
    }
    const std::string at = file + ":" + std::to_string(fault->line);
    if (entry.where == Where::unclosedBrace && fault->missing) {
        const std::string end = fault->before == 0
                                    ? "runs on to the end of the file"
                                    : "ends before line " + std::to_string(fault->before);
        spot.where =
            at + ": the `{` there is never closed (by the indentation, its block " + end + ").";
        spot.edit.atEnd = fault->before == 0;
        spot.edit.line = fault->before;
    } else if (entry.where == Where::extraBrace && !fault->missing) {
        spot.where = at + ": by the indentation, that `}` closes no block of its own.";
        spot.edit.line = fault->line;
    } else {
        return spot;
    }
    spot.line = fault->line;
    return spot;
}

}  // namespace

Explanation explain(const std::vector<Entry>& catalogue, std::string_view messages,
                    std::string_view family, const SourceReader& sources,
                    const ProofCompiler& prove, const std::string& compiled) {
    const bool gcc = family == "GNU";
    if (!gcc && family != "Clang" && family != "AppleClang") {
        return {};
    }
    auto all = diagnosticsOf(messages);
    const auto errors =
        std::count_if(all.begin(), all.end(), [](const Diagnostic& d) { return d.error; });
    Explanation said;
    Sources files(sources);
    try {
        for (Diagnostic& d : all) {
            if (d.linker) {
                // A missing definition is the program's, a second one may be a library's.
                d.file = linkedFile(d.file, compiled, d.notes.empty(), files);
                for (Located& note : d.notes) {
                    note.file = linkedFile(note.file, compiled, false, files);
                }
            }
        }
        // The entries that have a pattern for this compiler.
        std::vector<std::pair<const Entry*, Pattern>> entries;
        for (const Entry& entry : catalogue) {
            const std::string& pattern = gcc ? entry.gcc : entry.clang;
            if (!pattern.empty()) {
                entries.emplace_back(&entry, Pattern(pattern));
            }
        }
        if (errors > 0) {
            const auto first =
                std::find_if(all.begin(), all.end(), [](const Diagnostic& d) { return d.error; });
            // Clang warns of a string never closed, and then names the same place in its first
            // error, "expected expression": the warning says what the error is.
            const Diagnostic* warned = nullptr;
            if (first != all.begin()) {
                const Diagnostic& before = *std::prev(first);
                if (!before.error && !before.linker && before.file == first->file &&
                    before.line == first->line && before.column == first->column) {
                    warned = &before;
                }
            }
            for (const auto& [entry, pattern] : entries) {
                // The first error, or, for an entry that reads them all, the first it matches.
                std::vector<const Diagnostic*> candidates;
                for (const Diagnostic& d : all) {
                    if (&d == &*first || &d == warned || (entry->anyError && d.error)) {
                        candidates.push_back(&d);
                    }
                }
                const auto matched =
                    std::find_if(candidates.begin(), candidates.end(),
                                 [&pattern = pattern, &files](const Diagnostic* d) {
                                     return (files.mine(d->file) || mineToo(*d, files)) &&
                                            pattern.foundIn(d->text);
                                 });
                if (matched == candidates.end()) {
                    continue;
                }
                const Diagnostic& d = **matched;
                const Place spot = placeOf(*entry, d, files, gcc);
                if (spot.where.empty()) {
                    continue;
                }
                const std::string& file = spot.file.empty() ? d.file : spot.file;
                const std::string mend =
                    provenMend(*entry, d, spot.edit, files.of(file), gcc, prove);
                if (entry->guess && mend.empty()) {
                    return {};  // the rule rested on an edit that does not mend it
                }
                said.text = "./run: in plain words: " + entry->means +
                            "\n./run: where to look: " + spot.where;
                if (!mend.empty()) {
                    said.text += "\n./run: the usual mend: " + mend;
                }
                // Not for the linker's: it names each call of a function that has no
                // definition, and none follows from another.
                if (errors > 1 && !d.linker) {
                    // One line of 100 columns, so that the messages and their plain words
                    // fit on a screen.
                    said.text += "\n./run: the compiler reports " + std::to_string(errors) +
                                 " errors; mend this one first, as the later ones often follow "
                                 "from it.";
                }
                said.found = {entry->id + " " + file + ":" + std::to_string(spot.line)};
                return said;
            }
            return said;
        }
        for (const Diagnostic& d : all) {
            if (!files.mine(d.file)) {
                continue;
            }
            for (const auto& [entry, pattern] : entries) {
                if (entry->anyError || !pattern.foundIn(d.text)) {
                    continue;
                }
                const Place spot = placeOf(*entry, d, files, gcc);
                const std::string one = entry->id + " " + d.file + ":" + std::to_string(spot.line);
                if (spot.where.empty() ||
                    std::find(said.found.begin(), said.found.end(), one) != said.found.end()) {
                    break;
                }
                said.found.push_back(one);
                said.text += std::string(said.text.empty() ? "" : "\n") + "./run: the warning at " +
                             d.file + ":" + std::to_string(spot.line) +
                             ", in plain words: " + entry->means + " " + entry->mend;
                break;
            }
        }
    } catch (const NoSuchPlace&) {
        return {};
    } catch (const std::invalid_argument&) {
        return {};  // a malformed pattern: its entry's test says which
    }
    return said;
}

SourceReader sourcesIn(const fs::path& folder) {
    return [folder](const std::string& file) -> std::optional<std::string> {
        const fs::path path = folder / pathOf(file);
        std::error_code ignored;
        if (file.empty() || !fs::exists(path, ignored)) {
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw NoSuchPlace("cannot read " + utf8(path));
        }
        return readAll(in);
    };
}

ProofRun compileInFolder(const fs::path& recipe, const fs::path& folder, const std::string& source,
                         const fs::path& program, const std::vector<std::string>& extra) {
    const Compiled compiled =
        compileNow(readRecipe(recipe), Flavour::program, folder, source, program, extra);
    return {compiled.ok ? 0 : 1, compiled.messages};
}

std::vector<Entry> catalogueOf(const fs::path& recipe) {
    std::string project;
    for (const std::string& word : recipeFileWords(recipe, "project")) {
        project += word;
    }
    const std::optional<std::string> table =
        readTextIfThere(pathOf(project) / "tables" / "explain.toml");
    return table ? readCatalogue(*table, "tables/explain.toml").entries : std::vector<Entry>();
}

// Proves mends by compiling a scratch copy in `scratch` as the recipe compiles a program.
ProofCompiler scratchProver(const fs::path& recipe, const fs::path& scratch) {
    return [recipe, scratch](const std::string& file, const std::string& copy,
                             const std::vector<std::string>& extra) {
        const fs::path path = scratch / pathOf(file);
        fs::create_directories(path.parent_path());
        {
            std::ofstream out(path, std::ios::binary);
            out << copy;
        }
        // -fsyntax-only: the compiler stops after its checks and writes no program.
        ProofRun run = compileInFolder(recipe, scratch, file, "unwritten", extra);
        std::error_code ignored;
        fs::remove(path, ignored);
        return run;
    };
}

namespace {

ProofCompiler proverFor(const fs::path& recipe) {
    std::error_code ignored;
    if (recipe.empty() || !fs::exists(recipe, ignored)) {
        return {};
    }
    return scratchProver(recipe, recipe.parent_path() / "messages" / "proof");
}

}  // namespace

std::string explainMessages(std::string_view messages, std::string_view compiler,
                            const fs::path& folder, const fs::path& recipe,
                            const std::string& compiled) {
    // Where the matcher itself fails (a scratch folder it cannot write, say), it says nothing:
    // the compiler's messages have been shown, and no explanation is better than a wrong one.
    try {
        const Explanation explained = explain(catalogueOf(recipe), messages, compiler,
                                              sourcesIn(folder), proverFor(recipe), compiled);
        return explained.text.empty() ? "" : folded(explained.text);
    } catch (const Failure& mistake) {
        // A mistake in the catalogue, which a teacher must hear of, but the compiler's
        // messages have been shown, and the program may still run.
        return said(std::string(mistake.what()) +
                    "; so nothing is said in plain words until that is mended.");
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace lessons
