// The compiler's messages in plain words: the catalogue read, and the matcher's places and
// proven mends, on messages written here as GCC and Clang write them and small sources handed
// over as text; the compile that proves a mend is stood in for, so no compiler runs.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/catalogue.h"
#include "tool/explain.h"
#include "tool/say.h"

namespace {

namespace fs = std::filesystem;

TEST(ToolExplainCatalogue, ReadsTheTable) {
    const lessons::Catalogue read = lessons::readCatalogue(R"toml(
[[explain]]
id = "semi"
gcc = "expected ';'"
means = """\
A `;` is \
missing \\ here."""
where = "semicolon"
prove = "semicolon"
guess = true
mend = "Put it."
example = '''
int main() {
    int count = 3  // <- here
}
'''

[[near]]
id = "near-semi"
right = ["semi"]
unproven = true
example = "int main() { for (;;) {} }  // <- here\n"

[[unknown]]
id = "odd"
example = "int main() {}\n"
)toml",
                                                           "tables/explain.toml");
    ASSERT_EQ(read.entries.size(), 1U);
    const lessons::Entry& entry = read.entries[0];
    EXPECT_EQ(entry.id, "semi");
    EXPECT_FALSE(entry.anyError);
    EXPECT_TRUE(entry.guess);
    EXPECT_EQ(entry.where, lessons::Where::semicolon);
    EXPECT_EQ(entry.prove, lessons::Proof::semicolon);
    EXPECT_EQ(entry.gcc, "expected ';'");
    EXPECT_EQ(entry.clang, "");
    EXPECT_EQ(entry.means, "A `;` is missing \\ here.");
    EXPECT_EQ(entry.mend, "Put it.");
    ASSERT_EQ(read.cases.size(), 3U);
    EXPECT_EQ(read.cases[0].marked, 2);
    EXPECT_EQ(read.cases[0].right, std::vector<std::string>{"semi"});
    EXPECT_EQ(read.cases[1].kind, lessons::CatalogueCase::Kind::near);
    EXPECT_TRUE(read.cases[1].unproven);
    EXPECT_EQ(read.cases[2].kind, lessons::CatalogueCase::Kind::unknown);
    EXPECT_EQ(read.cases[2].marked, 0);
}

// A kind of place or edit that lessons does not know, and the other mistakes a teacher may make
// in the table, are errors that name its line, so that the teacher finds them.
TEST(ToolExplainCatalogue, TellsAMistakeWithItsLine) {
    const std::string entry =
        "[[explain]]\nid = \"semi\"\ngcc = \"x\"\nmeans = \"M\"\n"
        "mend = \"N\"\n";
    const std::string example = "example = \"x  // <- here\"\n";
    struct Case {
        std::string table;
        std::string said;
    };
    const std::vector<Case> cases = {
        {entry + "prove = \"semi-colon\"\n" + example,
         "tables/explain.toml:6: prove is one of semicolon, std, include"},
        {entry + "where = \"eror\"\n" + example,
         "tables/explain.toml:6: where is one of error, semicolon"},
        {entry + "guess = true\n" + example, "tables/explain.toml:6: guess goes with prove"},
        {entry + "example = \"no mark\"\n",
         "tables/explain.toml:6: semi: mark one line of its example with // <- here"},
        {"[[explain]]\nid = \"semi\"\nmeans = \"M\"\nmend = \"N\"\n" + example,
         "tables/explain.toml:2: semi: give a pattern for gcc, for clang or for both"},
        {entry + example + "\n[[near]]\nid = \"n\"\nright = [\"semis\"]\n" + example,
         "tables/explain.toml:10: n: there is no entry semis"},
        {entry + example + "\n[[unknown]]\nid = \"semi\"\nexample = \"x\"\n",
         "tables/explain.toml:9: semi: the name is used twice"},
        {entry + "gcc-pattern = \"y\"\n" + example,
         "tables/explain.toml:6: an [[explain]] entry has no key gcc-pattern"},
        {entry + "clang = \"(x\"\n" + example, "tables/explain.toml:6: "},
    };
    for (const Case& one : cases) {
        std::string said = "(nothing said)";
        try {
            lessons::readCatalogue(one.table, "tables/explain.toml");
        } catch (const lessons::Failure& failure) {
            said = failure.what();
        }
        EXPECT_EQ(said.substr(0, one.said.size()), one.said) << one.table;
    }
    for (const auto edit :
         {lessons::Proof::none, lessons::Proof::semicolon, lessons::Proof::std,
          lessons::Proof::include, lessons::Proof::constDrop, lessons::Proof::constAdd,
          lessons::Proof::braceAdd, lessons::Proof::braceDrop, lessons::Proof::publicBase,
          lessons::Proof::paren, lessons::Proof::parenDrop, lessons::Proof::quote,
          lessons::Proof::arrow, lessons::Proof::call, lessons::Proof::publicLabel,
          lessons::Proof::colon}) {
        EXPECT_EQ(lessons::proofNamed(lessons::nameOf(edit)), edit) << lessons::nameOf(edit);
    }
    for (const auto place :
         {lessons::Where::error, lessons::Where::semicolon, lessons::Where::unclosedBrace,
          lessons::Where::extraBrace, lessons::Where::initializerList, lessons::Where::declaration,
          lessons::Where::main, lessons::Where::definitions}) {
        EXPECT_EQ(lessons::whereNamed(lessons::nameOf(place)), place) << lessons::nameOf(place);
    }
}

