// The names suggested for one mistyped, as ./run has always suggested them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/nearest.h"

namespace {

const std::vector<std::string> programs = {
    "staff_roster", "employee_card", "person_setters", "person_card",     "quiz",
    "teller_menu",  "game",          "skills_card",    "family_heritage", "blueprint_demo",
    "number_order", "price_total",   "age_gate",       "born_when"};

TEST(ToolNearest, SuggestsTheNamesALearnerMeant) {
    struct Case {
        std::string typed;
        std::string words;
    };
    const std::vector<Case> cases = {
        {"quizz", "did you mean quiz?"},                   // a letter doubled
        {"Quiz", "did you mean quiz?"},                    // another case
        {"staff-roster", "did you mean staff_roster?"},    // - for _
        {"staf_roster", "did you mean staff_roster?"},     // a letter missing
        {"stafff_rostr", "did you mean staff_roster?"},    // two slips
        {"emplyoee_card", "did you mean employee_card?"},  // two letters swapped
        {"gmae", "did you mean game?"},
        {"person", "did you mean person_setters or person_card?"},  // cut short: both
        {"blue", "did you mean blueprint_demo?"},
        {"gam", "did you mean game?"},
        {"ga", ""},    // too short to be a first part
        {"quiz", ""},  // the name itself is no suggestion
        {"spreadsheet", ""},
        {"", ""},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::didYouMean(lessons::nearestNames(one.typed, programs)), one.words)
            << one.typed;
    }
}

TEST(ToolNearest, NamesOnlyTheNearestOfSeveral) {
    // "bame" is one edit from game and from name, three from more, which is left out.
    EXPECT_EQ(lessons::nearestNames("bame", {"more", "game", "name"}),
              (std::vector<std::string>{"game", "name"}));
    EXPECT_EQ(lessons::nearestNames("abcdefghijkl", {"abcdefghixyz", "abcdefghijxy"}),
              (std::vector<std::string>{"abcdefghijxy"}));
}

TEST(ToolNearest, FindsTheNameMeantOrTheNearest) {
    // One rule for programs, experiments and tasks: the name, or the one that differs from it
    // only in case or in - for _; else the nearest, to suggest.
    const std::vector<std::string> ids = {"no-virtual", "not-const", "sliced-copy",
                                          "Manager",    "manager_x", "MANAGER-X"};
    struct Case {
        std::string typed;
        std::string name;
        std::vector<std::string> nearest;
    };
    const std::vector<Case> cases = {
        {"no-virtual", "no-virtual", {}},
        {"No-Virtual", "no-virtual", {}},
        {"no_virtual", "no-virtual", {}},
        {"Manager", "Manager", {}},
        {"manager", "Manager", {}},
        {"manager-x", "", {"manager_x", "MANAGER-X"}},  // two read so: neither is chosen
        {"no-virtul", "", {"no-virtual"}},
        {"sliced", "", {"sliced-copy"}},
        {"spreadsheet", "", {}},
    };
    for (const Case& one : cases) {
        const lessons::Found found = lessons::findName(one.typed, ids);
        EXPECT_EQ(found.name, one.name) << one.typed;
        EXPECT_EQ(found.nearest, one.nearest) << one.typed;
    }
    EXPECT_EQ(lessons::findName("quiz", programs).name, "quiz");
    EXPECT_EQ(lessons::findName("Staff-Roster", programs).name, "staff_roster");
}

TEST(ToolNearest, SaysWhatNameIsNotThereAndWhereTheyAreListed) {
    EXPECT_EQ(lessons::unknownName("quiz has no task", "fith", {"fifth"},
                                   "./run --make quiz lists its tasks"),
              "quiz has no task 'fith' (did you mean fifth?); ./run --make quiz lists its tasks");
    EXPECT_EQ(lessons::unknownName("no program is called", "xyz", {}, "./run lists them"),
              "no program is called 'xyz'; ./run lists them");
}

TEST(ToolNearest, JoinsNamesAsASentence) {
    EXPECT_EQ(lessons::didYouMean({}), "");
    EXPECT_EQ(lessons::didYouMean({"a"}), "did you mean a?");
    EXPECT_EQ(lessons::didYouMean({"a", "b"}), "did you mean a or b?");
    EXPECT_EQ(lessons::didYouMean({"a", "b", "c"}), "did you mean a, b or c?");
}

TEST(ToolNearest, CountsEditsWithASwapAsOne) {
    struct Case {
        std::string from;
        std::string to;
        std::size_t distance;
    };
    const std::vector<Case> cases = {{"", "", 0},
                                     {"abc", "", 3},
                                     {"", "ab", 2},
                                     {"game", "game", 0},
                                     {"gmae", "game", 1},
                                     {"gam", "game", 1},
                                     {"kitten", "sitting", 3},
                                     {"ca", "abc", 3}};
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::editDistance(one.from, one.to), one.distance)
            << one.from << " -> " << one.to;
    }
}

}  // namespace
