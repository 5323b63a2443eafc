// person_card: a constructor that sets an object's fields.
//
// The Person gets both names when it is created and never changes afterwards. Notice the
// member initialiser list: the fields are built from the arguments directly, instead of being
// built empty and then assigned, and in the order in which they are declared in the class,
// whatever the order of the list (which is why compilers warn, with -Wreorder, when the two
// orders differ: try too-soon).
//
// Try (./run --try person_card ID makes the change in a copy and runs it):
//   swap-names: pass "Zorimba" first. The line is "Zorimba Tembrell": the arguments are matched
//     to the parameters by position, not by meaning.
//   no-names: create the Person without arguments. It no longer compiles: a class that declares a
//     constructor of its own gets no default constructor from the compiler.
//   too-soon: list lastName first and make firstName a copy of it. The list reads as if it
//     printed "Zorimba Zorimba", but members are built in the order they are declared, so
//     firstName copies lastName before lastName is built: undefined behaviour, which GCC and
//     Clang warn of (-Wreorder, -Wuninitialized) and no sanitizer here catches. What the copy
//     then prints varies from one compiler, one build and even one run to the next: an empty
//     first name, garbage, or nothing at all before it crashes.
//
// Make (./run --make person_card ID makes it in a copy of your own, then checks it):
//   family-name: give Person a constructor that takes a first name only; the last name is
//     then "Zorimba" (the new constructor can hand its work to the one Person has). Print a
//     second Person, built from "Neema" alone, after the first:
//       Tembrell Zorimba
//       Neema Zorimba

#include <iostream>
#include <string>
#include <utility>

class Person {
public:
    Person(std::string first, std::string last)
        : firstName(std::move(first)), lastName(std::move(last)) {}

    std::string getFullName() const { return firstName + " " + lastName; }

private:
    std::string firstName;
    std::string lastName;
};

int main() {
    const Person person("Tembrell", "Zorimba");
    std::cout << person.getFullName() << std::endl;
    return 0;
}
