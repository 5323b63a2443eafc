// What a task's check shows of an output that differs from the expected one, of a program that
// was stopped, and of a copy whose given lines changed: each function on text alone.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/compare.h"

namespace {

// A view as lines, each of the check's own words marked "W:", so that a table states it whole.
std::vector<std::string> lines(const lessons::View& view) {
    std::vector<std::string> shown;
    for (const lessons::Shown& line : view) {
        // The parentheses are needed: without them the conditional would take "" + line.text as
        // its last operand, and a line of the check's own words would come out as a bare "W:" with
        // its text lost.
        shown.push_back((line.words ? "W:" : "") + line.text);
    }
    return shown;
}

TEST(ToolCompare, TellsTheKindOfTheFirstDifferenceAndShowsIt) {
    struct Case {
        const char* expected;
        const char* written;
        const char* kind;
        // The caret's blanks are 12 for the "  written:  " label, 1 for the opening quote, then
        // the columns before the differing byte: "Total: 6" differs at its eighth byte, so 12 + 1
        // + 7 = 20. The middle dot is two bytes in UTF-8 but counts as one column.
        std::vector<std::string> view;
    };
    // Some literals are cut in two after a \x escape, because the escape takes in as many hex
    // digits as follow: "\xB7" with a 5 right behind it would be read as the single escape \xB75.
    // Joining the pieces would change the bytes or fail to compile.
    const Case cases[] = {
        {"a\nb\n",
         "a\n",
         "line-missing",
         {"W:a line missing at the end: the program stopped after line 1, and line 2 was "
          "expected:",
          "  before:   \"a\\n\"", "  expected: \"b\\n\"", "  written:  nothing more"}},
        {"a\nb\nc\n",
         "",
         "line-missing",
         {"W:lines missing at the end: the program wrote nothing, and 3 more lines were "
          "expected. The first of them, line 1:",
          "  expected: \"a\\n\"", "  written:  nothing more"}},
        {"a\n",
         "a\nb\n",
         "line-too-many",
         {"W:a line too many: every expected line was written, and then more, from line 2 on:",
          "  before:   \"a\\n\"", "  expected: nothing more", "  written:  \"b\\n\""}},
        // Blanks and line ends only: the caret under the first byte that differs, which is
        // where the written line's visible form has it (a blank is one column, "\n" two).
        {"x = 1\n",
         "x=1\n",
         "blank-or-line-end",
         {"W:only a blank or a line end different, on line 1: the words are right, but not the "
          "blanks (\xC2\xB7) or the line end (\\n) around them:",
          "  expected: \"x\xC2\xB7=\xC2\xB7"
          "1\\n\"",
          "  written:  \"x=1\\n\"", "              ^"}},
        {"a\n",
         "a",
         "blank-or-line-end",
         {"W:only a blank or a line end different, on line 1: the words are right, but not the "
          "blanks (\xC2\xB7) or the line end (\\n) around them:",
          "  expected: \"a\\n\"", "  written:  \"a\"", "              ^"}},
        // A line left out, or one put in, in the middle: the next line tells which.
        {"a\nb\nc\n",
         "a\nc\n",
         "line-missing",
         {"W:a line missing: line 2 was not written; the program went on with the line that "
          "should come after it:",
          "  before:   \"a\\n\"", "  expected: \"b\\n\"", "  written:  \"c\\n\"",
          "             ^"}},
        {"a\nc\n",
         "a\nb\nc\n",
         "line-too-many",
         {"W:a line too many: line 2 is one that should not be there; the expected line comes "
          "after it:",
          "  before:   \"a\\n\"", "  expected: \"c\\n\"", "  written:  \"b\\n\"",
          "             ^"}},
        {"Total: 5\nBye\n",
         "Total: 6\nBye\n",
         "line-different",
         {"W:a line different: line 1 is not the expected one:",
          "  expected: \"Total:\xC2\xB7"
          "5\\n\"",
          "  written:  \"Total:\xC2\xB7"
          "6\\n\"",
          "                    ^"}},
        // A byte that does not print takes four columns, which the caret counts.
        {"\x01"
         "ab\n",
         "\x01"
         "ac\n",
         "line-different",
         {"W:a line different: line 1 is not the expected one:", "  expected: \"\\x01ab\\n\"",
          "  written:  \"\\x01ac\\n\"", "                  ^"}},
    };
    for (const Case& one : cases) {
        const lessons::Compared compared = lessons::compareOutputs(one.expected, one.written);
        EXPECT_EQ(compared.kind, one.kind) << one.expected << "|" << one.written;
        EXPECT_EQ(lines(compared.view), one.view) << one.expected << "|" << one.written;
    }
}

TEST(ToolCompare, ShowsBothOutputsWholeAndNumbered) {
    // Numbers stand right-aligned in four columns. The last line, "b", has no line end and so
    // shows no \n, and an empty output shows "(nothing)" in place of a numbered line.
    const std::vector<std::string> expected = {"W:expected, in full:", "   1  \"a\\n\"",
                                               "   2  \"b\"",
                                               "W:written, in full:", "     (nothing)"};
    EXPECT_EQ(lines(lessons::wholeOutputs("a\nb", "")), expected);
    const lessons::View many = lessons::wholeOutputs(std::string(12, '\n'), "");
    EXPECT_EQ(many.at(10).text, "  10  \"\\n\"");
}

TEST(ToolCompare, SaysHowFarAStoppedProgramGot) {
    struct Case {
        const char* written;
        const char* expected;
        std::vector<std::string> view;
    };
    const std::string lost =
        "anything it wrote that was still waiting in the stream's buffer "
        "was lost with it (std::endl, or a read from std::cin, sends the "
        "buffer on)";
    const Case cases[] = {
        {"", "a\n", {"W:no line reached the output before it stopped: " + lost + "."}},
        {"a\n",
         "a\nb\n",
         {"W:a line reached the output before it stopped, as expected so far; after that, " + lost +
              ". The last that got out:",
          "  written:  \"a\\n\""}},
        {"x\n",
         "a\n",
         {"W:a line reached the output before it stopped, not as expected; after that, " + lost +
              ". The last that got out:",
          "  written:  \"x\\n\""}},
        {"a\nx",
         "a\nb\n",
         {"W:2 lines reached the output before it stopped, not all of them as expected (--full "
          "shows them); after that, " +
              lost + ". The last that got out:",
          "  written:  \"x\""}},
    };
    for (const Case& one : cases) {
        // The written output goes first here, while compareOutputs takes the expected one first.
        // Both are plain text, so swapped arguments would still compile.
        EXPECT_EQ(lines(lessons::howFar(one.written, one.expected)), one.view) << one.written;
    }
}

TEST(ToolCompare, PicksTheOutputThatPassesClosestToTheWrittenOne) {
    // Each output in the list is closed by the byte \x1E, the last one too. The t after the escape
    // is no hex digit and so ends it; an output that began with a letter from a to f would need
    // its literal cut in two there.
    const std::string others = "heads\nwin\n\x1Etails\nlose\n\x1E";
    // Itself where it is one of them; else the one that starts as it does for longest, the
    // first of equals; the expected one where there are no others.
    EXPECT_EQ(lessons::closestOutput("tails\nlose\n", "heads\nlose\n", others), "tails\nlose\n");
    EXPECT_EQ(lessons::closestOutput("tails\nwin\n", "heads\nlose\n", others), "tails\nlose\n");
    // The expected output takes part too, though the list lacks it: it shares all 8 bytes of
    // "heads\nlo", where "heads\nwin\n" shares 6.
    EXPECT_EQ(lessons::closestOutput("heads\nlo", "heads\nlose\n", others), "heads\nlose\n");
    EXPECT_EQ(lessons::closestOutput("x", "heads\nlose\n", others), "heads\nlose\n");
    EXPECT_EQ(lessons::closestOutput("tails", "heads\n", ""), "heads\n");
}

TEST(ToolCompare, QuotesWhatWasTyped) {
    EXPECT_EQ(lessons::typedWords(""), "nothing typed");
    EXPECT_EQ(lessons::typedWords("3\n"), "typed \"3\"");
    // An empty line gives "", a last line without its end counts as well, and a typed quote is
    // escaped. The line end that closes "3\n" above opens no empty entry after it.
    EXPECT_EQ(lessons::typedWords("Ann \"A\"\n\n7"), "typed \"Ann \\\"A\\\"\", \"\", \"7\"");
}

TEST(ToolCompare, SqueezesCommentsAndBlanksOutOfCode) {
    struct Case {
        const char* code;
        const char* squeezed;
    };
    // In the raw string the )" after // does not end it, because its delimiter is x and the end
    // must be )x". Taking it for the end would make code of the rest and alter the literal.
    const Case cases[] = {
        {"  int a = 1;  // one\n\n\tint b;\r\n", "int a = 1;\nint b;"},
        {"f(/* x */ 1);\n/* a\n * b */\ng();", "f( 1);\ng();"},
        {"a /* never ends\nb", "a /* never ends\nb"},
        // As the compiler reads it: a "/*" within a line comment opens nothing.
        {"// a /* b\nc */ d", "c */ d"},
        {"\n \n x  \n", "x"},
        // What a literal holds is no comment and keeps its blanks; a raw string's line ends
        // stay within its line, and 1'000 opens no character literal.
        {"s = \"a//b  c\"; // d", "s = \"a//b  c\";"},
        {"c = '/'; t = \"\\\"/*\"; // e", "c = '/'; t = \"\\\"/*\";"},
        {"r = R\"x(\n  one // )\"\n)x\";  n = 1'000; // f",
         "r = R\"x(\n  one // )\"\n)x\"; n = 1'000;"},
        {"u8\"a  b\" L'c'", "u8\"a  b\" L'c'"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::squeezed(one.code), one.squeezed) << one.code;
    }
}

// The given lines must stand in the copy as whole lines of code, one directly after the other.
// "show(b); show(c);" does not count as "show(b);", and "show(x);" in between breaks the run,
// while an empty line or a comment there does not.
TEST(ToolCompare, FindsGivenLinesByWhatTheyAreWithTheirMarksOrWithout) {
    const std::string given = "    show(a);\n    show(b);\n";
    // Both marks are line comments, so the answer is the same with them kept, removed or the wrong
    // way round.
    const std::string begin =
        "    // given: ./run --make checks that these lines stay as they are\n";
    const std::string end = "    // end given\n";
    struct Case {
        const char* what;
        std::string copy;
        bool found;
    };
    const Case cases[] = {
        {"marks kept", "int main() {\n" + begin + given + end + "}\n", true},
        {"marks gone", "int main() {\n" + given + "}\n", true},
        {"indentation changed, a comment and an empty line among them",
         "int main() {\nshow(a);  // mine\n\n\t\tshow(b);\n}\n", true},
        // A blank within a line is kept, as squeezed keeps it.
        {"a blank added within a line", "int main() {\n    show(a);\n    show( b);\n}\n", false},
        {"indentation changed", "int main() {\n" + begin + "show(a);\n\t\tshow(b); /* b */\n" + end,
         true},
        {"one given line changed", "int main() {\n" + begin + "    show(a);\n    show(c);\n" + end,
         false},
        {"a line between them", "int main() {\n    show(a);\n    show(x);\n    show(b);\n}\n",
         false},
        {"moved inside a block comment", "int main() {\n/*\n" + given + "*/\n}\n", false},
        {"moved inside line comments", "int main() {\n//    show(a);\n//    show(b);\n}\n", false},
        {"inside a raw string", "const char* s = R\"(\n" + given + ")\";\n", false},
        {"part of a longer line", "int main() {\n    show(a);\n    show(b); show(c);\n}\n", false},
        {"twice, the first changed",
         "void f() {\n    show(a);\n    show(z);\n}\nint main() {\n" + given + "}\n", true},
        {"twice", "int main() {\n" + given + given + "}\n", true},
        {"marks the wrong way round, lines kept", end + given + begin, true},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::givenFound(one.copy, given), one.found) << one.what << ":\n" << one.copy;
    }
}

