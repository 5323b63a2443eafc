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
        "lonely\n"
        "age_gate senior hints=1 passed=9-9\r\n");  // saved with CRLF by an editor
    const std::vector<lessons::TaskProgress> tasks = lessons::readTaskProgress(progress);
    ASSERT_EQ(tasks.size(), 5U);
    EXPECT_EQ(tasks[4].passed, "9-9");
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
        {"teller_menu", "interactive/teller_menu.cpp", "a menu"},
        {"born_when", "numeric/born_when.cpp", "a year"},
        {"price_total", "numeric/price_total.cpp", "a total"}};
    lessons::Progress progress;
    progress.tasks = {{"staff_roster", "manager", "11-22"}, {"quiz", "fifth", "-"},
                      {"age_gate", "senior", "33-44"},      {"teller_menu", "limit", "55-66"},
                      {"price_total", "average", "77-88"},  {"price_total", "median", "-"}};
    // The same experiment twice counts once.
    progress.tried = {{"staff_roster", "no-virtual"},
                      {"staff_roster", "no-virtual"},
                      {"staff_roster", "slice"},
                      {"age_gate", "order"}};
    progress.copies = {{"staff_roster-manager.cpp", "11-22"},  // as it passed
                       {"quiz-fifth.cpp", "1-1"},              // never passed
                       {"game-best-of-three.cpp", "2-2"},      // no line in progress.txt yet
                       {"gamer-x.cpp", "3-3"},                 // another program's name
                       {"age_gate-senior.cpp", "9-9"},         // changed since it passed
                       {"born_when-year.old-20261215-230501.cpp", "4-4"},  // kept by --reset
                       {"price_total-median.cpp", "5-5"},                  // a second task, begun
                       {"price_total-average.cpp", "77-88"}};              // and the first, passing
    // teller_menu's task passed once, and its copy is gone: a pass is kept, as in ./run --make.
    const std::vector<std::string> lines = lessons::programListing(programs, progress);
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"staff_roster", "  staff_roster     passes          2     a Person and an Employee"},
        {"quiz", "  quiz             started               four questions"},
        {"game", "  game             started               rock-paper-scissors"},
        {"age_gate", "  age_gate         passed, changed 1     an age read"},
        {"teller_menu", "  teller_menu      passed, changed       a menu"},
        {"born_when", "  born_when                              a year"},
        {"price_total", "  price_total      passes                a total"}};
    for (const Case& one : cases) {
        EXPECT_EQ(lineOf(lines, one.name), one.shown);
    }
}

TEST(ToolPrograms, NamesTheGroupsOfTheOrderAsItHasThem) {
    // The programs that read what is typed come last, age_gate and born_when among them.
    const std::vector<std::string> lines = lessons::programListing({}, lessons::Progress{});
    std::string heading;
    for (std::size_t i = 0; i < 3; ++i) {
        heading += lines.at(i) + "\n";
    }
    EXPECT_EQ(heading,
              "Usage: ./run NAME [ARGS...] runs a program (./run --help tells more). The programs, "
              "in\nan order that builds each idea on the ones before: records, hierarchies, "
              "pointers and\ncounts, then the programs that read what you type:\n");
    std::vector<Program> programs;
    for (const char* name : {"born_when", "age_gate", "price_total", "quiz"}) {
        programs.push_back({name, "", ""});
    }
    EXPECT_EQ(namesOf(lessons::inLearningOrder(programs)),
              (std::vector<std::string>{"price_total", "age_gate", "born_when", "quiz"}));
}

TEST(ToolPrograms, ListsTheProgramsThatHaveExperiments) {
    const std::vector<Program> programs = {
        {"quiz", "", ""}, {"staff_roster", "", ""}, {"mine_too", "", ""}, {"person_card", "", ""}};
    const std::vector<lessons::ExperimentCount> counts = {
        {"quiz", 2}, {"staff_roster", 4}, {"mine_too", 0}, {"person_card", 1}};
    EXPECT_EQ(lessons::experimentsListing(programs, counts,
                                          {{"staff_roster", "no-virtual"}, {"quiz", "one-read"}}),
              (std::vector<std::string>{
                  "Programs with experiments (./run --try NAME lists a program's; ./run --try "
                  "NAME ID",
                  "makes one in a copy and runs it):", "  person_card      1 experiment",
                  "  staff_roster     4 experiments, 1 tried",
                  "  quiz             2 experiments, 1 tried"}));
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