// A catalogue like tables/explain.toml's, an entry of each kind of place and edit.
const char* const table = R"toml(
[[explain]]
id = "missing-brace"
any_error = true
where = "unclosed-brace"
prove = "brace-add"
gcc = '''expected '}' at end of input'''
clang = '''error: expected '}'.*note: to match this '{''''
means = "A `}` is missing."
mend = "Add the `}`."
example = "x  // <- here"

[[explain]]
id = "extra-brace"
any_error = true
where = "extra-brace"
prove = "brace-drop"
gcc = '''expected declaration before '}' token'''
clang = 'extraneous closing brace'
means = "A `}` too many."
mend = "Delete that `}`."
example = "x  // <- here"

[[explain]]
id = "missing-semicolon"
where = "semicolon"
prove = "semicolon"
guess = true
gcc = '''expected (',' or )?';' before'''
clang = '''expected ';' (after|at end of)'''
means = "A `;` is missing."
mend = "Put the `;` there."
example = "x  // <- here"

[[explain]]
id = "missing-std"
prove = "std"
guess = true
gcc = '''was not declared in this scope; did you mean 'std::'''
clang = '''use of undeclared identifier '[^']*'; did you mean 'std::'''
means = "std names."
mend = "Write std::."
example = "x  // <- here"

[[explain]]
id = "not-in-std"
prove = "include"
guess = true
gcc = ''''[^']*' is not a member of 'std''''
means = "No header."
mend = "Add @HEADER@ at the top."
example = "x  // <- here"

[[explain]]
id = "undeclared-name"
gcc = ''''[^']*' was not declared in this scope'''
clang = 'use of undeclared identifier'
means = "Not declared."
mend = "Declare it."
example = "x  // <- here"

[[explain]]
id = "const-changes-member"
prove = "const-drop"
gcc = 'in read-only object'
means = "A const member."
mend = "Drop the `const`."
example = "x  // <- here"

[[explain]]
id = "const-object"
prove = "const-add"
gcc = '''as 'this' argument discards qualifiers'''
means = "A const object."
mend = "Add `const`."
example = "x  // <- here"

[[explain]]
id = "private-base"
prove = "public"
gcc = 'is an inaccessible base of'
means = "A private base."
mend = "Write public."
example = "x  // <- here"

[[explain]]
id = "missing-parenthesis"
prove = "paren"
guess = true
gcc = '''expected '\)' before'''
means = "A `)` is missing."
mend = "Put the `)` there."
example = "x  // <- here"

[[explain]]
id = "extra-parenthesis"
prove = "paren-drop"
gcc = '''expected ';' before '\)' token'''
clang = "extraneous '\\)'"
means = "A `)` too many."
mend = "Delete that `)`."
example = "x  // <- here"

[[explain]]
id = "unclosed-string"
prove = "quote"
gcc = '''error: missing terminating ["'] character'''
clang = '''warning: missing terminating '["']' character'''
means = "Never closed."
mend = "Close it."
example = "x  // <- here"

[[explain]]
id = "arrow-on-object"
prove = "arrow"
gcc = '''base operand of '->' has non-pointer type'''
means = "No pointer."
mend = "Write `.`."
example = "x  // <- here"

[[explain]]
id = "member-function-not-called"
prove = "call"
gcc = "invalid use of member function"
means = "Not called."
mend = "Write `()`."
example = "x  // <- here"