TEST(ToolCompare, SaysWhetherTheMarkedLinesChangedOrTheCopyLacksThem) {
    const std::string given = "    show(a);\n";
    EXPECT_EQ(lessons::givenProblem("int main() {\n" + given + "}\n", given), std::nullopt);
    EXPECT_EQ(lessons::givenProblem("anything", ""), std::nullopt);  // a task without any
    const auto marked = lessons::givenProblem(
        "    // given: ./run --make checks ...\n    show(b);\n    // end given\n", given);
    // ASSERT, since the lines below dereference the result, which is undefined for an empty
    // optional.
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->before,
              "the lines marked as given have changed. The check needs them as they were: they "
              "use what the task is about, and the program must reach its output through them. "
              "They were:");
    EXPECT_EQ(marked->after,
              "Put them back between the two marks, and make the rest of the program fit them.");
    // One mark alone, or none: nothing is marked.
    for (const std::string copy : {"    show(b);\n", "    // end given\n    show(b);\n"}) {
        const auto lacking = lessons::givenProblem(copy, given);
        ASSERT_TRUE(lacking) << copy;
        // Searching backwards from position 0 can match at the start alone, so rfind returns 0
        // where the text begins with these words and npos otherwise. The rest of the sentence is
        // not checked.
        EXPECT_EQ(lacking->before.rfind("the lines that the task gives are not in your copy.", 0),
                  0U)
            << copy;
        EXPECT_EQ(lacking->after.rfind("Put them in your copy, one after another", 0), 0U) << copy;
    }
}

