// The catalogue of the compiler's messages in plain words, as lessons reads it: a teacher writes
// it in explain/CMakeLists.txt (one lessons_explain call an entry), and configuring writes it
// to explain.txt in the build tree, an entry a line, for lessons to read at run time. The
// patterns are matched by tool/pattern.h, in the dialect it tells.
#pragma once

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// Where an entry points a learner (WHERE): the line the compiler names; where a `;` is
// missing; the `{` never closed, or the `}` too many, by the file's indentation; the
// constructor's member initialiser list, which GCC names last.
enum class Where { error, semicolon, unclosedBrace, extraBrace, initializerList };

// The edit that proves an entry's mend (PROVE), made in a scratch copy that is then compiled:
// a `;` where WHERE points; `std::` before the name; the #include of the name that std lacks;
// the `const` after the parameters of the member function around the error dropped; `const`
// after those of the function the compiler's note names; a `}` on a line of its own before
// the line where WHERE's block ends; the `}` WHERE points to deleted; `public` for the one
// base in the file that is not public; a `)` where the compiler points. `none`: no edit, the
// mend is said as it stands.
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
    paren
};

// One entry; explain/CMakeLists.txt tells what each part is. Plain data: a reader of another
// table fills it with whereNamed and proofNamed.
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

// A catalogue that cannot be read as it stands: what() names the entry and says what is wrong.
struct BadCatalogue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The entries of explain.txt, in their order: tab-separated fields (id, ANY_ERROR and GUESS as
// 1 or 0, WHERE, PROVE, GCC, CLANG, MEANS, MEND), each with \\, \t and \n for a backslash, a tab
// and a line end. A line with fewer fields is skipped; an entry whose WHERE or PROVE is none of
// the names above throws BadCatalogue, naming it.
std::vector<Entry> readCatalogue(std::istream& in);

}  // namespace lessons
