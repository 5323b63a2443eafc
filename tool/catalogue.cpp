#include "catalogue.h"

#include <array>
#include <utility>

namespace lessons {

namespace {

constexpr std::array<std::pair<Where, std::string_view>, 5> whereNames = {{
    {Where::error, "error"},
    {Where::semicolon, "semicolon"},
    {Where::unclosedBrace, "unclosed-brace"},
    {Where::extraBrace, "extra-brace"},
    {Where::initializerList, "initializer-list"},
}};

constexpr std::array<std::pair<Proof, std::string_view>, 10> editNames = {{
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
}};

template <typename Kind, std::size_t count>
std::string_view nameIn(const std::array<std::pair<Kind, std::string_view>, count>& names,
                        Kind kind) {
    for (const auto& [one, name] : names) {
        if (one == kind) {
            return name;
        }
    }
    return "";
}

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
        if (!name.empty()) {
            list += (list.empty() ? "" : ", ") + std::string(name);
        }
    }
    return list;
}

std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '\\' || at + 1 == field.size()) {
            text += field[at];
            continue;
        }
        const char next = field[++at];
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return text;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = line.find('\t', begin);
        parts.push_back(unescaped(std::string_view(line).substr(begin, end - begin)));
        if (end == std::string::npos) {
            return parts;
        }
        begin = end + 1;
    }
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

std::optional<Proof> proofNamed(std::string_view name) {
    return kindIn(editNames, name);
}

std::vector<Entry> readCatalogue(std::istream& in) {
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        const auto part = fields(line);
        if (part.size() < 9) {
            continue;
        }
        const auto where = whereNamed(part[3]);
        if (!where) {
            throw BadCatalogue("the entry " + part[0] + " of the catalogue has WHERE " + part[3] +
                               ", which is none of " + listed(whereNames));
        }
        const auto prove = proofNamed(part[4]);
        if (!prove) {
            throw BadCatalogue("the entry " + part[0] + " of the catalogue has PROVE " + part[4] +
                               ", which is none of " + listed(editNames));
        }
        entries.push_back({part[0], part[1] == "1", part[2] == "1", *where, *prove, part[5],
                           part[6], part[7], part[8]});
    }
    return entries;
}

}  // namespace lessons
