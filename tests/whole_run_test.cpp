// Whole runs of every program: those that read nothing write the same bytes whatever arguments
// and input they get, and none of them minds a standard output that cannot be written.
#include <unistd.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "process.h"

namespace {

// The output is all that the program is expected to write, so a final space or line end counts, or
// the lack of one.
struct FixedOutput {
    const char* program;
    const char* output;
};

void PrintTo(const FixedOutput& expected, std::ostream* out) {
    *out << expected.program;
}

// Each case is named after its program: WholeRun/Programs.SameBytesEveryRun/staff_roster.
std::string programName(const ::testing::TestParamInfo<FixedOutput>& info) {
    // GoogleTest takes only letters, digits and underscores here and wants each name once, so a
    // program can stand in the list only once.
    return info.param.program;
}

class Programs : public ::testing::TestWithParam<FixedOutput> {};

// The first run gets no arguments and no input of its own; the second gets both, and must still
// write the same text.
TEST_P(Programs, SameBytesEveryRun) {
    const FixedOutput& expected = GetParam();
    EXPECT_TRUE(harness::wrote(harness::run(expected.program), expected.output));

    harness::RunOptions noise;
    // The last argument holds a space, so it is one argument and not two.
    noise.args = {"--help", "1", "x y"};
    noise.input = "4\nq\n25\n";
    EXPECT_TRUE(harness::wrote(harness::run(expected.program, noise), expected.output));
}

// Only programs that read nothing belong here. The ends of the texts differ from program to
// program: person_card ends its line, employee_card does not, and number_order leaves a space
// after its last number.
INSTANTIATE_TEST_SUITE_P(
    WholeRun, Programs,
    ::testing::Values(
        FixedOutput{"staff_roster",
                    "first: lorimek\nlast: Teodo\nfirst: Tembrell\nlast: Zorimba\nDepartment: "
                    "sales\n"},
        FixedOutput{"employee_card", "name: Tembrell Zorimba\nDepartment: sales"},
        FixedOutput{"person_setters", "Tembrell Zorimba\n"},
        FixedOutput{"person_card", "Tembrell Zorimba\n"},
        FixedOutput{"skills_card",
                    "Mimi huku natumia: C++ kuandika mifumo.\n"
                    "Na huku natumia: Adobe Photoshop kutengeneza Logo.\n"},
        FixedOutput{"family_heritage",
                    "Jina la Ukoo: Zorimba\nMali niliyorithi: Hekari 2 za kiwanja.\n"},
        FixedOutput{"blueprint_demo",
                    "Definition: An Abstract class provides a common interface.\n"
                    "1. Contains at least one pure virtual function.\n"
                    "2. Cannot be instantiated.\n"
                    "3. Acts as a blueprint for derived classes.\n"},
        FixedOutput{"number_order", "1 2 3 4 7 8 9 10 11 12 "},
        FixedOutput{"price_total", "Tsh150.84"}),
    programName);

}  // namespace

namespace {

// The input is what the program needs to reach its usual end; it is empty for one that reads
// nothing.
struct TypedRun {
    const char* program;
    const char* input;
};

// The input goes through harness::visible because it holds line ends, which would otherwise break
// up the message.
void PrintTo(const TypedRun& run, std::ostream* out) {
    *out << run.program << " with input " << harness::visible(run.input);
}

// With standard output on a full disk every write fails; no program checks, and all end as usual.
class FailedWrites : public ::testing::TestWithParam<TypedRun> {};

TEST_P(FailedWrites, GoUnnoticed) {
    // access returns 0 when the file may be written, so any other result means that the test
    // cannot be made here and is skipped.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "this system has no /dev/full (macOS, for one)";
    }
    harness::RunOptions options;
    options.input = GetParam().input;
    // On Linux, /dev/full opens like any file but refuses each write with the error for a full
    // disk.
    options.stdoutPath = "/dev/full";
    // Only the way the run ended is checked, since none of its output can be kept to compare.
    EXPECT_TRUE(harness::endedCleanly(harness::run(GetParam().program, options)));
}

// These are the nine programs with a fixed output and the five that read input. A lambda names the
// cases because programName accepts only FixedOutput parameters. Both suites can share the prefix
// WholeRun, since the suite's own name follows it.
INSTANTIATE_TEST_SUITE_P(
    WholeRun, FailedWrites,
    ::testing::Values(TypedRun{"staff_roster", ""}, TypedRun{"employee_card", ""},
                      TypedRun{"person_setters", ""}, TypedRun{"person_card", ""},
                      TypedRun{"quiz", "cbab\n"}, TypedRun{"teller_menu", "1\n2\n5\n3\n1\n4\n"},
                      TypedRun{"game", "r\n"}, TypedRun{"skills_card", ""},
                      TypedRun{"family_heritage", ""}, TypedRun{"blueprint_demo", ""},
                      TypedRun{"number_order", ""}, TypedRun{"price_total", ""},
                      TypedRun{"age_gate", "20\n"}, TypedRun{"born_when", "25\n"}),
    [](const auto& testCase) { return std::string(testCase.param.program); });

}  // namespace
