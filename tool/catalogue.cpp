/*
 * Turns the text of the catalogue's table into entries and test programs, and maps the words for
 * places and edits to their enum values and back. readCatalogue reads the explain entries first,
 * then the near misses and the unknown faults, taking the keys of each item through a Fields of
 * its own. That order matters, because the right names of a near miss are looked up among the
 * entries already read. One list of ids serves all three kinds, so a name is unique across the
 * whole catalogue.
 */
#include "catalogue.h"

#include "pattern.h"
#include "text.h"
#include "toml.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lessons {

namespace {

// The size is written out, so a new place needs both a row and a higher count. A count with too
// few rows still compiles, and the spare row pairs the first enumerator with an empty name.
constexpr std::array<std::pair<Where, std::string_view>, 8> whereNames = {{
    {Where::error, "error"},
    {Where::semicolon, "semicolon"},
    {Where::unclosedBrace, "unclosed-brace"},
    {Where::extraBrace, "extra-brace"},
    {Where::initializerList, "initializer-list"},
    {Where::declaration, "declaration"},
    {Where::main, "main"},
    {Where::definitions, "definitions"},
}};

// The empty name lets an entry without a prove key, read as "", come out as Proof::none by the
// ordinary lookup.
constexpr std::array<std::pair<Proof, std::string_view>, 16> editNames = {{
    {Proof::none, ""},
    {Proof::semicolon, "semicolon"},
    {Proof::std, "std"},
    {Proof::include, "include"},
    {Proof::constDrop, "const-drop"},
    {Proof::constAdd, "const-add"},
    {Proof::braceAdd, "brace-add"},
    {Proof::braceDrop, "brace-drop"},
    {Proof::publicBase, "public"},
    {Proof::paren, "paren"},
    {Proof::parenDrop, "paren-drop"},
    {Proof::quote, "quote"},
    {Proof::arrow, "arrow"},
    {Proof::call, "call"},
    {Proof::publicLabel, "public-label"},
    {Proof::colon, "colon"},
}};

template <typename Kind, std::size_t count>
std::string_view nameIn(const std::array<std::pair<Kind, std::string_view>, count>& names,
                        Kind kind) {
    for (const auto& [one, name] : names) {
        if (one == kind) {
            return name;
        }
    }
    // A kind without a row ends here; for Proof that looks the same as none.
    return "";
}

// The match is exact, so "Std" finds nothing where "std" gives Proof::std.
template <typename Kind, std::size_t count>
std::optional<Kind> kindIn(const std::array<std::pair<Kind, std::string_view>, count>& names,
                           std::string_view name) {
    for (const auto& [kind, one] : names) {
        if (one == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// The names of the table, apart by commas, for a teacher who gave another.
template <typename Kind, std::size_t count>
std::string listed(const std::array<std::pair<Kind, std::string_view>, count>& names) {
    std::string list;
    for (const auto& [kind, name] : names) {
        // Proof::none has no word a teacher could write, so it is left out of the advice.
        if (!name.empty()) {
            list += (list.empty() ? "" : ", ") + std::string(name);
        }
    }
    return list;
}

}  // namespace

std::string_view nameOf(Where where) {
    return nameIn(whereNames, where);
}

std::string_view nameOf(Proof edit) {
    return nameIn(editNames, edit);
}

std::optional<Where> whereNamed(std::string_view name) {
    return kindIn(whereNames, name);
}

// An empty name gives Proof::none here, not nothing, so a caller that must refuse an empty value
// has to check for it separately.
std::optional<Proof> proofNamed(std::string_view name) {
    return kindIn(editNames, name);
}

namespace {

// The test for empty is needed because all_of is true of an empty range. "const-drop" passes;
// "Const_drop" fails on the capital and the underscore.
bool isName(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// The example's line marked "// <- here"; 0 for none, -1 for more than one.
int markedLine(std::string_view program) {
    int marked = 0;
    int number = 0;
    for (const std::string_view line : linesOf(program)) {
        ++number;
        if (line.find("// <- here") != std::string_view::npos) {
            marked = marked == 0 ? number : -1;
        }
    }
    return marked;
}

// A program of the catalogue's: where it may get an explanation, its line is marked.
CatalogueCase readCase(Fields& fields, CatalogueCase::Kind kind, const std::string& id,
                       bool speaks) {
    CatalogueCase one;
    one.kind = kind;
    one.id = id;
    one.program = fields.text("example");
    one.also = fields.textOr("also", "");
    one.marked = markedLine(one.program);
    // Refuses both no mark (0) and several (-1). Only the example is searched, so a mark in the
    // second file does not count.
    if (speaks && one.marked <= 0) {
        fields.mistake("example", id + ": mark one line of its example with // <- here");
    }
    if (!speaks && one.marked != 0) {
        fields.mistake("example", id + ": a program that gets no explanation marks no line");
    }
    return one;
}

}  // namespace

Catalogue readCatalogue(std::string_view text, const std::string& file) {
    const Table root = readTable(text, file);
    Fields table(root, file, "the catalogue");
    Catalogue catalogue;
    std::vector<std::string> ids;
    // Holds the ids by reference, so both loops below add to the same list and a near miss cannot
    // take an entry's name.
    const auto named = [&ids](Fields& fields) {
        const std::string id = fields.text("id");
        if (!isName(id)) {
            fields.mistake("id", id + ": a name is small letters, digits and -");
        }
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            fields.mistake("id", id + ": the name is used twice");
        }
        ids.push_back(id);
        return id;
    };
    for (const Table& item : table.entries("explain")) {
        Fields fields(item, file, "an [[explain]] entry");
        Entry entry;
        entry.id = named(fields);
        entry.anyError = fields.flag("any_error");
        entry.gcc = fields.textOr("gcc", "");
        entry.clang = fields.textOr("clang", "");
        if (entry.gcc.empty() && entry.clang.empty()) {
            fields.mistake("id", entry.id + ": give a pattern for gcc, for clang or for both");
        }
        // Each pattern is built only to see whether it can be, so that a bad one is reported here
        // under its own key. An empty one is skipped, since it means no pattern for that compiler.
        for (const std::string* pattern : {&entry.gcc, &entry.clang}) {
            try {
                if (!pattern->empty()) {
                    Pattern{*pattern};
                }
            } catch (const std::invalid_argument& error) {
                fields.mistake(pattern == &entry.gcc ? "gcc" : "clang", error.what());
            }
        }
        entry.means = fields.text("means");
        const std::string where = fields.textOr("where", "error");
        const auto place = whereNamed(where);
        if (!place) {
            fields.mistake("where", "where is one of " + listed(whereNames) + ", not " + where);
        }
        // Relies on mistake() having thrown for an unknown word; if it returned, this would read
        // an empty optional.
        entry.where = *place;
        const std::string prove = fields.textOr("prove", "");
        const auto proof = proofNamed(prove);
        // A missing key and prove = "" both give Proof::none; has() tells them apart, so that only
        // the missing key is accepted.
        if (!proof || (fields.has("prove") && *proof == Proof::none)) {
            fields.mistake("prove", "prove is one of " + listed(editNames) + ", not " + prove);
        }
        entry.prove = *proof;
        entry.guess = fields.flag("guess");
        if (entry.guess && entry.prove == Proof::none) {
            fields.mistake("guess", "guess goes with prove");
        }
        entry.mend = fields.text("mend");
        CatalogueCase example = readCase(fields, CatalogueCase::Kind::example, entry.id, true);
        // Copies the id while the entry still holds it; the entry is moved into the catalogue
        // below.
        example.right = {entry.id};
        example.line = item.line;
        fields.finish();
        catalogue.entries.push_back(std::move(entry));
        catalogue.cases.push_back(std::move(example));
    }
    for (const char* key : {"near", "unknown"}) {
        const bool near = std::string_view(key) == "near";
        for (const Table& item : table.entries(key)) {
            Fields fields(item, file, near ? "a [[near]] miss" : "an [[unknown]] fault");
            const std::string id = named(fields);
            std::vector<std::string> right;
            // Only a near miss has its right key read; for an unknown fault the list stays empty,
            // so readCase demands an unmarked program.
            if (near) {
                right = fields.texts("right");
                for (const std::string& entry : right) {
                    const bool known =
                        std::any_of(catalogue.entries.begin(), catalogue.entries.end(),
                                    [&entry](const Entry& one) { return one.id == entry; });
                    if (!known) {
                        fields.mistake("right", id + ": there is no entry " + entry);
                    }
                }
            }
            // A near miss with no right entries must get no explanation, so it too must be
            // unmarked. The list is moved into the case only after this call has looked at it.
            CatalogueCase one =
                readCase(fields, near ? CatalogueCase::Kind::near : CatalogueCase::Kind::unknown,
                         id, !right.empty());
            one.right = std::move(right);
            one.unproven = near && fields.flag("unproven");
            one.line = item.line;
            fields.finish();
            catalogue.cases.push_back(std::move(one));
        }
    }
    table.finish();
    return catalogue;
}

}  // namespace lessons
