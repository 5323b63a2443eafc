#include "tool/trying.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Lines as the configure writes them (cmake/Experiments.cmake): one ready, one whose Try
// paragraph no longer tells of it, one whose text is gone from the program, one that does not
// compile and one whose undefined behaviour only the compiler's warning shows.
const char* const experimentsText =
    "number_order\tcount-five\toutput\ttry-number_order-count-five\tnumeric/number_order.cpp\t"
    "/b/try/experiments/number_order/count-five/number_order.cpp\t-\t-\tCount five\t"
    "Only the first five are sorted.\t-\n"
    "number_order\tcount-eleven\tundefined\ttry-number_order-count-eleven\t"
    "numeric/number_order.cpp\t/b/try/experiments/number_order/count-eleven/number_order.cpp\t"
    "yes\t-\t-\t-\t-\n"
    "person_card\tswap-names\toutput\ttry-person_card-swap-names\trecords/person_card.cpp\t"
    "/b/c.cpp\t-\t-\tSwap the names\t-\tthe text it changes is no longer in "
    "records/person_card.cpp\n"
    "person_card\tdrop-init\tfails\ttry-person_card-drop-init\trecords/person_card.cpp\t/b/d.cpp\t"
    "-\tPerson::Person..\tDrop the initialiser list\tIt no longer compiles: no constructor.\t-\n"
    "person_card\ttoo-soon\twarns\ttry-person_card-too-soon\trecords/person_card.cpp\t/b/e.cpp\t"
    "-\t-\tCopy a member too soon\tWhat it prints varies.\t-\n"
    "a line too short\tto be one\n";

std::vector<lessons::Experiment> experiments() {
    std::istringstream in(experimentsText);
    return lessons::readExperiments(in);
}

TEST(ToolTrying, ReadsEachFieldOfTheExperimentsList) {
    const auto read = experiments();
    ASSERT_EQ(read.size(), 5U);
    EXPECT_EQ(read[0].id, "count-five");
    EXPECT_EQ(read[0].copy, "/b/try/experiments/number_order/count-five/number_order.cpp");
    EXPECT_EQ(read[0].lesson, "Only the first five are sorted.");
    EXPECT_EQ(read[1].sanitized, "yes");
    EXPECT_EQ(read[2].stale, "the text it changes is no longer in records/person_card.cpp");
    EXPECT_EQ(read[3].kind, "fails");
    EXPECT_EQ(read[3].pattern, "Person::Person..");
}

TEST(ToolTrying, ListsAProgramsExperimentsWithWhatKeepsOneFromBeingMade) {
    const auto advice = [](const std::string& file) { return "advice for " + file; };
    EXPECT_EQ(lessons::experimentListing("number_order", experiments(), advice),
              (std::vector<std::string>{
                  "Experiments with number_order (./run --try number_order ID makes one in a "
                  "copy and runs it):",
                  "  count-five       Count five",
                  "  count-eleven     (the Try paragraph of numeric/number_order.cpp no longer "
                  "tells of it) (undefined behaviour)"}));
    EXPECT_EQ(lessons::experimentListing("person_card", experiments(), advice),
              (std::vector<std::string>{
                  "Experiments with person_card (./run --try person_card ID makes one in a copy "
                  "and runs it):",
                  "  swap-names       Swap the names",
                  "                   unavailable: the text it changes is no longer in "
                  "records/person_card.cpp;",
                  "                   advice for records/person_card.cpp",
                  "  drop-init        Drop the initialiser list (does not compile)",
                  "  too-soon         Copy a member too soon (undefined behaviour)"}));
    EXPECT_EQ(lessons::experimentListing("manager_card", experiments(), advice),
              (std::vector<std::string>{"manager_card has no experiments: they come with the "
                                        "programs of the project, which ./run with no name "
                                        "lists."}));
}

TEST(ToolTrying, TellsASourceThatReadsInputByItsWords) {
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
    EXPECT_EQ(lessons::typedLines("2\n500\n4"), "\"2\", \"500\", \"4\"");
    EXPECT_EQ(lessons::typedLines("\nx\n"), "\"\", \"x\"");
    EXPECT_EQ(lessons::typedLines(""), "");
}

TEST(ToolTrying, KeepsEachExperimentTriedOnce) {
    EXPECT_EQ(lessons::withTried("", "quiz", "case-counts"), "quiz case-counts\n");
    EXPECT_EQ(lessons::withTried("quiz case-counts\n", "quiz", "case-counts"),
              "quiz case-counts\n");
    EXPECT_EQ(lessons::withTried("quiz case-counts\n", "quiz", "case"),
              "quiz case-counts\nquiz case\n");
}

TEST(ToolTrying, SetsTheLessonOffAndFoldsIt) {
    EXPECT_EQ(lessons::why("It prints the names swapped."),
              "\n---- why ----\nIt prints the names swapped.\n");
    const std::string longLesson(60, 'a');
    EXPECT_EQ(lessons::why(longLesson + " " + longLesson),
              "\n---- why ----\n" + longLesson + "\n" + longLesson + "\n");
}

TEST(ToolTrying, ShowsWhereAnExperimentsOutputFirstDiffers) {
    EXPECT_EQ(lessons::outputMismatch("Tsh148", "Tsh150.84"),
              "\n  expected: \"Tsh148\"\n  came:     \"Tsh150.84\"\n  first difference at line "
              "1, column 5: expected \"4\", came \"5\"\n  (within the quotes, · is a blank and "
              "\\n a line end)");
    EXPECT_EQ(lessons::outputMismatch("a b\n", "a b"),
              "\n  expected: \"a·b\\n\"\n  came:     \"a·b\"\n  first difference at line 1, "
              "column 4: expected \"\\n\", came the end\n  (within the quotes, · is a blank and "
              "\\n a line end)");
    const std::string expected =
        "Definition: An Abstract class provides a common interface.\n"
        "1. Contains at least one pure virtual function.\n"
        "2. Can not be instantiated.\n"
        "3. Acts as a blueprint for derived classes.\n";
    std::string written = expected;
    written.replace(written.find("2. Can"), 6, "2. May");
    EXPECT_EQ(lessons::outputMismatch(expected, written),
              "\n  first difference at line 3, column 4: expected \"C\", came \"M\""
              "\n  expected, lines 1 to 4:"
              "\n     1  \"Definition:·An·Abstract·class·provides·a·common·interface.\\n\""
              "\n     2  \"1.·Contains·at·least·one·pure·virtual·function.\\n\""
              "\n     3  \"2.·Can·not·be·instantiated.\\n\""
              "\n     4  \"3.·Acts·as·a·blueprint·for·derived·classes.\\n\""
              "\n  came, lines 1 to 4:"
              "\n     1  \"Definition:·An·Abstract·class·provides·a·common·interface.\\n\""
              "\n     2  \"1.·Contains·at·least·one·pure·virtual·function.\\n\""
              "\n     3  \"2.·May·not·be·instantiated.\\n\""
              "\n     4  \"3.·Acts·as·a·blueprint·for·derived·classes.\\n\""
              "\n  (within the quotes, · is a blank and \\n a line end)");
}

}  // namespace
