// person_card's task family-name, with first names the sample does not show, and the first
// constructor still as it was; then Persons of names drawn at random, made either way.
#include <iostream>
#include <string>
#include <type_traits>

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

// A Person drawn at random: 1 and a first name, or 2 and a first and a last name, a line each.
// Returned as it is made (C++17 copies nothing here), from texts that are gone once it returns.
Person drawnPerson() {
    const std::string kind = text();
    const std::string first = text();
    if (kind == "1") {
        return Person(first.c_str());
    }
    const std::string last = text();
    return Person(first.c_str(), last.c_str());
}

// The Persons made so far, the last first: each lives in the call that made it.
struct Made {
    const Person& person;
    const Made* before;
};

void printMade(const Made* last) {
    if (last != nullptr) {
        printMade(last->before);
        std::cout << last->person.getFullName() << '\n';
    }
}

// All the Persons drawn are made before any is printed: each in a call of its own, which makes
// the next before it returns, so that all are alive, and in place, when the last is printed.
void madeThenPrinted(const Made* before) {
    if (!more()) {
        printMade(before);
        return;
    }
    const Person person = drawnPerson();
    const Made made{person, before};
    madeThenPrinted(&made);
}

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
    {"drawn-names", [] { madeThenPrinted(nullptr); }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
