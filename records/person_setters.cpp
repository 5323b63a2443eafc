// person_setters: encapsulation through setters.
//
// A Person starts out empty and gets its names only through setFirstName and setLastName; the
// fields themselves are private. The same full name as person_card is printed, reached another
// way. Notice that each setter takes its text by value and moves it into place, so the Person
// keeps a copy of its own.
//
// Try: ./run --try person_setters lists changes to make, and what each does.
// Make: ./run --make person_setters sets a task of your own, and checks it.

#include <iostream>
#include <string>
#include <utility>

class Person {
public:
    // No constructor is written: std::string members start out empty, which is what we want.

    void setFirstName(std::string name) { firstName = std::move(name); }
    void setLastName(std::string name) { lastName = std::move(name); }

    std::string getFullName() const { return firstName + " " + lastName; }

private:
    std::string firstName;
    std::string lastName;
};

int main() {
    Person person;
    person.setFirstName("Tembrell");
    person.setLastName("Zorimba");
    std::cout << person.getFullName() << std::endl;
    return 0;
}
