// The compiler's messages as ./run shows them: taken out of a build log, then tidied. The logs
// in messages/ are what the compilers wrote in the C locale with the one-file recipe's options
// (GCC 12 with libstdc++; Clang 14 with libstdc++; Clang 16 with libc++), and each .tidied file
// is what ./run shows of it: what it showed when the tidying was a script, but for the first
// error's list of candidates, now cut to three as the later ones are.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/messages.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that line ends reach the comparison as they are on disk. A file that cannot
// be opened fails the test but does not stop it: the result is then an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Checks lessons::compilerMessages, which strips the build tool's own lines from a log and cuts a
// folder's path from what is left.
TEST(ToolMessages, TakesTheCompilersWordsOutOfABuildLog) {
    // The prefix is the text to cut from the messages, here the project's folder with its closing
    // slash, which turns "/p/records/staff_roster.cpp" into "records/staff_roster.cpp".
    struct Case {
        const char* what;
        std::string log;
        std::string prefix;
        std::string messages;
    };
    // The command under a FAILED line has to go with it, though nothing in the command itself
    // marks it as the build tool's. The linker's "ld returned" line stays, being the linker's own
    // words. The empty prefix needs its own row because an empty string is found at every
    // position, so cutting until none is found would not end. A line holding just a carriage
    // return counts as blank.
    const std::vector<Case> cases = {
        {"a compile that failed, as Ninja logs it",
         "[1/2] Building CXX object CMakeFiles/staff_roster.dir/records/staff_roster.cpp.o\n"
         "FAILED: CMakeFiles/staff_roster.dir/records/staff_roster.cpp.o \n"
         "/usr/bin/c++ -o CMakeFiles/staff_roster.dir/records/staff_roster.cpp.o -c "
         "/p/records/staff_roster.cpp\n"
         "/p/records/staff_roster.cpp: In function 'int main()':\n"
         "/p/records/staff_roster.cpp:3:17: error: expected ';' before '}' token\n"
         "    3 |     return count\n"
         "      |                 ^\n"
         "      |                 ;\n"
         "ninja: build stopped: subcommand failed.\n",
         "/p/",
         "records/staff_roster.cpp: In function 'int main()':\n"
         "records/staff_roster.cpp:3:17: error: expected ';' before '}' token\n"
         "    3 |     return count\n"
         "      |                 ^\n"
         "      |                 ;\n"},
        {"a link that failed: the object file in the build tree is cut",
         "[1/2] Building CXX object CMakeFiles/lonely.dir/records/lonely.cpp.o\n"
         "[2/2] Linking CXX executable lonely\n"
         "FAILED: lonely \n"
         ": && /usr/bin/c++   CMakeFiles/lonely.dir/records/lonely.cpp.o -o lonely   && :\n"
         "/usr/bin/ld: CMakeFiles/lonely.dir/records/lonely.cpp.o: in function `main':\n"
         "lonely.cpp:(.text+0x5): undefined reference to `helper()'\n"
         "collect2: error: ld returned 1 exit status\n"
         "ninja: build stopped: subcommand failed.\n",
         "/p/",
         "/usr/bin/ld: in function `main':\n"
         "lonely.cpp:(.text+0x5): undefined reference to `helper()'\n"
         "collect2: error: ld returned 1 exit status\n"},
        {"nothing to say", "ninja: no work to do.\n", "/p/", ""},
        {"blank lines go; a line end after the last line is not needed", "a\n\nb\n\nwarning", "/p/",
         "a\nb\nwarning\n"},
        {"each prefix goes, one made by cutting another too", "/p//p/x.cpp:1:1: warning: w\n",
         "/p/", "x.cpp:1:1: warning: w\n"},
        {"an empty prefix cuts nothing", "/p/x.cpp:1:1: warning: w\n", "",
         "/p/x.cpp:1:1: warning: w\n"},
        {"a Windows build tool's line ends", "[1/1] Building\r\nx.cpp:1:1: warning: w\r\n\r\n", "",
         "x.cpp:1:1: warning: w\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::compilerMessages(one.log, one.prefix), one.messages) << one.what;
    }
}

TEST(ToolMessages, TidiesRealCompilersMessagesAsRecorded) {
    // The folder comes from a macro that the build has to define as a string, so the test does not
    // depend on the directory it is run from.
    const fs::path folder = LESSONS_TOOL_TEST_MESSAGES;
    // A void function's call written to std::cout: its second error lists every operator<<;
    // calls that no overload takes, each cut to three candidates; and a shadowed
    // member, which GCC warns of three times, once for each constructor it emits.
    for (const char* name : {"gcc-void-to-cout", "clang-void-to-cout", "clang-libcxx-void-to-cout",
                             "gcc-overloads", "clang-overloads", "gcc-shadow-in-constructor"}) {
        // A recording is a pair sharing one name, .log for what goes in and .tidied for what must
        // come out.
        const std::string log = readFile(folder / (std::string(name) + ".log"));
        // The comparison is of the whole text, line ends included, so a change to the tidying's
        // wording or spacing means changing the .tidied files as well. The name is printed because
        // the texts alone do not say which compiler's pair differs.
        EXPECT_EQ(lessons::tidyMessages(log), readFile(folder / (std::string(name) + ".tidied")))
            << name;
    }
}

// Small made-up messages that take one rule of tidyMessages at a time: what counts as one
// diagnostic, what counts as one candidate, and where the line about the cut goes.
TEST(ToolMessages, ShowsEachDiagnosticOnceAndCutsLaterListsOfCandidates) {
    struct Case {
        const char* what;
        std::string messages;
        std::string tidied;
    };
    // Four candidates in seven lines of notes and quoted code. The first has a second, indented
    // note and the last two quote their source line, so cutting by lines instead of by candidates
    // would give a different text.
    const std::string fourCandidates =
        "a.cpp:9:5: error: no matching function for call to 'f'\n"
        "a.cpp:1:6: note: candidate: 'void f(int)'\n"
        "a.cpp:1:6: note:   no known conversion for argument 1\n"
        "a.cpp:2:6: note: candidate: 'void f(char)'\n"
        "a.cpp:3:6: note: candidate: 'void f(long)'\n"
        "    3 | void f(long);\n"
        "a.cpp:4:6: note: candidate: 'void f(short)'\n"
        "    4 | void f(short);\n";
    // The same text without the fourth candidate: its note and the source line quoted below it go
    // together.
    const std::string threeKept =
        "a.cpp:9:5: error: no matching function for call to 'f'\n"
        "a.cpp:1:6: note: candidate: 'void f(int)'\n"
        "a.cpp:1:6: note:   no known conversion for argument 1\n"
        "a.cpp:2:6: note: candidate: 'void f(char)'\n"
        "a.cpp:3:6: note: candidate: 'void f(long)'\n"
        "    3 | void f(long);\n";
    const std::string warning = "a.cpp:2:3: warning: unused variable 'x'\n";
    // Four candidates less the three kept leaves 1. The wording stays "candidates" for one as for
    // more, and a text that differed here would fail several rows.
    const std::string cutLine = "./run: 1 more candidates left out (--full shows them all)\n";
    // For the warning's list, the substr calls drop the error line up to its line end, which
    // leaves the notes to follow the warning instead. Repeats are looked for among all the
    // diagnostics before, not just the last. In Clang's row there are five candidates, three from
    // b.h and two from c.h, so 5 - 3 = 2 are cut, along with the "In file included" line of c.h,
    // and the count of errors stays below the cut line. In the "candidate expects" row eight notes
    // make four candidates, so six notes stay and 1 is reported.
    const std::vector<Case> cases = {
        {"the first error is cut to three candidates", fourCandidates, threeKept + cutLine},
        {"a later error is cut to three candidates", "a.cpp:1:1: error: first\n" + fourCandidates,
         "a.cpp:1:1: error: first\n" + threeKept + cutLine},
        {"a warning's list is cut, even before any error",
         warning + fourCandidates.substr(fourCandidates.find('\n') + 1),
         warning + threeKept.substr(threeKept.find('\n') + 1) + cutLine},
        {"a repeat is left out", warning + warning, warning},
        {"a repeat that is not next to its first is left out too",
         warning + "a.cpp:1:1: error: first\n" + warning, warning + "a.cpp:1:1: error: first\n"},
        {"GCC's 'In function' line is part of the diagnostic below it, and repeats with it",
         "a.cpp: In function 'int main()':\n" + warning + "a.cpp: In function 'int main()':\n" +
             warning,
         "a.cpp: In function 'int main()':\n" + warning},
        {"a diagnostic that differs only in its context line is shown again",
         "a.cpp: In function 'int main()':\n" + warning + "a.cpp: In function 'int g()':\n" +
             warning,
         "a.cpp: In function 'int main()':\n" + warning + "a.cpp: In function 'int g()':\n" +
             warning},
        {"Clang names the header a candidate is in before it: one candidate, with its lines",
         "a.cpp:1:1: error: first\n"
         "a.cpp:9:5: error: no matching function for call to 'f'\n"
         "In file included from a.cpp:1:\n"
         "b.h:1:6: note: candidate function not viable: no known conversion\n"
         "b.h:2:6: note: candidate function not viable: no known conversion\n"
         "b.h:3:6: note: candidate function not viable: no known conversion\n"
         "In file included from a.cpp:2:\n"
         "c.h:1:6: note: candidate function not viable: no known conversion\n"
         "c.h:2:6: note: candidate function not viable: no known conversion\n"
         "2 errors generated.\n",
         "a.cpp:1:1: error: first\n"
         "a.cpp:9:5: error: no matching function for call to 'f'\n"
         "In file included from a.cpp:1:\n"
         "b.h:1:6: note: candidate function not viable: no known conversion\n"
         "b.h:2:6: note: candidate function not viable: no known conversion\n"
         "b.h:3:6: note: candidate function not viable: no known conversion\n"
         "./run: 2 more candidates left out (--full shows them all)\n"
         "2 errors generated.\n"},
        {"Clang's count stays last where nothing is cut",
         "a.cpp:1:1: error: first\n" + warning + "1 warning and 1 error generated.\n",
         "a.cpp:1:1: error: first\n" + warning + "1 warning and 1 error generated.\n"},
        // GCC's second note on a candidate, indented, is part of that candidate, not one more.
        {"GCC's 'candidate expects' note stays with its candidate",
         "a.cpp:9:5: error: no matching function for call to 'f()'\n"
         "a.cpp:1:6: note: candidate: 'void f(int)'\n"
         "a.cpp:1:6: note:   candidate expects 1 argument, 0 provided\n"
         "a.cpp:2:6: note: candidate: 'void f(char)'\n"
         "a.cpp:2:6: note:   candidate expects 1 argument, 0 provided\n"
         "a.cpp:3:6: note: candidate: 'void f(long)'\n"
         "a.cpp:3:6: note:   candidate expects 1 argument, 0 provided\n"
         "a.cpp:4:6: note: candidate: 'void f(short)'\n"
         "a.cpp:4:6: note:   candidate expects 1 argument, 0 provided\n",
         "a.cpp:9:5: error: no matching function for call to 'f()'\n"
         "a.cpp:1:6: note: candidate: 'void f(int)'\n"
         "a.cpp:1:6: note:   candidate expects 1 argument, 0 provided\n"
         "a.cpp:2:6: note: candidate: 'void f(char)'\n"
         "a.cpp:2:6: note:   candidate expects 1 argument, 0 provided\n"
         "a.cpp:3:6: note: candidate: 'void f(long)'\n"
         "a.cpp:3:6: note:   candidate expects 1 argument, 0 provided\n" +
             cutLine},
        {"nothing to tidy", "", ""},
    };
    for (const Case& one : cases) {
        // An empty input gives an empty output, with no cut line added.
        EXPECT_EQ(lessons::tidyMessages(one.messages), one.tidied) << one.what;
    }
}

// mine/unexplained.txt: the first line of each first error that got no plain words, a line
// each, kept once.
TEST(ToolMessages, KeepsEachUnexplainedErrorOnce) {
    // Both constants end in a line end, while the lines passed in below have none: adding it is
    // the function's work.
    const std::string first = "records/quiz.cpp:3:5: error: something new\n";
    const std::string second = "(.text+0x17): undefined reference to `main'\n";
    EXPECT_EQ(lessons::withUnexplained("", "records/quiz.cpp:3:5: error: something new"), first);
    // A new error goes after the old ones, so the file keeps the order in which they were met.
    EXPECT_EQ(lessons::withUnexplained(first, "(.text+0x17): undefined reference to `main'"),
              first + second);
    // The repeated line is the first of two, which shows that the whole text is searched and not
    // just its end. The text comes back unchanged.
    EXPECT_EQ(
        lessons::withUnexplained(first + second, "records/quiz.cpp:3:5: error: something new"),
        first + second);
    // A file whose last line lost its line end, edited by hand, say.
    EXPECT_EQ(lessons::withUnexplained("a", "b"), "a\nb\n");
}

// A diagnostic of a megabyte on one line (a template's name, or a long line of code quoted):
// the tidying read each line with std::regex, which recursed once for each byte and crashed.
TEST(ToolMessages, TidiesADiagnosticOfAMegabyteOnOneLine) {
    // The long name goes into both the error and its notes, since the two kinds of line are
    // recognised separately and either could meet the length.
    const std::string type(1'000'000, 'T');
    const std::string error = "a.cpp:1:1: error: no match for '" + type + "'\n";
    const std::string note = "a.cpp:2:6: note: candidate: 'void f(" + type + ")'\n";
    // The four notes are the same, yet they count as four candidates: repeats are dropped by whole
    // diagnostic, not by note. A short error comes first, so the long one is a later error with
    // its list to be cut.
    const std::string messages = "a.cpp:1:1: error: first\n" + error + note + note + note + note;
    // Three notes stay and one is cut. The long lines themselves come through whole, as the
    // tidying leaves out lines and does not shorten them.
    EXPECT_EQ(lessons::tidyMessages(messages),
              "a.cpp:1:1: error: first\n" + error + note + note + note +
                  "./run: 1 more candidates left out (--full shows them all)\n");
    // The same length through the other function, which has to tell the build tool's line from the
    // compiler's. The error holds no "/p/", so it must come back exactly as it went in.
    const std::string log = "[1/2] Building CXX object x.o\n" + error;
    EXPECT_EQ(lessons::compilerMessages(log, "/p/"), error);
}

}  // namespace
