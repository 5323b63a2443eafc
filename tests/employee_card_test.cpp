// Person and Employee of employee_card, called directly.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "console.h"
#include "text.h"

// The program's source is compiled straight into this test, so its main is renamed for the length
// of the include, which leaves the name main free for the test program's own entry point.
#define main employee_card_main
#include "records/employee_card.cpp"
#undef main

namespace {

TEST(EmployeeCard, NothingIsVirtual) {
    static_assert(std::is_base_of_v<Person, Employee>);
    static_assert(!std::is_polymorphic_v<Employee>);
}

TEST(EmployeeCard, FullNameKeepsTheBlankWhenANameIsEmpty) {
    EXPECT_EQ(Employee("", "Zorimba", "x").getFullName(), " Zorimba");
    EXPECT_EQ(Employee("Tembrell", "", "x").getFullName(), "Tembrell ");
    EXPECT_EQ(Employee("", "", "x").getFullName(), " ");
}

TEST(EmployeeCard, GetDepartmentReturnsACopy) {
    const Employee employee("a", "b", "sales");
    std::string department = employee.getDepartment();
    department += " and marketing";
    EXPECT_EQ(employee.getDepartment(), "sales");
}

TEST(EmployeeCard, FirstLineIsFlushedAndTheSecondIsNotEnded) {
    harness::CoutCapture out;
    Employee("Ada", "Byron", "research").printInfo();
    EXPECT_TRUE(harness::sameText(out.text(), "name: Ada Byron\nDepartment: research"));
    // Sixteen is the length of the first line with its line end, `name: Ada Byron` being 15
    // characters; a flush after the department would add a second entry.
    EXPECT_EQ(out.flushes(), std::vector<std::size_t>{16});
}

}  // namespace
