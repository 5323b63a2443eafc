// employee_card: inheritance with accessors.
//
// Employee derives from Person and adds a department. Its printInfo reads no field directly: it
// asks the inherited Person::getFullName for the name and its own getDepartment for the
// department. Notice that nothing here is virtual; every call is bound when the code is compiled.
// Notice too that the second line is not ended: the program's last byte is the "s" of "sales".
//
// Try: ./run --try employee_card lists changes to make, and what each does.
// Make: ./run --make employee_card sets a task of your own, and checks it.

#include <iostream>
#include <string>
#include <utility>

class Person {
public:
    Person(std::string first, std::string last)
        : firstName(std::move(first)), lastName(std::move(last)) {}

    // Returns a new string; the caller never gets a handle on the fields themselves.
    std::string getFullName() const { return firstName + " " + lastName; }

private:
    std::string firstName;
    std::string lastName;
};

class Employee : public Person {
public:
    Employee(std::string first, std::string last, std::string dept)
        : Person(std::move(first), std::move(last)), department(std::move(dept)) {}

    std::string getDepartment() const { return department; }

    void printInfo() const {
        std::cout << "name: " << getFullName() << std::endl;
        std::cout << "Department: " << getDepartment();
    }

private:
    std::string department;
};

int main() {
    const Employee employee("Tembrell", "Zorimba", "sales");
    employee.printInfo();
    return 0;
}
