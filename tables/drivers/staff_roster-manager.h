// staff_roster's task manager, with teams the sample does not show: a Manager reached through
// Person::printPeople alone, and managers first and last in a list with the others, each with a
// team size of its own; then lists drawn at random, of any length and order.
#include <string>
#include <type_traits>
#include <vector>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_base_of<Employee, Manager>::value || !std::is_base_of<Person, Manager>::value,
              "the task asks for a class Manager derived from Employee, an Employee who leads a "
              "team: yours derives from Person directly, beside Employee rather than from it");
static_assert(std::is_base_of<Employee, Manager>::value,
              "the task asks for a class Manager derived from Employee: yours is not");
// Public, as Employee derives from Person: only then is a Manager a Person to printPeople.
static_assert(!std::is_base_of<Employee, Manager>::value ||
                  std::is_convertible<Manager*, Employee*>::value,
              "the task asks for a class Manager derived from Employee publicly (class Manager : "
              "public Employee): yours is not (in a `class`, a base is private unless marked "
              "public), so to the code outside it a Manager is no Person");
// The texts come as string literals, which every parameter that takes text accepts:
// std::string, const std::string&, std::string_view and const char*.
static_assert(std::is_constructible<Manager, const char*, const char*, const char*, int>::value,
              "the task asks for a Manager made as Manager(first, last, department, team size), "
              "three texts and an int: yours cannot be made so");

// The team comes as an int, as the words have it, which a team size of another lawful type, an
// unsigned say, takes too: Clang's -Wconversion warns of that, the copy's choice.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
// A list drawn at random: a letter a person, P, E or M, then its names, department and team, a
// line each. Each person is an object of this call, alive while the calls for those after it
// read them, so that the list's pointers stay good until printPeople has printed them all.
void listed(std::vector<Person*>& people) {
    if (!more()) {
        Person::printPeople(people);
        return;
    }
    const std::string kind = text();
    const std::string first = text();
    const std::string last = text();
    if (kind == "P") {
        Person person(first.c_str(), last.c_str());
        people.push_back(&person);
        listed(people);
        return;
    }
    const std::string department = text();
    if (kind == "E") {
        Employee employee(first.c_str(), last.c_str(), department.c_str());
        people.push_back(&employee);
        listed(people);
        return;
    }
    Manager manager(first.c_str(), last.c_str(), department.c_str(), integer());
    people.push_back(&manager);
    listed(people);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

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
    {"drawn-lists",
     [] {
         std::vector<Person*> people;
         listed(people);
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