[[explain]]
id = "class-private-by-default"
prove = "public-label"
clang = "is a private member of '[^']*'.*note: implicitly declared private here"
means = "Private by default."
mend = "Write `public:`."
example = "x  // <- here"

[[explain]]
id = "label-colon"
prove = "colon"
gcc = "expected ':' before"
means = "No colon."
mend = "Put the `:` there."
example = "x  // <- here"

[[explain]]
id = "member-order"
where = "initializer-list"
gcc = 'will be initialized after'
means = "The order."
mend = "Reorder them."
example = "x  // <- here"

[[explain]]
id = "shadowed-name"
gcc = 'shadows a member'
means = "A shadowed member."
mend = "Rename it."
example = "x  // <- here"

)toml";

std::vector<lessons::Entry> catalogue() {
    return lessons::readCatalogue(table, "tables/explain.toml").entries;
}

// The learner's one file, main.cpp, handed over as text.
lessons::SourceReader only(const std::string& source) {
    return [source](const std::string& file) -> std::optional<std::string> {
        if (file != "main.cpp") {
            return std::nullopt;
        }
        return source;
    };
}

// Stands in for the compile of the edited copy: keeps what it was given, and answers with the
// status and messages it was told to.
struct Prover {
    int status = 0;
    std::string messages;
    std::string copy;
    std::vector<std::string> extra;

    lessons::ProofCompiler compiler() {
        return [this](const std::string& file, const std::string& edited,
                      const std::vector<std::string>& options) {
            EXPECT_EQ(file, "main.cpp");
            copy = edited;
            extra = options;
            return lessons::ProofRun{status, messages};
        };
    }
};

const std::string countdown =
    "int main() {\n"
    "    int count = 3\n"
    "    return count;\n"
    "}\n";

