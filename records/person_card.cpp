// person_card: a constructor that sets an object's fields.
//
// The Person gets both names when it is created and never changes afterwards. Notice the
// member initialiser list: the fields are built from the arguments directly, instead of being
// built empty and then assigned, and in the order in which they are declared in the class,
// whatever the order of the list (which is why compilers warn, with -Wreorder, when the two
// orders differ: try too-soon).
//
// Try: ./run --try person_card lists changes to make, and what each does.
// Make: ./run --make person_card sets a task of your own, and checks it.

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
