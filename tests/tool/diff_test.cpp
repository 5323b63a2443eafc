#include "tool/diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
        // is the run's last, the lowest place it can slide to, which keeps the two changes in
        // hunks of their own.
        {"a line dropped from a run of equal lines",
         "l0\nl2\nl0\nl2\nl2\nl1\nl0\nl1\nl1\nl1\nl2\nl1\nl2\nl0\n",
         "l2\nl2\nl0\nl2\nl2\nl1\nl0\nl1\nl1\nl2\nl1\nl2\nl0\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,4 +1,4 @@\n-l0\n+l2\n l2\n l0\n l2\n"
         "@@ -7,7 +7,6 @@\n l0\n l1\n l1\n-l1\n l2\n l1\n l2\n"},
        // The blank line dropped could be either; the first keeps the change in one piece.
        {"a line dropped beside one replaced goes with it", "int a = 1;\n\n\nint b;\n",
         "int a = 2;\n\nint b;\n",
         "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,4 +1,3 @@\n-int a = 1;\n-\n+int a = 2;\n"
         " \n int b;\n"},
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

// Of the places a run of added lines could take, the one between blank lines: a block added
// before one that starts alike reads as a block of its own. (GNU diff shows it a line further
// down, "+    a = 1;", "+", "+    std::cout << a;"; git's --indent-heuristic as here.)
TEST(ToolDiff, SlidesABlockToStandBetweenBlankLines) {
    const char* a = "int main() {\n    int a = 0;\n\n    std::cout << a;\n    return 0;\n}\n";
    const char* b =
        "int main() {\n    int a = 0;\n\n    std::cout << a;\n    a = 1;\n\n"
        "    std::cout << a;\n    return 0;\n}\n";
    EXPECT_EQ(lessons::unifiedDiff("prog.cpp", a, "prog.cpp, changed", b),
              "--- prog.cpp\n+++ prog.cpp, changed\n@@ -1,6 +1,9 @@\n int main() {\n"
              "     int a = 0;\n \n+    std::cout << a;\n+    a = 1;\n+\n     std::cout << a;\n"
              "     return 0;\n }\n");
}

// The random pairs below come from this seed, printed; set LESSONS_SEED to replay or vary it.
std::uint32_t seed() {
    static const std::uint32_t value = [] {
        const char* chosen = std::getenv("LESSONS_SEED");
        const auto parsed =
            static_cast<std::uint32_t>(chosen != nullptr ? std::strtoul(chosen, nullptr, 10) : 0);
        const std::uint32_t used = parsed != 0 ? parsed : 20261217U;
        std::cout << "random texts from seed " << used << " (set LESSONS_SEED to change it)\n";
        return used;
    }();
    return value;
}

