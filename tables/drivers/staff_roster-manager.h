// staff_roster's task manager, with teams the sample does not show: a Manager reached through
// Person::printPeople alone, and managers first and last in a list with the others, each with a
// team size of its own.
#include <string>
#include <type_traits>
#include <vector>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_base_of<Employee, Manager>::value,
              "the task asks for a class Manager derived from Employee");
static_assert(std::is_constructible<Manager, std::string, std::string, std::string, int>::value,
              "the task asks for a Manager made as Manager(first, last, department, team size)");

const Driver drivers[] = {
    {"another-team",
     [] {
         Manager manager("Asha", "Kimaro", "research", 12);
         std::vector<Person*> people{&manager};
         Person::printPeople(people);
     }},
    {"managers-among-others",
     [] {
         Manager first("Juma", "Okello", "stores", 1);
         Person person("Zawadi", "Njeri");
         Employee employee("Baraka", "Otieno", "transport");
         Manager last("Imani", "Wanjiru", "planning", 30);
         std::vector<Person*> people{&first, &person, &employee, &last};
         Person::printPeople(people);
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
