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
// Try: ./run --try staff_roster lists changes to make, and what each does.
// Make: ./run --make staff_roster sets a task of your own, and checks it.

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