TEST(ToolExplain, SaysWhatTheCatalogueKnowsAndNothingElse) {
    struct Case {
        const char* name;
        std::string family;
        std::string source;
        std::string messages;
        std::string proof;  // the errors on the edited copy; none: it compiles
        std::string text;
    };
    const std::string semicolonWords =
        "./run: in plain words: A `;` is missing.\n"
        "./run: where to look: the end of main.cpp:2 (the compiler "
        "names line 3, where it noticed).";
    const std::string gccSemicolon =
        "main.cpp: In function 'int main()':\n"
        "main.cpp:3:5: error: expected ',' or ';' before 'return'\n"
        "    3 |     return count;\n"
        "      |     ^~~~~~\n";
    const std::vector<Case> cases = {
        {"the first error, its mend proven", "GNU", countdown, gccSemicolon, "",
         semicolonWords + "\n./run: the usual mend: Put the `;` there."},
        // GUESS: the rule itself rested on the edit, which did not mend it.
        {"a guess the proof disproves", "GNU", countdown, gccSemicolon,
         "main.cpp:3:5: error: expected ',' or ';' before 'return'\n", ""},
        {"another error on the edited line", "GNU", countdown, gccSemicolon,
         "main.cpp:2:5: error: 'int count' redeclared\n", ""},
        {"Clang's words, and the count of errors", "Clang", countdown,
         "main.cpp:2:18: error: expected ';' at end of declaration\n"
         "main.cpp:3:12: error: use of undeclared identifier 'cuont'\n",
         "",
         "./run: in plain words: A `;` is missing.\n"
         "./run: where to look: main.cpp:2, where the compiler points.\n"
         "./run: the usual mend: Put the `;` there.\n"
         "./run: the compiler reports 2 errors; mend this one first, as the later ones often "
         "follow from it."},
        {"a compiler with no patterns", "MSVC", countdown, gccSemicolon, "", ""},
        {"a file that is not the learner's", "GNU", countdown,
         "/usr/include/x.h:3:5: error: expected ',' or ';' before 'return'\n", "", ""},
        {"a message no entry knows", "GNU", countdown,
         "main.cpp:3:5: error: something else entirely\n", "", ""},
        // The `;` would stand before a `{`: not a missing `;` after all.
        {"a semicolon before a brace", "GNU", "int main() {\n    if ((1 > 0) {\n    }\n}\n",
         "main.cpp:2:17: error: expected ';' before '{' token\n", "", ""},
        {"an entry without a proof", "GNU", "int main() {\n    return cuont;\n}\n",
         "main.cpp:2:12: error: 'cuont' was not declared in this scope\n", "",
         "./run: in plain words: Not declared.\n./run: where to look: main.cpp:2.\n"
         "./run: the usual mend: Declare it."},
        // A pattern with `.*` reads the error and its note as one text; with ANY_ERROR, a later
        // error.
        {"a brace never closed, by the indentation", "Clang",
         "int main() {\n    if (true) {\n        return 1;\n\n    return 0;\n}\n",
         "main.cpp:1:5: error: something first\n"
         "main.cpp:6:2: error: expected '}'\n"
         "main.cpp:2:15: note: to match this '{'\n",
         "",
         "./run: in plain words: A `}` is missing.\n"
         "./run: where to look: main.cpp:2: the `{` there is never closed (by the indentation, "
         "its block ends before line 5).\n./run: the usual mend: Add the `}`.\n"
         "./run: the compiler reports 2 errors; mend this one first, as the later ones often "
         "follow from it."},
        {"a brace too many", "GNU",
         "int twice(int n) {\n    if (n < 0)\n        n = -n;\n    }\n    return 2 * n;\n}\n",
         "main.cpp:5:5: error: expected unqualified-id before 'return'\n"
         "main.cpp:6:1: error: expected declaration before '}' token\n",
         "",
         "./run: in plain words: A `}` too many.\n"
         "./run: where to look: main.cpp:4: by the indentation, that `}` closes no block of its "
         "own.\n./run: the usual mend: Delete that `}`.\n"
         "./run: the compiler reports 2 errors; mend this one first, as the later ones often "
         "follow from it."},
        // Mixed tabs and blanks: the indentation tells nothing.
        {"a brace never closed, indented with tabs and blanks", "GNU",
         "int main() {\n    if (true) {\n\t\treturn 1;\n\n    return 0;\n}\n",
         "main.cpp:6:2: error: expected '}' at end of input\n", "", ""},
        {"the initialiser list, named by the last note", "GNU",
         "struct A {\n    int b;\n    int a;\n    A() : a(1), b(2) {}\n};\n",
         "main.cpp:3:9: warning: 'A::a' will be initialized after [-Wreorder]\n"
         "main.cpp:2:9: warning:   'int A::b' [-Wreorder]\n"
         "main.cpp:4:5: warning:   when initialized here [-Wreorder]\n",
         "", "./run: the warning at main.cpp:4, in plain words: The order. Reorder them."},
        {"each warning, once for each place", "GNU",
         "struct P {\n    int n;\n    P(int n) : n(n) {}\n    void set(int n) {}\n};\n",
         "main.cpp: In constructor 'P::P(int)':\n"
         "main.cpp:3:11: warning: declaration of 'n' shadows a member of 'P' [-Wshadow]\n"
         "main.cpp:2:9: note: shadowed declaration is here\n"
         "main.cpp: In constructor 'P::P(int)':\n"
         "main.cpp:3:11: warning: declaration of 'n' shadows a member of 'P' [-Wshadow]\n"
         "main.cpp:4:18: warning: declaration of 'n' shadows a member of 'P' [-Wshadow]\n",
         "",
         "./run: the warning at main.cpp:3, in plain words: A shadowed member. Rename it.\n"
         "./run: the warning at main.cpp:4, in plain words: A shadowed member. Rename it."},
    };
    for (const Case& one : cases) {
        Prover prover{one.proof.empty() ? 0 : 1, one.proof, "", {}};
        const auto said = lessons::explain(catalogue(), one.messages, one.family, only(one.source),
                                           prover.compiler());
        EXPECT_EQ(said.text, one.text) << one.name;
    }
}