// Where a static assertion carries "the task asks for", missingWords quotes it without its final
// full stop. Messages without such words fall back on needs, whose line end is dropped before the
// sentence goes on.
TEST(ToolCompare, NamesWhatACopyLacksInTheDriversWordsOrTheTasks) {
    const std::string needs = "a class `Manager` derived from `Employee`\n";
    EXPECT_EQ(lessons::missingWords("x.cpp:3:5: error: no member named 'x'\n", needs),
              "the task asks for a class `Manager` derived from `Employee`; your copy has none, "
              "or not in that form");
    EXPECT_EQ(lessons::missingWords("a.h:9:1: error: static assertion failed: the task asks for "
                                    "Manager derived from Employee.\n",
                                    needs),
              "the task asks for Manager derived from Employee");
    // Clang quotes the message; the words end at the quote.
    EXPECT_EQ(lessons::missingWords("note: see\na.h:9:1: error: static_assert failed due to "
                                    "requirement 'x' \"the task asks for ngombe protected\"\n",
                                    needs),
              "the task asks for ngombe protected");
    // Where the first error says that a name of the task's is declared nowhere the drivers can
    // see, the words say so, as GCC and Clang put it; a name the task does not name is left be.
    const std::string none =
        "the task asks for a class `Manager` derived from `Employee`; your copy has no Manager "
        "that the check's code can see (it must stand outside main, as the program's own classes "
        "and functions do)";
    // The third row has a failed static_assert after the undeclared name, and the first error
    // still decides.
    for (const char* messages : {
             "a.h:11:41: error: 'Manager' was not declared in this scope; did you mean 'Manger'?\n",
             "a.h:11:41: error: 'Manager' does not name a type\n",
             "a.h:11:41: error: use of undeclared identifier 'Manager'\n"
             "a.h:12:1: error: static_assert failed due to requirement 'x'\n",
             "a.h:20:5: error: unknown type name 'Manager'\n",
         }) {
        EXPECT_EQ(lessons::missingWords(messages, needs), none) << messages;
    }
    // Boss is not in needs, Managers merely begins like a name that is, and in the last row the
    // first error is about a member, so the plain sentence is given.
    for (const char* messages : {
             "a.h:11:41: error: 'Boss' was not declared in this scope\n",
             "a.h:11:41: error: 'Managers' was not declared in this scope\n",
             "a.h:3:1: error: no member named 'x'\na.h:11:41: error: 'Manager' was not declared\n",
         }) {
        EXPECT_EQ(
            lessons::missingWords(messages, needs),
            "the task asks for a class `Manager` derived from `Employee`; your copy has none, "
            "or not in that form")
            << messages;
    }
}

