// Where a learner's code declares and defines what the linker names, for its errors in plain
// words: the declaration of a function that has no definition, the two definitions of one that
// has two, the virtual function whose definition brings its class's table, the function meant
// to be `main`. Read by hand, line by line, as tool/source.h reads the code: a declaration or a
// definition is looked for on one line, its parameters closed on it, and where the code does not
// tell one line for certain, none is named.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// What the linker names ("Person::getName[abi:cxx11]() const", "helper(int)", "Person::count",
// "vtable for Shape"), as a learner writes it.
struct LinkedName {
    std::string owner;      // the class it is a member of ("Person"); "" for none
    std::string name;       // "getName", "Person" of a constructor, "~Person", "operator<<"
    bool function = false;  // it has parameters, where a variable has none
    int parameters = -1;    // how many; -1 where that is not known
    bool table = false;     // the class's table of virtual functions, or its type information

    // "Person::getName", "helper", "Person::count"; "Shape" for its table.
    std::string shown() const;
};
LinkedName linkedName(std::string_view symbol);

// A line of the learner's code that the words name, with the name as it stands there.
struct NamedLine {
    long line = 0;  // counted from 1
    std::string name;
};

// The line where `lines` declares the function or static (or extern) variable without defining
// it (`int helper(int n);`, `std::string getName() const;` in its class, `static int count;`):
// where several lines do, the one with as many parameters; nothing where none does, or where
// that still leaves several.
std::optional<NamedLine> declarationOf(const std::vector<std::string>& lines,
                                       const LinkedName& what);

// The line where `lines` defines it: a function with its body, a variable at namespace scope (or
// a class's static member, as `int Person::count = 0;`). Nothing where none does, or several.
std::optional<NamedLine> definitionOf(const std::vector<std::string>& lines,
                                      const LinkedName& what);

// The first virtual function that the class declares without a body, and not pure: the one whose
// definition the compilers compile the class's table of virtual functions with. Nothing where the
// class has a base and a function declared before it may be virtual without saying so.
std::optional<NamedLine> keyFunctionOf(const std::vector<std::string>& lines,
                                       std::string_view className);

// The functions that `lines` defines outside any class, with their lines, in their order.
std::vector<NamedLine> functionsDefined(const std::vector<std::string>& lines);

}  // namespace lessons
