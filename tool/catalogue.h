// The catalogue of the compiler's messages in plain words, as lessons reads it from the table a
// teacher writes, tables/explain.toml (an [[explain]] entry a fault; CONTRIBUTING.md tells each
// key). The patterns are matched by tool/pattern.h, in the dialect it tells.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// Where an entry points a learner (WHERE): the line the compiler names; where a `;` is
// missing; the `{` never closed, or the `}` too many, by the file's indentation; the
// constructor's member initialiser list, which GCC names last. For the linker's errors, which
// name no line of the code: where what it names is declared (for a class's table of virtual
// functions, the virtual function whose definition brings it); the function nearest in name
// to `main`, which the program lacks; the two places that define what it names.
enum class Where {
    error,
    semicolon,
    unclosedBrace,
    extraBrace,
    initializerList,
    declaration,
    main,
    definitions
};

// The edit that proves an entry's mend (PROVE), made in a scratch copy that is then compiled:
// a `;` where WHERE points; `std::` before the name; the #include of the name that std lacks;
// the `const` after the parameters of the member function around the error dropped; `const`
// after those of the function the compiler's note names; a `}` on a line of its own before
// the line where WHERE's block ends; the `}` WHERE points to deleted; `public` for the one
// base in the file that is not public; a `)` where the compiler points; the `)` it points at
// deleted; the closing quote of the text whose opening quote it points at; `.` for the `->` it
// points at; `()` after the member function it points at; a line `public:` before the member
// that its note names as private by default; a `:` where it points. `none`: no edit, the mend
// is said as it stands.
enum class Proof {
    none,
    semicolon,
    std,
    include,
    constDrop,
    constAdd,
    braceAdd,
    braceDrop,
    publicBase,
    paren,
    parenDrop,
    quote,
    arrow,
    call,
    publicLabel,
    colon
};

// One entry; CONTRIBUTING.md tells what each part is.
struct Entry {
    std::string id;
    bool anyError = false;  // the pattern is looked for in every error, not only the first
    bool guess = false;     // the rule itself rests on the edit that proves the mend
    Where where = Where::error;
    Proof prove = Proof::none;
    std::string gcc;  // the patterns, as the teacher wrote them; empty: none for that compiler
    std::string clang;
    std::string means;  // what rule was broken
    std::string mend;   // the usual mend; for Proof::include, @HEADER@ stands for the #include
};

// The names the catalogue gives them ("unclosed-brace", "const-drop"; "" for Proof::none), and
// back; nothing for a name that is none of them.
std::string_view nameOf(Where where);
std::string_view nameOf(Proof edit);
std::optional<Where> whereNamed(std::string_view name);
std::optional<Proof> proofNamed(std::string_view name);

// A program of the catalogue's own, for its tests: an entry's example, which must get that
// entry's explanation at its marked line; a near miss, another fault with a message alike,
// which must get one of its `right` entries there or none (and, `unproven`, not the entry's
// mend); or a fault the catalogue does not know, which must get none.
struct CatalogueCase {
    enum class Kind { example, near, unknown };
    Kind kind = Kind::example;
    std::string id;
    std::vector<std::string> right;  // for an example, its own entry
    bool unproven = false;
    std::string program;
    std::string also;  // a second file of the program, compiled with it; "" for none
    int marked = 0;    // the line marked "// <- here", counted from 1; 0 for none
    int line = 0;      // where it stands in the table
};

struct Catalogue {
    std::vector<Entry> entries;
    std::vector<CatalogueCase> cases;
};

// The catalogue in `text` (tables/explain.toml, named `file`): its [[explain]] entries in their
// order, and its programs. Throws a Failure naming the file and line of anything it cannot
// take: an unknown `where` or `prove`, an entry without its words or a pattern, a near miss whose
// right entry is none, an example without its one marked line.
Catalogue readCatalogue(std::string_view text, const std::string& file);

}  // namespace lessons