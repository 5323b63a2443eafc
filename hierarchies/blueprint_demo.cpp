// blueprint_demo: an abstract class and a concrete class derived from it.
//
// AbstractBase declares showDefinition as pure virtual (= 0), which makes it abstract: there can
// be no AbstractBase object of its own, only the base part of a derived one. ConcreteDerived
// supplies an overrider and so can be created. Notice that showCharacteristics is an ordinary
// member: ConcreteDerived inherits it unchanged. main calls both on the ConcreteDerived itself;
// the common interface earns its keep in code that holds only an AbstractBase& or pointer and
// calls showDefinition through it, whatever the derived class.
//
// Try (./run --try blueprint_demo ID makes the change in a copy and runs it):
//   make-base: create an AbstractBase in main instead. It no longer compiles: an abstract
//     class has no objects of its own.
//   add-const: mark showCharacteristics const. It compiles and prints the same: the function
//     changes nothing, so the promise holds.
//   no-override: delete ConcreteDerived's showDefinition. It no longer compiles: a class that
//     leaves a pure virtual function of its base without an overrider is abstract too, which by
//     itself is allowed; the error is at the line in main that creates one, since an abstract
//     class has no objects.
//
// Make (./run --make blueprint_demo ID makes it in a copy of your own, then checks it):
//   second-class: add a second concrete class, SketchDerived, derived from AbstractBase, whose
//     showDefinition writes "Definition: A derived class gives the interface a body of its
//     own.", and put one in the list of blueprints after the ConcreteDerived. Your copy's main
//     shows each blueprint through a pointer to AbstractBase, in lines marked as given that
//     stay as they are:
//       Definition: An Abstract class provides a common interface.
//       ...
//       3. Acts as a blueprint for derived classes.
//       Definition: A derived class gives the interface a body of its own.
//       1. Contains at least one pure virtual function.
//       2. Cannot be instantiated.
//       3. Acts as a blueprint for derived classes.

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