// The linker's errors, as GNU ld writes them where a one-file program is compiled and linked in
// one command: they name the learner's file by its name alone (or by its whole path, with
// debugging information), or not at all, and no line; the place is found in the code.
TEST(ToolExplain, ExplainsTheLinkersErrorsInTheFileCompiled) {
    const std::vector<lessons::Entry> linker = lessons::readCatalogue(R"toml(
[[explain]]
id = "undefined-main"
gcc = "undefined reference to `main'"
clang = "undefined reference to `main'"
where = "main"
means = "No main."
mend = "Name it main."
example = "x  // <- here"

[[explain]]
id = "undefined-virtual"
gcc = "undefined reference to `vtable for "
where = "declaration"
means = "No table."
mend = "Define it."
example = "x  // <- here"

[[explain]]
id = "undefined-reference"
gcc = "undefined reference to `"
where = "declaration"
means = "No definition."
mend = "Define it."
example = "x  // <- here"

[[explain]]
id = "multiple-definition"
gcc = "multiple definition of `"
where = "definitions"
means = "Twice."
mend = "Keep one."
example = "x  // <- here"
)toml",
                                                                      "tables/explain.toml")
                                                   .entries;
    struct Case {
        const char* name;
        std::string source;  // mine/card.cpp
        std::string messages;
        std::string compiled;
        std::string found;
        std::string where;  // "" for no explanation at all
    };
    const std::string helper = "int helper(int n);\n\nint main() {\n    return helper(2);\n}\n";
    const std::string undefined =
        "/usr/bin/ld: in function `main':\n"
        "card.cpp:(.text.startup+0x1): undefined reference to `helper(int)'\n"
        "/usr/bin/ld: card.cpp:(.text.startup+0x9): undefined reference to `helper(int)'\n"
        "collect2: error: ld returned 1 exit status\n";
    const std::string noMain =
        "/usr/bin/ld: /usr/lib/x86_64-linux-gnu/crt1.o: in function `_start':\n"
        "(.text+0x17): undefined reference to `main'\n"
        "collect2: error: ld returned 1 exit status\n";
    const std::vector<Case> cases = {
        {"a function declared and never defined, named each time it is called", helper, undefined,
         "mine/card.cpp", "undefined-reference mine/card.cpp:1",
         "mine/card.cpp:1, where `helper` is declared: no definition of it was compiled."},
        {"the file compiled not known", helper, undefined, "", "", ""},
        {"by its whole path, with the line of the call", helper,
         "/home/ada/lessons/mine/card.cpp:4: undefined reference to `helper(int)'\n",
         "mine/card.cpp", "undefined-reference mine/card.cpp:1",
         "mine/card.cpp:1, where `helper` is declared: no definition of it was compiled."},
        {"another file of that name", helper,
         "/home/ada/other/card.cpp:4: undefined reference to `helper(int)'\n", "mine/card.cpp", "",
         ""},
        {"a declaration the code does not tell for certain",
         "int helper(int n,\n           int m);\nint main() { return helper(2, 3); }\n",
         "card.cpp:(.text+0x1): undefined reference to `helper(int, int)'\n", "mine/card.cpp", "",
         ""},
        {"main misspelt", "#include <iostream>\n\nint mian() {\n    return 0;\n}\n", noMain,
         "mine/card.cpp", "undefined-main mine/card.cpp:3",
         "mine/card.cpp:3: `mian` there is the function nearest in name to `main`."},
        {"main missing", "int helper() {\n    return 0;\n}\n", noMain, "mine/card.cpp",
         "undefined-main mine/card.cpp:0",
         "mine/card.cpp: it defines no function `main` of its own, outside any class."},
        {"a class's table",
         "class Shape {\npublic:\n    virtual double area() const;\n};\n"
         "int main() { Shape shape; return 0; }\n",
         "/usr/bin/ld: in function `Shape::Shape()':\n"
         "card.cpp:(.text._ZN5ShapeC2Ev[_ZN5ShapeC5Ev]+0x9): undefined reference to `vtable for "
         "Shape'\n",
         "mine/card.cpp", "undefined-virtual mine/card.cpp:3",
         "mine/card.cpp:3, where `Shape::area` is declared: no definition of it was compiled, and "
         "`Shape`'s table of virtual functions goes with it."},
        {"a name a library defines too", "int write = 0;\n\nint main() {\n    return write;\n}\n",
         "/usr/bin/ld: /usr/lib/x86_64-linux-gnu/libc.a(write.o): in function `write':\n"
         "(.text+0x0): multiple definition of `write'; card.cpp:(.data+0x0): first defined here\n",
         "mine/card.cpp", "multiple-definition mine/card.cpp:1",
         "mine/card.cpp:1 and a library that the program is linked with: both define `write`."},
    };
    for (const Case& one : cases) {
        const auto reader = [&one](const std::string& file) -> std::optional<std::string> {
            if (file != "mine/card.cpp") {
                return std::nullopt;
            }
            return one.source;
        };
        const auto said = lessons::explain(linker, one.messages, "GNU", reader, {}, one.compiled);
        EXPECT_EQ(said.found.empty() ? "" : said.found.front(), one.found) << one.name;
        if (one.where.empty()) {
            EXPECT_EQ(said.text, "") << one.name;
            continue;
        }
        EXPECT_NE(said.text.find("\n./run: where to look: " + one.where + "\n"), std::string::npos)
            << one.name << "\n"
            << said.text;
        // The linker names each call; its count of errors tells nothing of the faults.
        EXPECT_EQ(said.text.find("reports"), std::string::npos) << one.name;
    }
}

