// The programs that read nothing: each run writes the same bytes and exits with status 0,
// whatever arguments and standard input it is given.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "process.h"

namespace {

struct FixedOutput {
    const char* program;
    const char* output;
};

void PrintTo(const FixedOutput& expected, std::ostream* out) {
    *out << expected.program;
}

// Each case is named after its program: WholeRun/Programs.SameBytesEveryRun/staff_roster.
std::string programName(const ::testing::TestParamInfo<FixedOutput>& info) {
    return info.param.program;
}

class Programs : public ::testing::TestWithParam<FixedOutput> {};

TEST_P(Programs, SameBytesEveryRun) {
    const FixedOutput& expected = GetParam();
    EXPECT_TRUE(harness::wrote(harness::run(expected.program), expected.output));

    harness::RunOptions noise;
    noise.args = {"--help", "1", "x y"};
    noise.input = "4\nq\n25\n";
    EXPECT_TRUE(harness::wrote(harness::run(expected.program, noise), expected.output));
}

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