std::vector<std::string> linesWithEnds(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

// A hunk as read back: its header's numbers (the first line as an index from 0, as diff
// numbers an empty range by the line before it) and its lines.
struct Hunk {
    std::size_t firstA = 0;
    std::size_t countA = 1;
    std::size_t firstB = 0;
    std::size_t countB = 1;
    std::vector<std::pair<char, std::string>> lines;  // ' ', '-' or '+', and the line with its
                                                      // end unless "\ No newline" follows
};

// "@@ -3,7 +3,8 @@", a count of 1 left out. False where the line is not such a header.
bool readHeader(const std::string& line, Hunk& hunk) {
    std::istringstream in(line);
    std::string at;
    std::string end;
    char minus = 0;
    char plus = 0;
    const auto range = [&in](std::size_t& first, std::size_t& count) {
        in >> first;
        if (in.peek() == ',') {
            in.get();
            in >> count;
        }
        first -= count == 0 ? 0 : 1;
    };
    in >> at >> minus;
    range(hunk.firstA, hunk.countA);
    in >> plus;
    range(hunk.firstB, hunk.countB);
    in >> end;
    return in && at == "@@" && minus == '-' && plus == '+' && end == "@@" &&
           in.get() == std::char_traits<char>::eof();
}

// The hunks of a diff, or a fault: what is not in the form diff -u writes.
std::vector<Hunk> readHunks(const std::string& diff, std::string& fault) {
    std::vector<std::string> lines;
    std::istringstream in(diff);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    if (diff.back() != '\n' || lines.size() < 3 || lines[0] != "--- a" || lines[1] != "+++ b") {
        fault = "no --- and +++ lines, or no hunk";
        return {};
    }
    std::vector<Hunk> hunks;
    for (std::size_t at = 2; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (line.rfind("@@", 0) == 0) {
            hunks.emplace_back();
            if (!readHeader(line, hunks.back())) {
                fault = "not a hunk's header: " + line;
            }
        } else if (line == "\\ No newline at end of file") {
            if (hunks.empty() || hunks.back().lines.empty() ||
                hunks.back().lines.back().second.back() != '\n') {
                fault = "a \"No newline\" out of place";
            } else {
                hunks.back().lines.back().second.pop_back();
            }
        } else if (!hunks.empty() && !line.empty() &&
                   (line[0] == ' ' || line[0] == '-' || line[0] == '+')) {
            hunks.back().lines.emplace_back(line[0], line.substr(1) + "\n");
        } else {
            fault = "not a line of a hunk: " + line;
        }
    }
    return hunks;
}

// What is wrong with a hunk's own shape, or empty: its counts must match its lines, and it has
// changes, three lines of context at each end (fewer only at an end of a, of `sizeA` lines) and
// no more than six in a row, or it should have been two hunks.
std::string faultOfShape(const Hunk& hunk, std::size_t sizeA) {
    std::size_t countA = 0;
    std::size_t countB = 0;
    std::size_t leading = 0;  // lines of context before the first change
    std::size_t inARow = 0;   // lines of context up to here
    bool changed = false;
    for (const auto& [mark, text] : hunk.lines) {
        countA += mark == '+' ? 0 : 1;
        countB += mark == '-' ? 0 : 1;
        inARow = mark == ' ' ? inARow + 1 : 0;
        changed = changed || mark != ' ';
        leading += changed ? 0 : 1;
        if (inARow > 6) {
            return "more than six lines of context in a row";
        }
    }
    if (countA != hunk.countA || countB != hunk.countB) {
        return "a hunk's counts disagree with its lines";
    }
    const bool leadingRight = leading == 3 || (leading < 3 && hunk.firstA == 0);
    const bool trailingRight = inARow == 3 || (inARow < 3 && hunk.firstA + countA == sizeA);
    if (!changed || !leadingRight || !trailingRight) {
        return "a hunk without changes, or without three lines of context at an end";
    }
    return "";
}

// A unified diff read back and applied to `a`, as patch would, checking on the way that it is
// in the form diff -u writes and that its lines and numbers agree with a.
struct Applied {
    std::string text;       // what the hunks make of a
    std::size_t edits = 0;  // the lines added and deleted
    std::string fault;      // what is wrong with the diff, or empty
};

// The hunk's own lines applied, from a's line `nextA` on, which they must match.
void applyLines(const Hunk& hunk, const std::vector<std::string>& linesA, std::size_t& nextA,
                Applied& applied) {
    for (const auto& [mark, text] : hunk.lines) {
        if (mark != '+' && (nextA >= linesA.size() || linesA[nextA] != text)) {
            applied.fault = "a line of the hunk is not a's: " + text;
        }
        nextA += mark == '+' ? 0 : 1;
        applied.text += mark == '-' ? "" : text;
        applied.edits += mark == ' ' ? 0 : 1;
    }
}

Applied applyDiff(std::string_view a, const std::string& diff) {
    Applied applied;
    if (diff.empty()) {
        applied.text = a;
        return applied;
    }
    const std::vector<std::string> linesA = linesWithEnds(a);
    std::size_t nextA = 0;  // the first line of a not yet copied or deleted
    for (const Hunk& hunk : readHunks(diff, applied.fault)) {
        if (applied.fault.empty()) {
            applied.fault = faultOfShape(hunk, linesA.size());
        }
        // A hunk that begins where the one before ends should have been one with it.
        if (hunk.firstA < nextA + (nextA == 0 ? 0 : 1) || hunk.firstA > linesA.size()) {
            applied.fault = "a hunk out of place, or touching the one before";
        }
        if (!applied.fault.empty()) {
            return applied;
        }
        for (; nextA < hunk.firstA; ++nextA) {
            applied.text += linesA[nextA];
        }
        if (hunk.firstB != linesWithEnds(applied.text).size()) {
            applied.fault = "a hunk's header numbers b's lines wrongly";
        }
        applyLines(hunk, linesA, nextA, applied);
    }
    for (; nextA < linesA.size(); ++nextA) {
        applied.text += linesA[nextA];
    }
    return applied;
}

// The fewest lines added and deleted that make b of a, by dynamic programming over every pair
// of beginnings: a's first i lines into b's first j.
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::vector<std::string> x = linesWithEnds(a);
    const std::vector<std::string> y = linesWithEnds(b);
    std::vector<std::vector<std::size_t>> cost(x.size() + 1,
                                               std::vector<std::size_t>(y.size() + 1));
    for (std::size_t i = 0; i <= x.size(); ++i) {
        for (std::size_t j = 0; j <= y.size(); ++j) {
            if (i == 0 || j == 0) {
                cost[i][j] = i + j;
            } else if (x[i - 1] == y[j - 1]) {
                cost[i][j] = cost[i - 1][j - 1];
            } else {
                cost[i][j] = 1 + std::min(cost[i - 1][j], cost[i][j - 1]);
            }
        }
    }
    return cost[x.size()][y.size()];
}