TEST(ToolExplain, ProvesTheMendOnACopyWithTheEdit) {
    struct Case {
        const char* name;
        std::string source;
        std::string messages;
        std::string copy;  // the edited copy that the proof compiles
    };
    const std::vector<Case> cases = {
        {"a `;` at the end of the line before", countdown,
         "main.cpp:3:5: error: expected ',' or ';' before 'return'\n",
         "int main() {\n    int count = 3;\n    return count;\n}\n"},
        {"std:: where the compiler points, a tab counting to 8 for GCC",
         "int main() {\n\tstring s; // x\n}\n",
         "main.cpp:2:9: error: 'string' was not declared in this scope; did you mean "
         "'std::string'?\n",
         "int main() {\n\tstd::string s; // x\n}\n"},
        {"a `}` after the file's last line", "int main() {\n    return 0;\n",
         "main.cpp:2:14: error: expected '}' at end of input\n",
         "int main() {\n    return 0;\n\n}"},
        {"a `}` before the line where the block ends",
         "int main() {\n    if (true) {\n        return 1;\n    return 0;\n}\n",
         "main.cpp:5:2: error: expected '}' at end of input\n",
         "int main() {\n    if (true) {\n        return 1;\n}\n    return 0;\n}\n"},
        {"the `}` too many dropped",
         "int twice(int n) {\n    if (n < 0)\n        n = -n;\n    }\n    return 2 * n;\n}\n",
         "main.cpp:6:1: error: expected declaration before '}' token\n",
         "int twice(int n) {\n    if (n < 0)\n        n = -n;\n    \n    return 2 * n;\n}\n"},
        {"public for the one private base",
         "struct Base {};\nclass Child : private Base {};\nint main() {}\n",
         "main.cpp:3:5: error: 'Base' is an inaccessible base of 'Child'\n",
         "struct Base {};\nclass Child : public Base {};\nint main() {}\n"},
        {"the member function's const dropped",
         "struct C {\n    int n = 0;\n    void add() const {\n        n = n + 1;\n    }\n};\n",
         "main.cpp:4:11: error: assignment of member 'C::n' in read-only object\n",
         "struct C {\n    int n = 0;\n    void add() {\n        n = n + 1;\n    }\n};\n"},
        {"const after the parameters the note names",
         "struct C {\n    int get(int a) { return a; }\n};\n"
         "int f(const C& c) { return c.get(1); }\n",
         "main.cpp:4:33: error: passing 'const C' as 'this' argument discards qualifiers\n"
         "main.cpp:2:9: note:   in call to 'int C::get(int)'\n",
         "struct C {\n    int get(int a) const { return a; }\n};\n"
         "int f(const C& c) { return c.get(1); }\n"},
        {"a `)` where the compiler points", "int main() {\n    if ((1 > 0) {\n    }\n}\n",
         "main.cpp:2:16: error: expected ')' before '{' token\n",
         "int main() {\n    if ((1 > 0)) {\n    }\n}\n"},
    };
    for (const Case& one : cases) {
        Prover prover;
        const auto said =
            lessons::explain(catalogue(), one.messages, "GNU", only(one.source), prover.compiler());
        EXPECT_EQ(prover.copy, one.copy) << one.name;
        EXPECT_NE(said.text.find("./run: the usual mend: "), std::string::npos) << one.name;
    }
}

