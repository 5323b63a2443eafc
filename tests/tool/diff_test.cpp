#include "tool/diff.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    const char* a;
    const char* b;
    const char* diff;
};

// Each expected text is what GNU diff 3.8 wrote for the same two files with
// `diff -u --label prog.cpp --label "prog.cpp, changed"`.
TEST(ToolDiff, WritesWhatDiffUWrites) {
    const Case cases[] = {
        {"the same text is no difference", "a\nb\n", "a\nb\n", ""},
        {"a line changed, with three lines of context each side",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n",
         "1\n2\n3\n4\n5\n6\n7\neight\n9\n10\n11\n12\n13\n14\n15\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -5,7 +5,7 @@\n 5\n 6\n 7\n-8\n"
         "+eight\n 9\n 10\n 11\n"},
        {"changes six lines apart share a hunk",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n",
         "1\nX\n3\n4\n5\n6\n7\n8\nY\n10\n11\n12\n13\n14\n15\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,12 +1,12 @@\n 1\n-2\n+X\n"
         " 3\n 4\n 5\n 6\n 7\n 8\n-9\n+Y\n 10\n 11\n 12\n"},
        {"changes seven lines apart get a hunk each",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n",
         "1\nX\n3\n4\n5\n6\n7\n8\n9\nY\n11\n12\n13\n14\n15\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,5 +1,5 @@\n 1\n-2\n+X\n 3\n"
         " 4\n 5\n@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+Y\n 11\n 12\n 13\n"},
        {"a file made from nothing", "", "a\nb\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -0,0 +1,2 @@\n+a\n+b\n"},
        {"a file emptied", "a\n", "", "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1 +0,0 @@\n-a\n"},
        {"a line added at the start and one dropped at the end", "a\nb\nc\nd\n", "new\na\nb\nc\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,4 +1,4 @@\n+new\n a\n b\n"
         " c\n-d\n"},
        {"the last lines without a line end", "a\nb\nc", "a\nb\nC",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,3 +1,3 @@\n a\n b\n-c\n"
         "\\ No newline at end of file\n+C\n\\ No newline at end of file\n"},
        {"a line end added at the end", "a\nb", "a\nb\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,2 +1,2 @@\n a\n-b\n"
         "\\ No newline at end of file\n+b\n"},
        {"a line end dropped at the end", "a\nb\n", "a\nb",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,2 +1,2 @@\n a\n-b\n+b\n"
         "\\ No newline at end of file\n"},
        {"unchanged last lines without a line end", "a\nb\nc\nd\ne", "A\nb\nc\nd\ne",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,4 +1,4 @@\n-a\n+A\n b\n c\n"
         " d\n"},
        {"a line that becomes three, a blank among them",
         "int main() {\n    Person::printPeople(people);\n\n    return 0;\n}\n",
         "int main() {\n    Person::printPeople(people);\n\n"
         "    Person* hired = new Employee();\n    delete hired;\n\n"
         "    return 0;\n}\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,5 +1,8 @@\n int main() {\n"
         "     Person::printPeople(people);\n \n"
         "+    Person* hired = new Employee();\n+    delete hired;\n+\n"
         "     return 0;\n }\n"},
        {"lines deleted and added in one change", "a\nb\nc\nd\ne\n", "a\nX\nY\nZ\ne\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,5 +1,5 @@\n a\n-b\n-c\n-d\n"
         "+X\n+Y\n+Z\n e\n"},
        {"a repeated line removed", "x\n}\n}\n}\ny\n", "x\n}\n}\ny\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,5 +1,4 @@\n x\n }\n }\n-}\n"
         " y\n"},
        // Of several shortest edits, the one diff shows: the line dropped from a run of three
        // is the run's last, which keeps the two changes in hunks of their own.
        {"a line dropped from a run of equal lines",
         "l0\nl2\nl0\nl2\nl2\nl1\nl0\nl1\nl1\nl1\nl2\nl1\nl2\nl0\n",
         "l2\nl2\nl0\nl2\nl2\nl1\nl0\nl1\nl1\nl2\nl1\nl2\nl0\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,4 +1,4 @@\n-l0\n+l2\n l2\n l0\n l2\n"
         "@@ -7,7 +7,6 @@\n l0\n l1\n l1\n-l1\n l2\n l1\n l2\n"},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(lessons::unifiedDiff("prog.cpp", row.a, "prog.cpp, changed", row.b), row.diff)
            << row.name;
    }
}

// A program's whole source, one line changed far from either end: the hunk stands where the
// change is, and its numbers count from the first line of each file.
TEST(ToolDiff, NumbersAHunkFarIntoALongFile) {
    std::string a;
    for (int line = 1; line <= 200; ++line) {
        a += "line " + std::to_string(line) + "\n";
    }
    std::string b = a;
    b.replace(b.find("line 120\n"), 9, "line 120 changed\nline 120 and more\n");
    EXPECT_EQ(lessons::unifiedDiff("a", a, "b", b),
              "--- a\n+++ b\n@@ -117,7 +117,8 @@\n line 117\n line 118\n line 119\n-line 120\n"
              "+line 120 changed\n+line 120 and more\n line 121\n line 122\n line 123\n");
}

}  // namespace
