// person_card's task family-name, with first names the sample does not show, and the first
// constructor still as it was; then Persons of names drawn at random, made either way.
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

#include "driver.h"

namespace lessons_check {

// The names come as string literals, or a std::string's c_str(): a const char*, which every
// parameter that takes text accepts: std::string, const std::string&, std::string_view and
// const char*.
static_assert(std::is_constructible<Person, const char*>::value,
              "the task asks for a constructor of Person that takes a first name only: yours "
              "cannot be made from one text");
static_assert(std::is_constructible<Person, const char*, const char*>::value,
              "the task asks for the constructor from a first and a last name to stay: yours "
              "cannot be made from two texts any more");

const Driver drivers[] = {
    {"first-names-alone",
     [] {
         const std::string first = "Wanjiru";
         const Person amani("Amani");
         const Person oneLetter("O");
         const Person fromString(first.c_str());
         std::cout << amani.getFullName() << '\n'
                   << oneLetter.getFullName() << '\n'
                   << fromString.getFullName() << '\n';
     }},
    {"both-names-still",
     [] {
         const Person person("Juma", "Okello");
         std::cout << person.getFullName() << '\n';
     }},
    {"drawn-names",
     [] {  // 1 and a first name, or 2 and a first and a last name, a line each
         // All are made before any is printed, from texts that are gone by then.
         std::vector<Person> persons;
         while (more()) {
             const std::string kind = text();
             const std::string first = text();
             if (kind == "1") {
                 persons.emplace_back(first.c_str());
             } else {
                 const std::string last = text();
                 persons.emplace_back(first.c_str(), last.c_str());
             }
         }
         for (const Person& person : persons) {
             std::cout << person.getFullName() << '\n';
         }
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
