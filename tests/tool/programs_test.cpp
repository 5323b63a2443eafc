// ./run alone: the list the build writes, read back; the learner's progress, read by key; and
// the lines shown, in the order to take the programs.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/programs.h"

namespace {

using lessons::Program;

std::vector<std::string> namesOf(const std::vector<Program>& programs) {
    std::vector<std::string> names;
    for (const Program& program : programs) {
        names.push_back(program.name);
    }
    return names;
}

// The line of the listing that begins with the program's name.
std::string lineOf(const std::vector<std::string>& lines, const std::string& name) {
    const auto found = std::find_if(lines.begin(), lines.end(), [&name](const std::string& line) {
        return line.rfind("  " + name + " ", 0) == 0;
    });
    return found == lines.end() ? "" : *found;
}

TEST(ToolPrograms, ReadsTheListTheBuildWrites) {
    std::istringstream list(
        "quiz\tinteractive/quiz.cpp\tfour multiple-choice questions and a score\n"
        "game\tinteractive/game.cpp\tone round of rock-paper-scissors\n"
        "broken line without tabs\n");
    const std::vector<Program> programs = lessons::readProgramList(list);
    ASSERT_EQ(programs.size(), 2U);
    EXPECT_EQ(programs[0].name, "quiz");
    EXPECT_EQ(programs[0].source, "interactive/quiz.cpp");
    EXPECT_EQ(programs[0].summary, "four multiple-choice questions and a score");
    EXPECT_EQ(programs[1].name, "game");
}

TEST(ToolPrograms, PutsTheProgramsInTheOrderToTakeThem) {
    // The build's order (folder by folder) in, the learning order out; a program the order does
    // not know, such as a teacher's new one, comes last, as it came.
    std::vector<Program> programs;
    for (const char* name :
         {"staff_roster", "employee_card", "person_setters", "person_card", "new_one", "quiz",
          "teller_menu", "game", "skills_card", "family_heritage", "blueprint_demo", "number_order",
          "price_total", "age_gate", "born_when", "another"}) {
        programs.push_back({name, "", ""});
    }
    EXPECT_EQ(namesOf(lessons::inLearningOrder(programs)),
              (std::vector<std::string>{
                  "person_setters", "person_card", "employee_card", "staff_roster",
                  "family_heritage", "skills_card", "blueprint_demo", "number_order", "price_total",
                  "age_gate", "born_when", "quiz", "game", "teller_menu", "new_one", "another"}));
}

TEST(ToolPrograms, ReadsProgressByKey) {
    // Fields in any order, fields it does not know, comments, and lines too short to be a task.
    std::istringstream progress(
        "# What ./run --make keeps of your tasks: the hints seen, and the copy that passed.\n"
        "staff_roster manager hints=2 passed=3735928559-1234\n"
        "quiz fifth hints=0 passed=-\n"
        "game best-of-three passed=1-2 hints=1 minutes=12\n"
        "teller_menu limit tries=3\n"
        "lonely\n");
    const std::vector<lessons::TaskProgress> tasks = lessons::readTaskProgress(progress);
    ASSERT_EQ(tasks.size(), 4U);
    EXPECT_EQ(tasks[0].program, "staff_roster");
    EXPECT_EQ(tasks[0].id, "manager");
    EXPECT_EQ(tasks[0].passed, "3735928559-1234");
    EXPECT_EQ(tasks[1].passed, "-");
    EXPECT_EQ(tasks[2].passed, "1-2");
    EXPECT_EQ(tasks[2].id, "best-of-three");
    EXPECT_EQ(tasks[3].passed, "-");  // no passed= at all: nothing passed
}

TEST(ToolPrograms, ReadsTheExperimentsTried) {
    std::istringstream tried("staff_roster no-virtual\n# a comment\nquiz\n\nquiz one-read\n");
    const std::vector<lessons::Tried> all = lessons::readTried(tried);
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0].program, "staff_roster");
    EXPECT_EQ(all[0].id, "no-virtual");
    EXPECT_EQ(all[1].id, "one-read");
}

TEST(ToolPrograms, ShowsHowFarTheLearnerIsWithEach) {
    const std::vector<Program> programs = {
        {"staff_roster", "records/staff_roster.cpp", "a Person and an Employee"},
        {"quiz", "interactive/quiz.cpp", "four questions"},
        {"game", "interactive/game.cpp", "rock-paper-scissors"},
        {"age_gate", "numeric/age_gate.cpp", "an age read"},
        {"teller_menu", "interactive/teller_menu.cpp", "a menu"}};
    lessons::Progress progress;
    progress.tasks = {{"staff_roster", "manager", "11-22"},
                      {"quiz", "fifth", "-"},
                      {"age_gate", "senior", "33-44"},
                      {"teller_menu", "limit", "55-66"}};
    // The same experiment twice counts once.
    progress.tried = {{"staff_roster", "no-virtual"},
                      {"staff_roster", "no-virtual"},
                      {"staff_roster", "slice"},
                      {"age_gate", "order"}};
    progress.copies = {"staff_roster-manager.cpp",  // passed
                       "quiz-fifth.cpp",            // never passed
                       "game-best-of-three.cpp",    // no line in progress.txt yet
                       "gamer-x.cpp",               // another program's name
                       "age_gate-senior.cpp"};      // passed, changed since
    // teller_menu's task passed once, and its copy is gone: a pass is kept, as in ./run --make.
    const std::vector<std::string> lines = lessons::programListing(programs, progress);
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"staff_roster", "  staff_roster     passed  2      a Person and an Employee"},
        {"quiz", "  quiz             begun          four questions"},
        {"game", "  game             begun          rock-paper-scissors"},
        {"age_gate", "  age_gate         passed  1      an age read"},
        {"teller_menu", "  teller_menu      passed         a menu"}};
    for (const Case& one : cases) {
        EXPECT_EQ(lineOf(lines, one.name), one.shown);
    }
}

TEST(ToolPrograms, KeepsEachLineWithinAHundredColumns) {
    const std::string longSummary(120, 's');
    const std::vector<std::string> lines = lessons::programListing(
        {{"staff_roster", "records/staff_roster.cpp", longSummary}}, lessons::Progress{});
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 100U) << line;
    }
    const std::string cut = lineOf(lines, "staff_roster");
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
}

}  // namespace
