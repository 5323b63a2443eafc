// Person and Employee called directly: the program's file is compiled in with main renamed.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "console.h"
#include "text.h"

// Prints people and employees while a CoutCapture is in place, then compares the text and, in two
// tests, the flush points. Renaming main lets the program's source be compiled into this test
// without a second main.
#define main staff_roster_main
#include "records/staff_roster.cpp"
#undef main

namespace {

using harness::CoutCapture;

TEST(StaffRoster, AnEmployeeInAPersonListPrintsItsDepartment) {
    static_assert(std::is_polymorphic_v<Person>);
    Employee employee("Ada", "Byron", "research");
    CoutCapture out;
    // The employee goes in through a list for Person, so the department line shows that the call
    // reaches Employee's version.
    Person::printPeople({&employee});
    EXPECT_TRUE(harness::sameText(out.text(), "first: Ada\nlast: Byron\nDepartment: research\n"));
}

TEST(StaffRoster, PrintPeopleKeepsTheOrderOfTheList) {
    Person first("a", "b");
    Employee second("c", "d", "e");
    Person third("f", "g");
    CoutCapture out;
    Person::printPeople({&third, &second, &first});
    EXPECT_TRUE(harness::sameText(
        out.text(), "first: f\nlast: g\nfirst: c\nlast: d\nDepartment: e\nfirst: a\nlast: b\n"));
}

TEST(StaffRoster, PrintPeopleOnAnEmptyListWritesNothing) {
    CoutCapture out;
    Person::printPeople({});
    EXPECT_TRUE(harness::sameText(out.text(), ""));
    EXPECT_TRUE(out.flushes().empty());
}

TEST(StaffRoster, EmptyNamesStillEndAndFlushEveryLine) {
    Person nobody("", "");
    Employee anonymous("", "", "");
    CoutCapture out;
    nobody.printInfo();
    anonymous.printInfo();
    EXPECT_TRUE(harness::sameText(out.text(), "first: \nlast: \nfirst: \nlast: \nDepartment: \n"));
    // Running byte totals at each flush: 8 for "first: " with its line end, 7 more for "last: "
    // make 15, then 23, 30 and 43.
    EXPECT_EQ(out.flushes(), (std::vector<std::size_t>{8, 15, 23, 30, 43}));
}

}  // namespace
