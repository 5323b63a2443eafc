// employee_card's task initials, with names the sample does not show: a lower-case one and
// one-letter ones, asked of a Person directly, and another Employee's printInfo; then Employees
// of names drawn at random, each asked for its initials as a Person, then printed.
#include <iostream>
#include <string>
#include <type_traits>
#include <utility>

#include "driver.h"

namespace lessons_check {

// Whether an `Object` (a const Person&, say) has a getInitials() that can be called, and what it
// returns: found out without an error where it has none, so that the static_asserts below can
// say so. A default argument, or a const std::string returned, will do.
template <class Object, class = void>
struct Initials {
    static constexpr bool callable = false;
    using Result = void;
};
template <class Object>
struct Initials<Object, std::void_t<decltype(std::declval<Object>().getInitials())>> {
    static constexpr bool callable = true;
    using Result = decltype(std::declval<Object>().getInitials());
};
using Asked = Initials<const Person&>;

static_assert(Asked::callable || !Initials<const Employee&>::callable,
              "the task asks for a getInitials() of Person that a const Person can call, as "
              "printInfo (a const member function) does: yours is Employee's, so a Person alone "
              "has none");
static_assert(Asked::callable || !Initials<Person&>::callable,
              "the task asks for a getInitials() of Person that a const Person can call, as "
              "printInfo (a const member function) does: yours is not a const member function");
static_assert(Asked::callable,
              "the task asks for a getInitials() of Person that a const Person can call, as "
              "printInfo (a const member function) does");
// A pointer to characters would convert to a std::string, but the words name the string itself.
static_assert(!Asked::callable || !std::is_pointer<std::decay_t<Asked::Result>>::value,
              "the task asks for a getInitials() that returns the initials as a std::string: "
              "yours returns a pointer to characters, which converts to a std::string but is not "
              "one");
static_assert(!Asked::callable || std::is_same<std::remove_cv_t<Asked::Result>, std::string>::value,
              "the task asks for a getInitials() that returns the initials as a std::string, by "
              "value (a new string, as getFullName returns): yours returns another type");

const Driver drivers[] = {
    {"other-names",
     [] {
         const Person lower("amani", "Juma");
         const Person shortNames("O", "K");
         std::cout << lower.getInitials() << '\n' << shortNames.getInitials() << '\n';
     }},
    {"another-employee",
     [] {
         const Employee employee("Neema", "Mushi", "accounts");
         employee.printInfo();
     }},
    {"drawn-names",
     [] {  // an Employee's first name, last name and department, a line each, again and again
         while (more()) {
             const std::string first = text();
             const std::string last = text();
             const std::string department = text();
             const Employee employee(first.c_str(), last.c_str(), department.c_str());
             const Person& person = employee;
             std::cout << person.getInitials() << '\n';
             employee.printInfo();
             std::cout << '\n';  // printInfo ends its last line with no line end
         }
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
