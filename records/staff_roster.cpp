// staff_roster: run-time polymorphism over a list of people.
//
// A Person and an Employee (a Person with a department) are put into one list of Person
// pointers. Person::printPeople only knows them as Persons, yet the Employee still prints its
// department: printInfo is virtual, so a call through a pointer (or a reference) runs the version
// of the object's own class. Two kinds of call do not: one that names a class
// (`Employee::printInfo()` runs Employee's, whatever the object), and one made in a constructor or
// a destructor, which runs the version of the class whose constructor or destructor is running,
// since the parts of the object that derived classes add are not built yet, or already gone.
// Notice that the list holds addresses only; the objects themselves belong to main.
//
// Try (./run --try staff_roster ID makes the change in a copy and runs it):
//   no-virtual: delete `virtual` (and Employee's `override`). The Employee then prints as a
//     Person, without its department line: the list only knows Persons.
//   not-const: drop `const` from Employee's printInfo. It no longer compiles: const is part of a
//     member function's signature, so the function overrides nothing, and `override` says so.
//   sliced-copy: print a copy of each person instead of the person itself. The Employee prints as
//     a Person: copied into a Person, it keeps only its Person part (it is "sliced").
//   delete-as-person: create an Employee with new and delete it through a Person*. That is
//     undefined behaviour: Person's destructor is not virtual, so the delete knows only of a
//     Person, not of the Employee that was made. GCC and Clang warn of it; the program may well
//     seem to work, but AddressSanitizer stops it at the delete. The cure: give Person a
//     `virtual ~Person() = default;`, and the same delete is well defined and the sanitizer
//     silent. A base whose objects may be deleted through a pointer to it needs a public virtual
//     destructor; a base that is never meant to be used so can instead make its destructor
//     protected and non-virtual, and then such a delete does not compile.
//
// Make (./run --make staff_roster ID makes it in a copy of your own, then checks it):
//   manager: add a Manager, an Employee who leads a team. It is made as Manager(first, last,
//     department, team size), the team size an int, and its printInfo writes what an
//     Employee's writes, then "Team size: " and the number, so that Person::printPeople prints
//     a Manager in full. Then let main print Neema Mushi of accounts, who leads 4, after the
//     other two (put her in the list, and printPeople does it):
//       first: lorimek
//       ...
//       Department: sales
//       first: Neema
//       last: Mushi
//       Department: accounts
//       Team size: 4

#include <iostream>
#include <string>
#include <utility>
#include <vector>

// Person is polymorphic, yet its destructor is not virtual: safe here, because no object is ever
// destroyed through a Person pointer; both objects are plain locals of main (delete-as-person
// shows what happens otherwise).
class Person {
public:
    // The names are taken by value and moved into place: the caller's text is copied once.
    Person(std::string first, std::string last)
        : firstName(std::move(first)), lastName(std::move(last)) {}

    virtual void printInfo() const {
        std::cout << "first: " << firstName << std::endl;
        std::cout << "last: " << lastName << std::endl;
    }

    // static: it belongs to the class and is called without an object, as Person::printPeople.
    // The list is taken by value, so the call works on its own copy of the pointers; the
    // objects they point to are not copied. Copying a list of two pointers is cheap (though not
    // free: the copy gets memory of its own); a long list would be better passed as a const
    // reference.
    static void printPeople(std::vector<Person*> people) {
        for (const Person* person : people) {
            person->printInfo();  // virtual dispatch: an Employee prints as an Employee
        }
    }

protected:
    // protected, not private, so that Employee::printInfo can read them directly.
    std::string firstName;
    std::string lastName;
};

class Employee : public Person {
public:
    // The Person part is built first, from the two names; then the department.
    Employee(std::string first, std::string last, std::string dept)
        : Person(std::move(first), std::move(last)), department(std::move(dept)) {}

    void printInfo() const override {
        std::cout << "first: " << firstName << std::endl;
        std::cout << "last: " << lastName << std::endl;
        std::cout << "Department: " << department << std::endl;
    }

private:
    std::string department;
};

int main() {
    std::vector<Person*> people;
    Person person("lorimek", "Teodo");
    Employee employee("Tembrell", "Zorimba", "sales");

    people.push_back(&person);
    people.push_back(&employee);  // an Employee* converts to a Person* on its own

    Person::printPeople(people);
    return 0;
}