// A random text of lines from a few that repeat, as code's "}" and blank lines do, the last
// now and then without its line end.
class RandomTexts {
public:
    explicit RandomTexts(std::uint32_t seed) : generator_(seed) {}

    std::string text(std::size_t maxLines, std::size_t kinds) {
        std::string text;
        const std::size_t count = pick(maxLines);
        for (std::size_t line = 0; line < count; ++line) {
            text += kLines[pick(kinds - 1)];
        }
        if (!text.empty() && pick(3) == 0) {
            text.pop_back();
        }
        return text;
    }

    // `a` with a few runs of lines deleted, added or replaced.
    std::string edited(const std::string& a) {
        std::vector<std::string> lines = linesWithEnds(a);
        for (std::size_t edit = pick(4) + 1; edit > 0; --edit) {
            const std::size_t at = pick(lines.size());
            const std::size_t gone = std::min(pick(3), lines.size() - at);
            const auto from = lines.begin() + static_cast<std::ptrdiff_t>(at);
            lines.erase(from, from + static_cast<std::ptrdiff_t>(gone));
            const std::vector<std::string> added = linesWithEnds(text(3, 6));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(),
                         added.end());
        }
        std::string b;
        for (const std::string& line : lines) {
            b += line;
        }
        if (!b.empty() && b.back() == '\n' && pick(5) == 0) {
            b.pop_back();
        }
        return b;
    }

private:
    static constexpr std::array<const char*, 6> kLines = {"}\n", "\n",         "a\n",
                                                          "b\n", "    x();\n", "c\n"};

    std::size_t pick(std::size_t most) {
        return std::uniform_int_distribution<std::size_t>(0, most)(generator_);
    }

    std::mt19937 generator_;
};

// A text as a C++ string literal, its line ends seen.
std::string asLiteral(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        out += c == '\n' ? "\\n" : c == '"' ? "\\\"" : std::string(1, c);
    }
    return out + "\"";
}

// The diff applied to a gives b, and is as short as an edit can be. The first pair that fails
// ends the test.
void expectShortestDiff(std::string_view what, std::size_t pair, const std::string& a,
                        const std::string& b) {
    const std::string diff = lessons::unifiedDiff("a", a, "b", b);
    const Applied applied = applyDiff(a, diff);
    const auto shown = [&] {
        return std::string(what) + " pair " + std::to_string(pair) + " from seed " +
               std::to_string(seed()) + "\na: " + asLiteral(a) + "\nb: " + asLiteral(b) +
               "\ndiff:\n" + diff;
    };
    ASSERT_EQ(applied.fault, "") << shown();
    ASSERT_EQ(applied.text, b) << shown();
    ASSERT_EQ(diff.empty(), a == b) << shown();
    ASSERT_EQ(applied.edits, editDistance(a, b)) << shown();
}

TEST(ToolDiff, SmallRandomTextsGetAShortestDiffThatApplies) {
    RandomTexts texts(seed());
    for (std::size_t pair = 0; pair < 3000; ++pair) {
        const std::string a = texts.text(8, 4);
        const std::string b = texts.text(8, 4);
        ASSERT_NO_FATAL_FAILURE(expectShortestDiff("small", pair, a, b));
    }
}

// Longer texts with a few changes, far apart or close, for the hunks and their context.
TEST(ToolDiff, EditedCopiesGetAShortestDiffThatApplies) {
    RandomTexts texts(seed() + 1);
    for (std::size_t pair = 0; pair < 1000; ++pair) {
        const std::string a = texts.text(60, 6);
        ASSERT_NO_FATAL_FAILURE(expectShortestDiff("edited", pair, a, texts.edited(a)));
    }
}

}  // namespace
