// blueprint_demo: an abstract class and a concrete class derived from it.
//
// AbstractBase declares showDefinition as pure virtual (= 0), which makes it abstract: there can
// be no AbstractBase object of its own, only the base part of a derived one. ConcreteDerived
// supplies the body and so can be created. Notice that showCharacteristics is an ordinary
// member: ConcreteDerived inherits it unchanged.

#include <iostream>

// The destructor is not virtual: safe here, as no object is destroyed through a base pointer.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor): never deleted via an AbstractBase*
class AbstractBase {
public:
    virtual void showDefinition() = 0;

    // A plain member, neither static nor const, though it touches no data: the exercise's
    // signature, kept so that the derived class visibly inherits an ordinary member function.
    // NOLINTNEXTLINE(readability-convert-member-functions-to-static)
    void showCharacteristics() {
        std::cout << "1. Contains at least one pure virtual function." << std::endl;
        std::cout << "2. Cannot be instantiated." << std::endl;
        std::cout << "3. Acts as a blueprint for derived classes." << std::endl;
    }
};

// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor): never deleted via a pointer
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
