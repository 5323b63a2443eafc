// mine/progress.txt as ./run --make reads and writes it, and the checksum it keeps of a copy,
// which must stay what cksum printed so that the files that learners have keep their meaning.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/progress.h"

namespace {

TEST(ToolProgress, ChecksumIsWhatCksumPrints) {
    struct Case {
        std::string contents;
        std::string printed;  // `cksum` (GNU coreutils 9.1) on the contents: "CRC SIZE"
    };
    std::string everyByte;
    for (int round = 0; round < 257; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            everyByte += static_cast<char>(byte);
        }
    }
    const std::vector<Case> cases = {
        {"", "4294967295-0"},
        {"a", "1220704766-1"},
        {"hello\n", "3015617425-6"},
        {"123456789", "930766865-9"},
        // Sizes of two and three bytes, which go into the CRC after the contents.
        {std::string(300, '\0'), "351385237-300"},
        {everyByte, "1222243855-65792"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::checksum(one.contents), one.printed) << one.contents.size() << " bytes";
    }
}

const std::string heading =
    "# What ./run --make keeps of your tasks: the hints seen, and the copy that passed.\n";

TEST(ToolProgress, ReadsATasksFieldsByKey) {
    const std::string file = heading +
                             "staff_roster manager hints=2 passed=123-45\n"
                             "quiz fifth hints=1 passed=- later=yes\n"
                             "age_gate senior passed=9-9 hints=3\n"
                             "something written by a later ./run\n"
                             "quiz  fifth-question hints=4\n";
    struct Case {
        std::string name;
        std::string id;
        std::string field;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"staff_roster", "manager", "hints", "2"},
        {"staff_roster", "manager", "passed", "123-45"},
        {"quiz", "fifth", "passed", "-"},
        {"age_gate", "senior", "hints", "3"},             // in another order
        {"quiz", "fifth-question", "passed", "-"},        // a field that is not there
        {"quiz", "fifth-question", "hints", "4"},         // awk's fields: blanks run together
        {"teller_menu", "withdraw-limit", "hints", "0"},  // no line yet
        {"teller_menu", "withdraw-limit", "passed", "-"},
        {"staff_roster", "man", "hints", "0"},  // an ID is matched whole
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::progressField(file, one.name, one.id, one.field), one.value)
            << one.name << ' ' << one.id << ' ' << one.field;
    }
    EXPECT_EQ(lessons::progressField("", "quiz", "fifth", "hints"), "0");
    EXPECT_EQ(lessons::progressField("", "quiz", "fifth", "seen"), "-");
}

TEST(ToolProgress, ReadsAFileSavedWithCrlfAsAnyOther) {
    // As an editor on Windows may save it: the pass must stay a pass.
    const std::string file =
        "# heading\r\nquiz fifth hints=1 passed=77-8\r\nage_gate senior "
        "passed=9-9\r\n";
    EXPECT_EQ(lessons::progressField(file, "quiz", "fifth", "passed"), "77-8");
    EXPECT_EQ(lessons::progressField(file, "age_gate", "senior", "passed"), "9-9");
    EXPECT_EQ(lessons::keptProgress(file, "quiz", "fifth", "hints", "2"),
              heading + "age_gate senior passed=9-9\nquiz fifth hints=2 passed=77-8\n");
}

TEST(ToolProgress, KeepsOneFieldAndEveryOtherLine) {
    struct Case {
        std::string before;
        std::string field;
        std::string value;
        std::string after;
    };
    const std::vector<Case> cases = {
        // The first time: a heading and the one line.
        {"", "hints", "1", heading + "quiz fifth hints=1 passed=-\n"},
        // The task's line moves to the end with its other field kept; the heading is written
        // once, lines it does not know stay, as does a file's last line without a line end.
        {heading + "quiz fifth hints=2 passed=-\n# a note\nage_gate senior hints=0 passed=1-2\n"
                   "what a later ./run wrote",
         "passed", "77-8",
         heading + "age_gate senior hints=0 passed=1-2\nwhat a later ./run wrote\n"
                   "quiz fifth hints=2 passed=77-8\n"},
        {heading + "quiz fifth hints=2 passed=5-5\n", "hints", "3",
         heading + "quiz fifth hints=3 passed=5-5\n"},
        // Other fields of the line stay, after hints and passed, and one is set in its place.
        {heading + "quiz fifth failed=2:leak passed=5-5 seen=2,1 hints=2\n", "seen", "2,1,3",
         heading + "quiz fifth hints=2 passed=5-5 failed=2:leak seen=2,1,3\n"},
        {heading + "quiz fifth hints=2 passed=5-5 seen=1,2\n", "failed", "3:still-running",
         heading + "quiz fifth hints=2 passed=5-5 seen=1,2 failed=3:still-running\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::keptProgress(one.before, "quiz", "fifth", one.field, one.value),
                  one.after);
    }
}

TEST(ToolProgress, TaskStateKeepsAPass) {
    struct Case {
        std::string passed;
        std::optional<std::string> copy;
        std::string state;
    };
    const std::vector<Case> cases = {
        {"-", std::nullopt, "not started"},
        {"-", "1-1", "started"},
        {"1-1", "1-1", "passes"},
        {"1-1", "2-1", "passed, changed"},
        {"1-1", std::nullopt, "passed, changed"},  // reset, or deleted: done is done
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::taskState(one.passed, one.copy), one.state)
            << one.passed << ' ' << one.copy.value_or("(no copy)");
    }
}

}  // namespace
