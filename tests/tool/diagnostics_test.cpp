// The compiler's messages read into diagnostics (tool/diagnostics.h): the one reader of GCC's
// and Clang's lines, for the tidying and for the plain words.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/diagnostics.h"

namespace {

using lessons::Severity;

// readLocated takes one line of the form file:line:column: severity: message. The blanks that
// begin a message are kept, because diagnosticsOf needs them to tell a continuation from a new
// warning.
TEST(ToolDiagnostics, ReadsALineOfTheCompilers) {
    constexpr long largest = std::numeric_limits<long>::max();  // 2^31 - 1 on Windows
    struct Case {
        std::string line;
        bool located;
        std::string file;
        long line_ = 0;
        long column = 0;
        Severity severity = Severity::note;
        std::string message;
    };
    // The first line splits into x.cpp, 3, 5, error and the rest. The refused ones each lack one
    // thing the form asks for: a severity that is known, a column, or a file name at the very
    // start of the line.
    const std::vector<Case> cases = {
        {"x.cpp:3:5: error: expected ';' before 'return'", true, "x.cpp", 3, 5, Severity::error,
         "expected ';' before 'return'"},
        {"x.cpp:1:10: fatal error: nothere.h: No such file or directory", true, "x.cpp", 1, 10,
         Severity::fatalError, "nothere.h: No such file or directory"},
        {"x.cpp:2:9: warning:   'int A::b' [-Wreorder]", true, "x.cpp", 2, 9, Severity::warning,
         "  'int A::b' [-Wreorder]"},
        {"x.cpp:2:9: note:   in call to 'f'", true, "x.cpp", 2, 9, Severity::note,
         "  in call to 'f'"},
        // The file as long as it can be: a Windows drive's colon is part of it.
        {"C:\\p\\x.cpp:4:1: warning: w", true, "C:\\p\\x.cpp", 4, 1, Severity::warning, "w"},
        // A line number too long for a long reads as the largest.
        {"x.cpp:99999999999999999999999:1: error: e", true, "x.cpp", largest, 1, Severity::error,
         "e"},
        {"x.cpp:3:5: remark: r", false, "", 0, 0, Severity::note, ""},
        {"x.cpp:3: error: no column", false, "", 0, 0, Severity::note, ""},
        {"    3 | x.cpp:3:5: error: quoted code", false, "", 0, 0, Severity::note,
         ""},  // the compilers' lines begin at once
        {"In file included from x.cpp:1:", false, "", 0, 0, Severity::note, ""},
        {"", false, "", 0, 0, Severity::note, ""},
    };
    for (const Case& one : cases) {
        const auto read = lessons::readLocated(one.line);
        // Has to be an ASSERT and to come before the fields are read; the expected values of a
        // refused line are fillers that are not compared.
        ASSERT_EQ(read.has_value(), one.located) << one.line;
        if (read) {
            EXPECT_EQ(read->file, one.file) << one.line;
            // For the number that overflows, any value above a thousand million will do, so the
            // check holds where long has 32 bits, with 2147483647 as its largest, and where it has
            // 64.
            if (one.line_ != largest) {
                EXPECT_EQ(read->line, one.line_) << one.line;
            } else {
                EXPECT_GT(read->line, 1'000'000'000L) << one.line;
            }
            EXPECT_EQ(read->column, one.column) << one.line;
            EXPECT_EQ(read->severity, one.severity) << one.line;
            EXPECT_EQ(read->message, one.message) << one.line;
        }
    }
}

// A scope line says where the diagnostic after it belongs and has no line number or severity of
// its own, so readLocated cannot take it and isScope has to know it by its wording.
TEST(ToolDiagnostics, TellsGccsScopeLines) {
    for (const char* line : {"x.cpp: In function 'int main()':", "x.cpp: At global scope:",
                             "x.cpp: In member function 'void P::set(int)':",
                             "x.cpp: In instantiation of 'void f(T) [with T = int]':"}) {
        EXPECT_TRUE(lessons::isScope(line)) << line;
    }
    // Near misses, in order: an include line whose end looks like a scope, a blank before the
    // file, no file at all, no colon at the end, and an ordinary error.
    for (const char* line :
         {"In file included from x.cpp: In a:", " x.cpp: In function 'f':", ": At global scope:",
          "x.cpp: In function 'f'", "x.cpp:3:5: error: x"}) {
        EXPECT_FALSE(lessons::isScope(line)) << line;
    }
}

// diagnosticsOf goes through the whole output and gathers what belongs together: a scope line goes
// to the diagnostic after it, notes and continuations to the one before.
TEST(ToolDiagnostics, ReadsDiagnosticsWithTheirNotesAndContinuations) {
    const std::string messages =
        "x.cpp: In constructor 'A::A()':\n"
        "x.cpp:3:9: warning: 'A::a' will be initialized after [-Wreorder]\n"
        "    3 |     int a;\n"
        "x.cpp:2:9: warning:   'int A::b' [-Wreorder]\n"
        "x.cpp:4:5: warning:   when initialized here [-Wreorder]\n"
        "x.cpp:9:12: error: passing 'const C' as 'this' argument discards qualifiers\n"
        "   9 |     return c.get(1);\n"
        "x.cpp:2:9: note:   in call to 'int C::get(int)'\n"
        "y.h:7:1: note: declared here\n"
        "1 warning and 1 error generated.\n";
    const auto found = lessons::diagnosticsOf(messages);
    // Six lines here have a place and a severity, yet they make two diagnostics: the two warnings
    // whose messages begin with blanks continue the first, and the two notes belong to the error.
    ASSERT_EQ(found.size(), 2U);
    EXPECT_FALSE(found[0].error);
    EXPECT_EQ(found[0].line, 3);
    // last is the line named last and not the highest: here the places run 3, 2, 4, and for the
    // error below 9, then 2.
    EXPECT_EQ(found[0].last, 4);  // GCC names the initialiser list last
    // The text keeps the scope line and the continuations but leaves out the quoted code, the line
    // with the bar.
    EXPECT_EQ(found[0].text,
              "x.cpp: In constructor 'A::A()':\n"
              "x.cpp:3:9: warning: 'A::a' will be initialized after [-Wreorder]\n"
              "x.cpp:2:9: warning:   'int A::b' [-Wreorder]\n"
              "x.cpp:4:5: warning:   when initialized here [-Wreorder]");
    EXPECT_TRUE(found[1].error);
    EXPECT_EQ(found[1].message, "passing 'const C' as 'this' argument discards qualifiers");
    // Ends the test before notes[0] is read from an empty list.
    ASSERT_EQ(found[1].notes.size(), 2U);
    EXPECT_EQ(found[1].notes[0].line, 2);
    EXPECT_EQ(found[1].last, 2);  // the note in another file does not count
    // The closing count of warnings and errors goes the same way as the quoted code, though it
    // directly follows a note.
    EXPECT_EQ(found[1].text,
              "x.cpp:9:12: error: passing 'const C' as 'this' argument discards qualifiers\n"
              "x.cpp:2:9: note:   in call to 'int C::get(int)'\n"
              "y.h:7:1: note: declared here");
}

// A one-file program is compiled and linked in one command, and the linker names the compiler's
// temporary object file, another name on every run: it goes, so that the messages stay the same.
TEST(ToolDiagnostics, CutsTheCompilersTemporaryObjectFiles) {
    struct Case {
        const char* what;
        std::string messages;
        // The whole text is compared, blanks and line ends included: the Windows case keeps its
        // "\r\n".
        std::string kept;
    };
    // Two shapes of name are cut: cc with six characters after it, and a source's name with a
    // hyphen and six hexadecimal digits. ccFPWzxR.o fits the first; ccShort.o has five characters
    // after the cc and stays. What goes is the path, its colon and a blank after that, so what
    // followed the object file moves up to take its place.
    const std::vector<Case> cases = {
        {"GCC's, before the function it is in",
         "/usr/bin/ld: /tmp/ccFPWzxR.o: in function `main':\n"
         "und.cpp:(.text.startup+0x1): undefined reference to `helper()'\n"
         "collect2: error: ld returned 1 exit status",
         "/usr/bin/ld: in function `main':\n"
         "und.cpp:(.text.startup+0x1): undefined reference to `helper()'\n"
         "collect2: error: ld returned 1 exit status"},
        {"Clang's, the source's name and six hexadecimal digits",
         "/usr/bin/ld: /tmp/und-2a9d14.o: in function `main':\n",
         "/usr/bin/ld: in function `main':\n"},
        {"the first definition's, after the second's place",
         "b.cpp:(.text+0x0): multiple definition of `shared()'; /tmp/cc2H8AlC.o:a.cpp:(.text+0x0): "
         "first defined here",
         "b.cpp:(.text+0x0): multiple definition of `shared()'; a.cpp:(.text+0x0): first defined "
         "here"},
        {"with debugging information, whole paths",
         "/tmp/w/b.cpp:1: multiple definition of `shared()'; /tmp/cc8Kwy9E.o:/tmp/w/a.cpp:1: "
         "first defined here",
         "/tmp/w/b.cpp:1: multiple definition of `shared()'; /tmp/w/a.cpp:1: first defined here"},
        {"MinGW's, in a Windows folder with a blank in its name",
         "C:/mingw/bin/ld.exe: C:\\Users\\Ada Byron\\AppData\\Local\\Temp\\ccAbC123.o:und.cpp:"
         "(.text+0x9): undefined reference to `helper()'\r\n",
         "C:/mingw/bin/ld.exe: und.cpp:(.text+0x9): undefined reference to `helper()'\r\n"},
        {"not a temporary object: a library's, the C runtime's, a learner's own",
         "/usr/bin/ld: /usr/lib/x86_64-linux-gnu/crt1.o: in function `_start':\n"
         "/usr/bin/ld: libc.a(write.o): in function `write':\n"
         "/usr/bin/ld: card.o: in function `main':\n"
         "/usr/bin/ld: /tmp/ccShort.o: in function `main':\n",
         "/usr/bin/ld: /usr/lib/x86_64-linux-gnu/crt1.o: in function `_start':\n"
         "/usr/bin/ld: libc.a(write.o): in function `write':\n"
         "/usr/bin/ld: card.o: in function `main':\n"
         "/usr/bin/ld: /tmp/ccShort.o: in function `main':\n"},
        {"the compiler's own lines", "x.cpp:3:5: error: expected ';' before 'return'\n",
         "x.cpp:3:5: error: expected ';' before 'return'\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::withoutTemporaryObjects(one.messages), one.kept) << one.what;
    }
    // A build log's too.
    EXPECT_EQ(lessons::compilerMessages("/usr/bin/ld: /tmp/ccFPWzxR.o: in function `main':\n", ""),
              "/usr/bin/ld: in function `main':\n");
}

// readLinkerError reads the linker's two kinds of error, an undefined reference and a multiple
// definition. Its lines have no severity and no column, and often a section and an offset where
// the compiler would give a line.
TEST(ToolDiagnostics, ReadsTheLinkersErrors) {
    struct Case {
        std::string line;
        bool read;
        std::string file = "";
        // 0 where the linker gives just a section and an offset, as in (.text+0x9): that is a
        // place in the object code and not a line of the source.
        long line_ = 0;
        std::string symbol = "";
        std::string first = "";  // the first definition's file, for a multiple definition
        long firstLine = 0;
    };
    // The linker's own path at the start is not the file: "/usr/bin/ld: mem.cpp:(.text+0x7b)"
    // gives mem.cpp, and the drive's colon in C:/mingw does not upset this. A line may also begin
    // with the section, which leaves the file empty. The "more undefined references" line is
    // refused, as it repeats a symbol already reported.
    const std::vector<Case> cases = {
        {"und.cpp:(.text.startup+0x1): undefined reference to `helper()'", true, "und.cpp", 0,
         "helper()"},
        {"/usr/bin/ld: mem.cpp:(.text+0x7b): undefined reference to `Person::count'", true,
         "mem.cpp", 0, "Person::count"},
        {"/tmp/w/sub/und.cpp:4: undefined reference to `helper()'", true, "/tmp/w/sub/und.cpp", 4,
         "helper()"},
        {"(.text+0x17): undefined reference to `main'", true, "", 0, "main"},
        {"shape.cpp:(.text._ZN5ShapeC2Ev[_ZN5ShapeC5Ev]+0x9): undefined reference to `vtable for "
         "Shape'",
         true, "shape.cpp", 0, "vtable for Shape"},
        {"C:/mingw/bin/ld.exe: und.cpp:(.text+0x9): undefined reference to `helper()'", true,
         "und.cpp", 0, "helper()"},
        {"b.cpp:(.text+0x0): multiple definition of `shared()'; a.cpp:(.text+0x0): first defined "
         "here",
         true, "b.cpp", 0, "shared()", "a.cpp", 0},
        {"/tmp/w/b.cpp:1: multiple definition of `shared()'; /tmp/w/a.cpp:2: first defined here",
         true, "/tmp/w/b.cpp", 1, "shared()", "/tmp/w/a.cpp", 2},
        {"(.text+0x0): multiple definition of `write'; g.cpp:(.data+0x0): first defined here", true,
         "", 0, "write", "g.cpp", 0},
        {"und.cpp:(.text+0x20): more undefined references to `helper()' follow", false},
        {"collect2: error: ld returned 1 exit status", false},
        {"    3 | x:(.text+0x1): undefined reference to `f'", false},  // code quoted
        {"x.cpp:(.text+0x1): undefined reference to `f' and more", false},
    };
    for (const Case& one : cases) {
        const auto read = lessons::readLinkerError(one.line);
        ASSERT_EQ(read.has_value(), one.read) << one.line;
        if (!read) {
            continue;
        }
        // linker marks these apart from the compiler's errors, which share the same type; error is
        // set too, so that code counting errors need not ask which of the two it has.
        EXPECT_TRUE(read->error && read->linker) << one.line;
        EXPECT_EQ(read->file, one.file) << one.line;
        EXPECT_EQ(read->line, one.line_) << one.line;
        EXPECT_EQ(read->symbol, one.symbol) << one.line;
        // The text is the line as it came, with the linker's path that file leaves out.
        EXPECT_EQ(read->text, one.line) << one.line;
        // An undefined reference has no first definition and is done here. The notes must be empty
        // as well: an unexpected note goes on to the checks below, where its file and line are
        // compared.
        if (one.first.empty() && one.firstLine == 0 && read->notes.empty()) {
            continue;
        }
        ASSERT_EQ(read->notes.size(), 1U) << one.line;
        EXPECT_EQ(read->notes[0].file, one.first) << one.line;
        EXPECT_EQ(read->notes[0].line, one.firstLine) << one.line;
    }
}

// The linker's errors stand after the compiler's warnings, each with the line before it that
// names the function it is in, and they count as errors.
TEST(ToolDiagnostics, ReadsTheLinkersErrorsAfterTheCompilersWarnings) {
    // The shape of a real build: a warning that did not stop the compiler, two undefined
    // references of which the first has a function line before it, and the closing line of
    // collect2, which is no diagnostic of its own.
    const std::string messages =
        "x.cpp: In function 'int main()':\n"
        "x.cpp:3:9: warning: unused variable 'n' [-Wunused-variable]\n"
        "    3 |     int n;\n"
        "/usr/bin/ld: in function `main':\n"
        "x.cpp:(.text+0x5): undefined reference to `helper()'\n"
        "/usr/bin/ld: x.cpp:(.text+0x9): undefined reference to `other(int)'\n"
        "collect2: error: ld returned 1 exit status\n";
    const auto found = lessons::diagnosticsOf(messages);
    ASSERT_EQ(found.size(), 3U);
    EXPECT_FALSE(found[0].error);
    EXPECT_TRUE(found[1].linker);
    // The "in function" line does for the linker what a scope line does for the compiler, and is
    // put in front of the error after it.
    EXPECT_EQ(found[1].text,
              "/usr/bin/ld: in function `main':\n"
              "x.cpp:(.text+0x5): undefined reference to `helper()'");
    EXPECT_EQ(found[2].symbol, "other(int)");
    // The second error has no such line directly before it and does not borrow the first one's;
    // its text is its own line alone.
    EXPECT_EQ(found[2].text, "/usr/bin/ld: x.cpp:(.text+0x9): undefined reference to `other(int)'");
    // Alone, as where nothing was warned of.
    const auto alone = lessons::diagnosticsOf(messages.substr(messages.find("/usr/bin/ld")));
    // The cut falls at the first "/usr/bin/ld", the function's line, so the two errors remain and
    // are found without a compiler's diagnostic to lead up to them.
    ASSERT_EQ(alone.size(), 2U);
    EXPECT_EQ(alone[0].symbol, "helper()");
}

// firstErrorLine gives the bare line of the first error, without the scope line that diagnosticsOf
// would put before it, and passes over warnings.
TEST(ToolDiagnostics, TellsTheFirstErrorsFirstLine) {
    struct Case {
        const char* what;
        std::string messages;
        std::string line;
    };
    // Errors of both kinds count: in the second case the result is the undefined reference, and
    // not the function line before it or the "collect2: error:" line after it. With no error the
    // result is empty, even where there are warnings.
    const std::vector<Case> cases = {
        {"GCC's, after its scope line and a warning",
         "x.cpp: In function 'int main()':\n"
         "x.cpp:2:9: warning: unused variable 'n' [-Wunused-variable]\n"
         "x.cpp:3:5: error: expected ';' before 'return'\n"
         "    3 |     return 0\n"
         "x.cpp:4:1: error: later\n",
         "x.cpp:3:5: error: expected ';' before 'return'"},
        {"the linker's",
         "/usr/bin/ld: in function `main':\n"
         "x.cpp:(.text+0x5): undefined reference to `helper()'\n"
         "collect2: error: ld returned 1 exit status\n",
         "x.cpp:(.text+0x5): undefined reference to `helper()'"},
        {"warnings alone", "x.cpp:2:9: warning: unused variable 'n' [-Wunused-variable]\n", ""},
        {"nothing", "", ""},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::firstErrorLine(one.messages), one.line) << one.what;
    }
}

// The parts as ./run counts them for the tidying: a scope line with its diagnostic, each error
// or warning with all up to the next, and what stands before the first alone.
TEST(ToolDiagnostics, SplitsTheMessagesIntoParts) {
    // The eight lines fall into parts of 1, 1, 3, 1, 1 and 1: the include line, the error in y.h,
    // the scope with its warning and quoted code, the continuation, and two scopes with no
    // diagnostic after them.
    const std::string messages =
        "In file included from x.cpp:1:\n"
        "y.h:2:1: error: e\n"
        "x.cpp: In function 'int main()':\n"
        "x.cpp:3:1: warning: w\n"
        "    3 | code\n"
        "x.cpp:4:1: warning:   more\n"
        "x.cpp: At global scope:\n"
        "x.cpp: In function 'int g()':\n";
    const auto parts = lessons::messageParts(messages);
    ASSERT_EQ(parts.size(), 6U);
    // A part without a head has no diagnostic in it, so its head must not be read; this one holds
    // the include line alone.
    EXPECT_FALSE(parts[0].head);
    EXPECT_EQ(parts[1].lines.size(), 1U);
    EXPECT_TRUE(parts[2].scoped);
    // headAt is an index into the part's lines: the scope line is at 0 and pushes the warning to
    // 1.
    EXPECT_EQ(parts[2].headAt, 1U);
    EXPECT_EQ(parts[2].lines.size(), 3U);
    // Unlike diagnosticsOf, which joins a continuation to the warning before it, messageParts lets
    // it begin a part of its own, its leading blanks kept.
    EXPECT_EQ(parts[3].head->message, "  more");
    // The global scope is followed at once by another scope, which begins the next part, so this
    // one stays without a diagnostic.
    EXPECT_FALSE(parts[4].head);
    EXPECT_TRUE(parts[5].scoped);
}

// No time is measured here: a reader that went back over the line for each character would need
// around a million times a million steps, and the test would seem to hang. Nor may the length
// exhaust the stack, as matching that recurses once per character can.
TEST(ToolDiagnostics, ReadsAMegabyteLineInItsLengthsTime) {
    const std::string name(1'000'000, 'n');
    // Three long lines for three kinds of reading: a message with the name in it, quoted code, and
    // a million colons, each of which could be the end of a file's name and so tempts a reader to
    // try again from there.
    const std::string messages = "x.cpp:2:5: error: '" + name +
                                 "' was not declared in this scope\n    2 |     " + name + ";\n" +
                                 std::string(1'000'000, ':') + "\n";
    const auto found = lessons::diagnosticsOf(messages);
    // Neither the quoted code nor the colons make a diagnostic, and the message comes back whole,
    // not cut at some limit.
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].message, "'" + name + "' was not declared in this scope");
    // Both of those lines go to the error's part, since nothing in them begins a new one.
    EXPECT_EQ(lessons::messageParts(messages).size(), 1U);
}

}  // namespace
