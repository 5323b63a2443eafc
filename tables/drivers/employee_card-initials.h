// employee_card's task initials, with names the sample does not show: a lower-case one and
// one-letter ones, asked of a Person directly, and another Employee's printInfo.
#include <iostream>
#include <string>
#include <type_traits>
#include <utility>

#include "driver.h"

namespace lessons_check {

// Whether a const T has a getInitials() that can be called, and whether what it returns is text:
// found out without an error where it has none, so that the static_asserts below can say so.
template <class T, class = void>
struct Initials {
    static constexpr bool callable = false;
    static constexpr bool text = false;
};
template <class T>
struct Initials<T, std::void_t<decltype(std::declval<const T&>().getInitials())>> {
    static constexpr bool callable = true;
    static constexpr bool text =
        std::is_convertible<decltype(std::declval<const T&>().getInitials()), std::string>::value;
};

static_assert(Initials<Person>::callable,
              "the task asks for a getInitials() of Person that a const Person can call, as "
              "printInfo (a const member function) does");
static_assert(!Initials<Person>::callable || Initials<Person>::text,
              "the task asks for a getInitials() that returns the initials as a std::string");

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
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
