// person_setters: encapsulation through setters.
//
// A Person starts out empty and gets its names only through setFirstName and setLastName; the
// fields themselves are private. The same full name as person_card is printed, reached another
// way. Notice that each setter takes its text by value and moves it into place, so the Person
// keeps a copy of its own.
//
// Try (./run --try person_setters ID makes the change in a copy and runs it):
//   forget-setter: delete the call of setLastName. The line is "Tembrell " with a trailing
//     blank: the last name stays the empty string it started as.
//   skip-setter: assign person.firstName in main instead of calling setFirstName. It no longer
//     compiles: a private member is reachable only from the class's own member functions (and
//     its friends), and main is neither.
//
// Make (./run --make person_setters ID makes it in a copy of your own, then checks it):
//   typed-names: let main ask for the names instead of setting fixed ones: write "First name:"
//     on a line and read a word, then "Last name:" and a word, and set them through the setters;
//     the line that writes the full name stays as it is. A word is what std::cin >> reads into
//     a string, after any blanks and empty lines. A name that input ends before stays empty, as
//     a name never set is:
//       First name:
//       > Neema
//       Last name:
//       > Mushi
//       Neema Mushi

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
