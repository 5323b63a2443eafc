// blueprint_demo: an abstract class and a concrete class derived from it.
//
// AbstractBase declares showDefinition as pure virtual (= 0), which makes it abstract: there can
// be no AbstractBase object of its own, only the base part of a derived one. ConcreteDerived
// supplies an overrider and so can be created. Notice that showCharacteristics is an ordinary
// member: ConcreteDerived inherits it unchanged. main calls both on the ConcreteDerived itself;
// the common interface earns its keep in code that holds only an AbstractBase& or pointer and
// calls showDefinition through it, whatever the derived class.
//
// Try: ./run --try blueprint_demo lists changes to make, and what each does.
// Make: ./run --make blueprint_demo sets a task of your own, and checks it.

#include <iostream>

// The destructor is not virtual: safe here, as no object is destroyed through a base pointer.
class AbstractBase {
public:
    virtual void showDefinition() = 0;

    // An ordinary member function, not virtual: a derived class could hide it with one of its
    // own, but not override it. It reads no data, so it could be const (try add-const); plain,
    // it is the simplest kind of member a base class can hand down.
    void showCharacteristics() {
        std::cout << "1. Contains at least one pure virtual function." << std::endl;
        std::cout << "2. Cannot be instantiated." << std::endl;
        std::cout << "3. Acts as a blueprint for derived classes." << std::endl;
    }
};

class ConcreteDerived : public AbstractBase {
public:
    void showDefinition() override {
        std::cout << "Definition: An Abstract class provides a common interface." << std::endl;
    }
};

int main() {
    ConcreteDerived derived;
    derived.showDefinition();
    derived.showCharacteristics();
    return 0;
}