// The kinds of edit that came with the faults beginners meet most, each made where the compiler
// points (or its note does).
TEST(ToolExplain, ProvesTheMendsOfTheFaultsBeginnersMeet) {
    struct Case {
        const char* name;
        std::string family;
        std::string source;
        std::string messages;
        std::string copy;  // the edited copy that the proof compiles; "": none is made
    };
    const std::vector<Case> cases = {
        {"a `)` too many deleted", "GNU", "int main() {\n    return (2 + 3));\n}\n",
         "main.cpp:2:19: error: expected ';' before ')' token\n",
         "int main() {\n    return (2 + 3);\n}\n"},
        {"not a `)` where the compiler points", "GNU", "int main() {\n    return (2 + 3));\n}\n",
         "main.cpp:2:17: error: expected ';' before ')' token\n", ""},
        {"the closing quote before the `;`, and before a comment", "GNU",
         "int main() {\n    const char* s = \"Hello;  // greet\n    return 0;\n}\n",
         "main.cpp:2:21: error: missing terminating \" character\n",
         "int main() {\n    const char* s = \"Hello\";  // greet\n    return 0;\n}\n"},
        {"a character's quote, before the `)` and the `{`", "GNU",
         "int f(char c) {\n    if (c == 'y) {\n        return 1;\n    }\n    return 0;\n}\n",
         "main.cpp:2:14: error: missing terminating ' character\n",
         "int f(char c) {\n    if (c == 'y') {\n        return 1;\n    }\n    return 0;\n}\n"},
        // Clang's first error is "expected expression" at the place it warned of.
        {"Clang's warning just before its first error, at its place", "Clang",
         "int main() {\n    const char* s = \"Hello;\n    return 0;\n}\n",
         "main.cpp:2:21: warning: missing terminating '\"' character [-Winvalid-pp-token]\n"
         "main.cpp:2:21: error: expected expression\n",
         "int main() {\n    const char* s = \"Hello\";\n    return 0;\n}\n"},
        {"`.` for `->`", "GNU", "int main() {\n    return person->age();\n}\n",
         "main.cpp:2:18: error: base operand of '->' has non-pointer type 'const Person'\n",
         "int main() {\n    return person.age();\n}\n"},
        {"`()` after the member named, past the object before it", "GNU",
         "int main() {\n    if (person.getAge > 18) {\n    }\n}\n",
         "main.cpp:2:9: error: invalid use of member function 'int Person::getAge() const' (did "
         "you forget the '()' ?)\n",
         "int main() {\n    if (person.getAge() > 18) {\n    }\n}\n"},
        {"`public:` before the member Clang's note names", "Clang",
         "class Person {\n    int age() const { return 20; }\n};\n",
         "main.cpp:6:19: error: 'age' is a private member of 'Person'\n"
         "main.cpp:2:9: note: implicitly declared private here\n",
         "class Person {\npublic:\n    int age() const { return 20; }\n};\n"},
        {"a label's `:` at the end of its line", "GNU",
         "class Counter {\npublic  // the rest\n    int n;\n};\n",
         "main.cpp:2:7: error: expected ':' before 'int'\n",
         "class Counter {\npublic:  // the rest\n    int n;\n};\n"},
        {"a conditional's `:` after its first value", "GNU",
         "int main() {\n    return 1 > 0 ? 2 3;\n}\n",
         "main.cpp:2:21: error: expected ':' before numeric constant\n",
         "int main() {\n    return 1 > 0 ? 2: 3;\n}\n"},
    };
    for (const Case& one : cases) {
        Prover prover;
        const auto said = lessons::explain(catalogue(), one.messages, one.family, only(one.source),
                                           prover.compiler());
        EXPECT_EQ(prover.copy, one.copy) << one.name;
        EXPECT_EQ(said.text.find("./run: the usual mend: ") != std::string::npos, !one.copy.empty())
            << one.name << "\n"
            << said.text;
    }
}

// The proof turns an edit down where the copy has an error on the edited line, or on the line
// after it: a `;` at the end of a constructor's head whose initialiser list lost its `:`.
TEST(ToolExplain, TurnsDownAnEditThatLeavesAnErrorOnTheNextLine) {
    const std::string source =
        "class Person {\n"
        "public:\n"
        "    Person(int first)\n"
        "        age(first) {}\n"
        "    int age;\n"
        "};\n";
    const std::string messages =
        "main.cpp:3:22: error: expected ',' or ';' before 'age'\n"
        "main.cpp:4:13: error: 'first' is not a type\n";
    for (const auto& [proof, said] : std::vector<std::pair<std::string, bool>>{
             {"", true},
             {"main.cpp:3:5: error: something on the edited line\n", false},
             {"main.cpp:4:13: error: 'first' is not a type\n", false},
             {"main.cpp:5:9: error: two lines after\n", true}}) {
        Prover prover{proof.empty() ? 0 : 1, proof, "", {}};
        const auto explained =
            lessons::explain(catalogue(), messages, "GNU", only(source), prover.compiler());
        EXPECT_EQ(explained.text.empty(), !said) << proof;
    }
}

