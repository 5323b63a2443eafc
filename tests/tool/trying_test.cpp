/*
 * Checks the text that ./run --try works with: the listing of a program's experiments, whether a
 * source reads input, the quoted lines to type, the record of what was tried, and the folded
 * lesson. The listing test runs a small table through the lesson reader and matches it against a
 * short source held in a string. The other tests hand strings straight to one function and compare
 * what it returns. No program is compiled or run here, and no test leaves anything behind for
 * another.
 */
#include "tool/trying.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A program's table with an experiment of each kind, and one whose text is gone from the
// program.
const char* const table = R"toml(
[[experiment]]
id = "count-five"
words = """
sort five of the numbers. Only the first five are sorted."""
replace = "sort(numbers, 10);"
with = "sort(numbers, 5);"
output = "1 3 7 8 10 9 2 4 11 12 "

[[experiment]]
id = "count-eleven"
words = "sort eleven. That is undefined behaviour."
replace = "sort(numbers, 10);"
with = "sort(numbers, 11);"
undefined = "stack-buffer-overflow"

[[experiment]]
id = "swap-names"
words = "swap the names."
replace = "std::cout << last << first;"
with = "std::cout << first << last;"
output = "x"

[[experiment]]
id = "drop-init"
words = "drop the initialiser list. It no longer compiles: no constructor."
replace = "sort(numbers, 10);"
with = "sort();"
fails = 'sort'

[[experiment]]
id = "too-soon"
words = "copy a member too soon. What it prints varies."
replace = "sort(numbers, 10);"
with = "sort(numbers, 10) + 0;"
warns = 'uninitialized'
)toml";

// The source holds sort(numbers, 10); but no std::cout line, so the text that swap-names replaces
// is not found and that experiment alone becomes unavailable. The file name given last is the one
// the listing names.
std::vector<lessons::ExperimentItem> items() {
    const lessons::LessonTable read =
        lessons::readLessonTable(table, "number_order", "tables/number_order.toml");
    return lessons::experimentItems(read.experiments, "int main() {\n    sort(numbers, 10);\n}\n",
                                    "numeric/number_order.cpp");
}

TEST(ToolTrying, ListsAProgramsExperimentsWithWhatKeepsOneFromBeingMade) {
    // Each title is the experiment's words up to the first full stop. A table with undefined or
    // warns is marked as undefined behaviour, one with fails as not compiling, and one with only
    // output gets no mark. The advice handed in is printed under the unavailable experiment.
    EXPECT_EQ(lessons::experimentListing("number_order", items(), "advice"),
              (std::vector<std::string>{
                  "Experiments with number_order (./run --try number_order ID makes one in a copy "
                  "and runs it):",
                  "  count-five       sort five of the numbers",
                  "  count-eleven     sort eleven (undefined behaviour)",
                  "  swap-names       swap the names",
                  "                   unavailable: the text it changes no longer stands in "
                  "numeric/number_order.cpp;",
                  "                   advice",
                  "  drop-init        drop the initialiser list (does not compile)",
                  "  too-soon         copy a member too soon (undefined behaviour)"}));
    EXPECT_EQ(lessons::experimentListing("manager_card", {}, ""),
              (std::vector<std::string>{"manager_card has no experiments: they come with the "
                                        "programs of the project, which ./run with no name "
                                        "lists."}));
}

TEST(ToolTrying, TellsASourceThatReadsInputByItsWords) {
    // A name counts only as a whole word: letters, digits and underscores beside it make it
    // another word, as in cinema, my_stdin, stdin2 and getchars. The start and the end of the text
    // bound a word too, so a bare cin counts.
    const struct {
        const char* source;
        bool reads;
    } cases[] = {
        {"int year;\nstd::cin >> year;\n", true},
        {"while ((c = getchar()) != EOF)", true},
        {"std::scanf(\"%d\", &n);", true},
        {"std::fgets(line, 80, stdin);", true},
        {"cin", true},
        {"// the cinema's seats\nstd::cout << seats;\n", false},
        {"int my_stdin = 0; int stdin2 = 1; int getchars = 2;", false},
        {"", false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(lessons::readsInput(row.source), row.reads) << row.source;
    }
}

TEST(ToolTrying, QuotesTheLinesToType) {
    EXPECT_EQ(lessons::typedLines("1990\n"), "\"1990\"");
    // The last line counts with or without its line end, and a final line end adds no empty line
    // after it.
    EXPECT_EQ(lessons::typedLines("2\n500\n4"), "\"2\", \"500\", \"4\"");
    // An empty line is still quoted, since the learner has to press Enter for it.
    EXPECT_EQ(lessons::typedLines("\nx\n"), "\"\", \"x\"");
    EXPECT_EQ(lessons::typedLines(""), "");
}

TEST(ToolTrying, KeepsEachExperimentTriedOnce) {
    EXPECT_EQ(lessons::withTried("", "quiz", "case-counts"), "quiz case-counts\n");
    EXPECT_EQ(lessons::withTried("quiz case-counts\n", "quiz", "case-counts"),
              "quiz case-counts\n");
    // The whole line must match: quiz case is only the beginning of quiz case-counts, so it is
    // added as a line of its own.
    EXPECT_EQ(lessons::withTried("quiz case-counts\n", "quiz", "case"),
              "quiz case-counts\nquiz case\n");
}

TEST(ToolTrying, SetsTheLessonOffAndFoldsIt) {
    EXPECT_EQ(lessons::why("It prints the names swapped."),
              "\n---- why ----\nIt prints the names swapped.\n");
    // Two words of 60 letters and a space make 121 characters, too long for one line, so the space
    // between them becomes a line end.
    const std::string longLesson(60, 'a');
    EXPECT_EQ(lessons::why(longLesson + " " + longLesson),
              "\n---- why ----\n" + longLesson + "\n" + longLesson + "\n");
}

}  // namespace