TEST(ToolCompare, TellsASanitizersReportFromALeaksAndFromNone) {
    struct Case {
        const char* errors;
        bool stopped;
        bool leak;
    };
    const Case cases[] = {
        {"==1==ERROR: AddressSanitizer: heap-buffer-overflow on address", true, false},
        {"a.cpp:3:7: runtime error: signed integer overflow", true, false},
        {"==1==ERROR: LeakSanitizer: detected memory leaks", false, true},
        // A leak's report wins, as the check then compares the output first.
        {"a.cpp:3:7: runtime error: x\n==1==ERROR: LeakSanitizer: detected", false, true},
        {"ERROR: the input is not a number", false, false},
        {"", false, false},
    };
    for (const Case& one : cases) {
        // "runtime error:" alone gives true here, but with LeakSanitizer's report after it the
        // answer turns false and leakReported's is true. A bare "ERROR:" without a sanitizer's
        // name sets neither.
        EXPECT_EQ(lessons::sanitizerStopped(one.errors), one.stopped) << one.errors;
        EXPECT_EQ(lessons::leakReported(one.errors), one.leak) << one.errors;
    }
}

// The flag tells how to read the number: as an exception code when true, as a signal when false. A
// code without words of its own falls back on the number, in hex for an exception and in decimal
// for a signal.
TEST(ToolCompare, SaysWhatACrashMeans) {
    EXPECT_EQ(lessons::crashWords(SIGSEGV, false).rfind("a segmentation fault", 0), 0U);
    EXPECT_EQ(lessons::crashWords(SIGABRT, false).rfind("it was aborted", 0), 0U);
    EXPECT_EQ(lessons::crashWords(SIGFPE, false).rfind("an arithmetic fault", 0), 0U);
    EXPECT_EQ(lessons::crashWords(SIGILL, false).rfind("an illegal instruction", 0), 0U);
    EXPECT_EQ(lessons::crashWords(0xC0000005U, true).rfind("a segmentation fault", 0), 0U);
    EXPECT_EQ(lessons::crashWords(0xC0000094U, true).rfind("an arithmetic fault", 0), 0U);
    EXPECT_EQ(lessons::crashWords(0xC0000374U, true), "exception 0xC0000374");
    EXPECT_EQ(lessons::crashWords(9, false), "signal 9");
}

}  // namespace
