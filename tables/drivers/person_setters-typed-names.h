// person_setters's task typed-names: the names stay out of main's reach, so that main sets them
// through the setters, which a check of ours calls with names of its own.
#include <iostream>
#include <type_traits>
#include <utility>

#include "driver.h"

namespace lessons_check {

// Whether the code outside Person can reach its names: a name that the expression below cannot
// reach is no error, only a false.
template <typename T, typename = void>
struct FirstInSight : std::false_type {};
template <typename T>
struct FirstInSight<T, std::void_t<decltype(std::declval<T&>().firstName)>> : std::true_type {};
template <typename T, typename = void>
struct LastInSight : std::false_type {};
template <typename T>
struct LastInSight<T, std::void_t<decltype(std::declval<T&>().lastName)>> : std::true_type {};
static_assert(!FirstInSight<Person>::value,
              "the task asks for the names set through the setters, firstName private as it was: "
              "yours is public, within main's reach");
static_assert(!LastInSight<Person>::value,
              "the task asks for the names set through the setters, lastName private as it was: "
              "yours is public, within main's reach");

// The setters, called with text as string literals are, which every parameter that takes text
// accepts.
template <typename T, typename = void>
struct Setters : std::false_type {};
template <typename T>
struct Setters<T,
               std::void_t<decltype(std::declval<T&>().setFirstName(std::declval<const char*>())),
                           decltype(std::declval<T&>().setLastName(std::declval<const char*>()))>>
    : std::true_type {};
static_assert(Setters<Person>::value,
              "the task asks for the names set through the setters: setFirstName and setLastName "
              "stay, each taking a name as text");

const Driver drivers[] = {
    {"setters",
     [] {
         Person person;
         person.setFirstName("Asha");
         person.setLastName("Kimaro");
         std::cout << person.getFullName() << '\n';
         person.setLastName("Wanjiru");  // a name set again replaces the one before
         std::cout << person.getFullName() << '\n';
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
