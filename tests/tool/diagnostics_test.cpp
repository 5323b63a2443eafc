// The compiler's messages read into diagnostics (tool/diagnostics.h): the one reader of GCC's
// and Clang's lines, for the tidying and for the plain words.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/diagnostics.h"

namespace {

using lessons::Severity;

TEST(ToolDiagnostics, ReadsALineOfTheCompilers) {
    struct Case {
        std::string line;
        bool located;
        std::string file;
        long line_ = 0;
        long column = 0;
        Severity severity = Severity::note;
        std::string message;
    };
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
        {"x.cpp:99999999999999999999999:1: error: e", true, "x.cpp", 9223372036854775807L, 1,
         Severity::error, "e"},
        {"x.cpp:3:5: remark: r", false, "", 0, 0, Severity::note, ""},
        {"x.cpp:3: error: no column", false, "", 0, 0, Severity::note, ""},
        {"    3 | x.cpp:3:5: error: quoted code", false, "", 0, 0, Severity::note,
         ""},  // the compilers' lines begin at once
        {"In file included from x.cpp:1:", false, "", 0, 0, Severity::note, ""},
        {"", false, "", 0, 0, Severity::note, ""},
    };
    for (const Case& one : cases) {
        const auto read = lessons::readLocated(one.line);
        ASSERT_EQ(read.has_value(), one.located) << one.line;
        if (read) {
            EXPECT_EQ(read->file, one.file) << one.line;
            if (one.line_ != 9223372036854775807L) {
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

TEST(ToolDiagnostics, TellsGccsScopeLines) {
    for (const char* line : {"x.cpp: In function 'int main()':", "x.cpp: At global scope:",
                             "x.cpp: In member function 'void P::set(int)':",
                             "x.cpp: In instantiation of 'void f(T) [with T = int]':"}) {
        EXPECT_TRUE(lessons::isScope(line)) << line;
    }
    for (const char* line :
         {"In file included from x.cpp: In a:", " x.cpp: In function 'f':", ": At global scope:",
          "x.cpp: In function 'f'", "x.cpp:3:5: error: x"}) {
        EXPECT_FALSE(lessons::isScope(line)) << line;
    }
}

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
    ASSERT_EQ(found.size(), 2U);
    EXPECT_FALSE(found[0].error);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[0].last, 4);  // GCC names the initialiser list last
    EXPECT_EQ(found[0].text,
              "x.cpp: In constructor 'A::A()':\n"
              "x.cpp:3:9: warning: 'A::a' will be initialized after [-Wreorder]\n"
              "x.cpp:2:9: warning:   'int A::b' [-Wreorder]\n"
              "x.cpp:4:5: warning:   when initialized here [-Wreorder]");
    EXPECT_TRUE(found[1].error);
    EXPECT_EQ(found[1].message, "passing 'const C' as 'this' argument discards qualifiers");
    ASSERT_EQ(found[1].notes.size(), 2U);
    EXPECT_EQ(found[1].notes[0].line, 2);
    EXPECT_EQ(found[1].last, 2);  // the note in another file does not count
    EXPECT_EQ(found[1].text,
              "x.cpp:9:12: error: passing 'const C' as 'this' argument discards qualifiers\n"
              "x.cpp:2:9: note:   in call to 'int C::get(int)'\n"
              "y.h:7:1: note: declared here");
}

// The parts as ./run counts them for the tidying: a scope line with its diagnostic, each error
// or warning with all up to the next, and what stands before the first alone.
TEST(ToolDiagnostics, SplitsTheMessagesIntoParts) {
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
    EXPECT_FALSE(parts[0].head);
    EXPECT_EQ(parts[1].lines.size(), 1U);
    EXPECT_TRUE(parts[2].scoped);
    EXPECT_EQ(parts[2].headAt, 1U);
    EXPECT_EQ(parts[2].lines.size(), 3U);
    EXPECT_EQ(parts[3].head->message, "  more");
    EXPECT_FALSE(parts[4].head);
    EXPECT_TRUE(parts[5].scoped);
}

TEST(ToolDiagnostics, ReadsAMegabyteLineInItsLengthsTime) {
    const std::string name(1'000'000, 'n');
    const std::string messages = "x.cpp:2:5: error: '" + name +
                                 "' was not declared in this scope\n    2 |     " + name + ";\n" +
                                 std::string(1'000'000, ':') + "\n";
    const auto found = lessons::diagnosticsOf(messages);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].message, "'" + name + "' was not declared in this scope");
    EXPECT_EQ(lessons::messageParts(messages).size(), 1U);
}

}  // namespace