TEST(ToolExplain, NamesTheHeaderTheProofIncludes) {
    struct Case {
        std::string messages;
        std::vector<std::string> extra;
        std::string mend;
    };
    const std::string error = "main.cpp:2:10: error: 'setw' is not a member of 'std'\n";
    const std::vector<Case> cases = {
        {error, {"-fsyntax-only", "-include", "iomanip"}, "Add `#include <iomanip>` at the top."},
        // GCC's own suggestion comes first.
        {error + "main.cpp:1:1: note: 'std::setw' is defined in header '<iomanip>'; did you forget "
                 "to '#include <sstream>'?\n",
         {"-fsyntax-only", "-include", "sstream"},
         "Add `#include <sstream>` at the top."},
    };
    for (const Case& one : cases) {
        Prover prover;
        const auto said =
            lessons::explain(catalogue(), one.messages, "GNU",
                             only("int main() {\n    std::setw(3);\n}\n"), prover.compiler());
        EXPECT_EQ(prover.extra, one.extra);
        EXPECT_EQ(prover.copy, "int main() {\n    std::setw(3);\n}\n");  // the file unchanged
        EXPECT_NE(said.text.find("./run: the usual mend: " + one.mend), std::string::npos)
            << said.text;
    }
    // A name the table does not know: every header it knows is included, and none is named.
    Prover prover;
    const auto said =
        lessons::explain(catalogue(), "main.cpp:2:10: error: 'thing' is not a member of 'std'\n",
                         "GNU", only("int main() {\n    std::thing(3);\n}\n"), prover.compiler());
    EXPECT_GT(prover.extra.size(), 20U);
    EXPECT_NE(said.text.find("Add the #include of the header that declares it at the top."),
              std::string::npos);
}

// A megabyte on one line of the code or of the messages, and a name of 50,000 letters: the
// matcher read the code with std::regex, which recursed once for each byte of a comment or a
// string and crashed ./run on a line of some 18,000.
TEST(ToolExplain, ExplainsAMegabyteLineWithoutRunningOutOfStack) {
    const std::string name(50'000, 'n');
    const std::string comment = " /* " + std::string(1'000'000, 'c') + " \"}\" */";
    struct Case {
        const char* name;
        std::string source;
        std::string messages;
        std::string where;  // empty: no explanation
    };
    const std::vector<Case> cases = {
        {"a `;` missing after a megabyte of comment",
         "int main() {\n    int count = 3" + comment + "\n    return count;\n}\n",
         "main.cpp:3:5: error: expected ',' or ';' before 'return'\n",
         "./run: where to look: the end of main.cpp:2 (the compiler names line 3, where it "
         "noticed)."},
        {"a name of 50,000 letters", "int main() {\n    return " + name + ";\n}\n",
         "main.cpp:2:12: error: '" + name +
             "' was not declared in this scope\n    2 |     return " + name +
             ";\n      |            ^~~~\n",
         "./run: where to look: main.cpp:2."},
        {"a brace never closed after a megabyte of string",
         "int main() {\n    const char* s = \"" + std::string(1'000'000, '{') +
             "\";\n    if (true) {\n        return 1;\n\n    return 0;\n}\n",
         "main.cpp:7:2: error: expected '}' at end of input\n",
         "./run: where to look: main.cpp:3: the `{` there is never closed (by the indentation, "
         "its block ends before line 6)."},
        {"a megabyte of one diagnostic that no entry knows", "int main() {}\n",
         "main.cpp:1:1: error: no match for 'operator<<' (operand types are '" +
             std::string(1'000'000, 'T') + "')\n",
         ""},
    };
    for (const Case& one : cases) {
        Prover prover;
        const auto said =
            lessons::explain(catalogue(), one.messages, "GNU", only(one.source), prover.compiler());
        if (one.where.empty()) {
            EXPECT_EQ(said.text, "") << one.name;
        } else {
            EXPECT_NE(said.text.find(one.where), std::string::npos)
                << one.name << ": " << said.text;
        }
    }
}

TEST(ToolExplain, FoldsLongLinesAsRunDoes) {
    const std::string words =
        "./run: in plain words: " + std::string(70, 'w') + " " + std::string(20, 'x') + " and more";
    EXPECT_EQ(lessons::folded(words), "./run: in plain words: " + std::string(70, 'w') + "\n" +
                                          std::string(20, 'x') + " and more\n");
    // A line of 100 characters stands as it is, though its curly quotes take 3 bytes each.
    const std::string quoted = "\xe2\x80\x9c" + std::string(98, 'q') + "\xe2\x80\x9d";
    EXPECT_EQ(lessons::folded(quoted + "\nshort"), quoted + "\nshort\n");
}

}  // namespace
