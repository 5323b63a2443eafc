// Where a learner's code declares and defines what the linker names (tool/declarations.h): the
// line the plain words point to for an undefined reference, a class's missing table of virtual
// functions, two definitions and a misspelt main; and no line wherever the code does not tell
// one for certain, since a wrong place would be worse than none.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/declarations.h"
#include "tool/source.h"

namespace {

// linkedName takes a symbol as the linker prints it, already demangled, and splits it into the
// class it belongs to, the bare name and a count of parameters. The searches in the tests below
// take that result rather than the raw text, so a wrong split here makes them look for the wrong
// thing.
TEST(ToolDeclarations, ReadsWhatTheLinkerNames) {
    struct Case {
        std::string symbol;
        std::string owner;
        std::string name;
        bool function;
        // -1 where the symbol has no parameter list, which keeps a variable apart from a function
        // that takes nothing: "Person::count" gives -1, "helper()" gives 0.
        int parameters;
        // Set for a class's virtual table and for its type information; the name is then empty and
        // the class stands in owner.
        bool table;
        std::string shown;
    };
    // Commas inside template arguments must not count: the constructor that takes a basic_string
    // has two commas' worth of template text but one parameter. Of nested scopes the last before
    // the name is kept, so shapes::Circle gives Circle, and Box<int> loses its arguments, since
    // source code declares the class as plain Box.
    const std::vector<Case> cases = {
        {"helper()", "", "helper", true, 0, false, "helper"},
        {"helper(int, double)", "", "helper", true, 2, false, "helper"},
        {"Person::getName[abi:cxx11]() const", "Person", "getName", true, 0, false,
         "Person::getName"},
        {"Person::Person(std::__cxx11::basic_string<char, std::char_traits<char>, "
         "std::allocator<char> >)",
         "Person", "Person", true, 1, false, "Person::Person"},
        {"Shape::~Shape()", "Shape", "~Shape", true, 0, false, "Shape::~Shape"},
        {"Person::count", "Person", "count", false, -1, false, "Person::count"},
        {"vtable for Shape", "Shape", "", false, -1, true, "Shape"},
        {"typeinfo for shapes::Circle", "Circle", "", false, -1, true, "Circle"},
        {"operator<<(std::ostream&, Person const&)", "", "operator<<", true, 2, false,
         "operator<<"},
        {"Box<int>::get() const", "Box", "get", true, 0, false, "Box::get"},
        {"main", "", "main", false, -1, false, "main"},
    };
    for (const Case& one : cases) {
        const lessons::LinkedName read = lessons::linkedName(one.symbol);
        EXPECT_EQ(read.owner, one.owner) << one.symbol;
        EXPECT_EQ(read.name, one.name) << one.symbol;
        // shown() joins owner and name with "::", and gives whichever of the two there is where
        // the other is empty.
        EXPECT_EQ(read.shown(), one.shown) << one.symbol;
        EXPECT_EQ(read.function, one.function) << one.symbol;
        EXPECT_EQ(read.parameters, one.parameters) << one.symbol;
        EXPECT_EQ(read.table, one.table) << one.symbol;
    }
}

const std::string person = R"(#include <string>

class Person {
public:
    explicit Person(std::string name);
    Person(std::string first, std::string last) : name_(first + last) {}
    ~Person();
    std::string getName() const;  // the name
    void rename(const std::string& name) { name_ = name; }
    void show() const;
    void show(int times) const;
    static int count;
    static const int most = 9;

private:
    std::string name_;
};

int helper(int n);
int twice(int n);
int twice(int n) { return 2 * n; }
extern int total;
int made = 0;

/* int hidden();
   a comment */
void Person::show() const {}

int main() {
    const Person person("Amani");
    int local(3);
    return helper(person.getName().size()) + twice(local);
}
)";

// declarationOf gives a line for something declared without being defined at that spot. Overloads
// are told apart by their parameters: Person::show(int) must give 11 and not 10, where show()
// stands.
TEST(ToolDeclarations, FindsTheOneLineThatDeclaresIt) {
    const auto lines = lessons::sourceLines(person);
    struct Case {
        std::string symbol;
        long line;  // 0: none
    };
    // A static const int with a value in its class is still a declaration in C++, so Person::most
    // gives 13. A function both declared and defined, as twice is on 20 and 21, gives the
    // declaration here and the definition in the next test.
    const std::vector<Case> cases = {
        {"helper(int)", 19},
        {"Person::Person(std::string)", 5},  // the other constructor is defined in the class
        {"Person::~Person()", 7},
        {"Person::getName[abi:cxx11]() const", 8},
        {"Person::show(int) const", 11},  // the other one is defined below the class
        {"Person::count", 12},
        {"Person::most", 13},
        {"total", 22},
        {"twice(int)", 20},
        {"Person::rename(std::string const&)", 0},  // defined in the class
        {"hidden()", 0},                            // in a comment
        {"made", 0},                                // a definition
        {"local", 0},
        {"getName()", 0},  // a member's name, without its class
        {"Other::getName() const", 0},
        {"vtable for Person", 0},
    };
    for (const Case& one : cases) {
        const auto found = lessons::declarationOf(lines, lessons::linkedName(one.symbol));
        // Lines count from 1, so 0 can stand for an empty result without being mistaken for a real
        // line.
        EXPECT_EQ(found ? found->line : 0, one.line) << one.symbol;
    }
}

// The counterpart of the test above, on the same source: definitionOf wants a body or a variable's
// definition, so helper and total, which are merely declared, give none.
TEST(ToolDeclarations, FindsTheOneLineThatDefinesIt) {
    const auto lines = lessons::sourceLines(person);
    struct Case {
        std::string symbol;
        long line;
    };
    // A body inside the class counts as well: the constructor with two parameters gives 6, while
    // Person::show() gives 27, where it is defined outside the class with its owner written before
    // it.
    const std::vector<Case> cases = {
        {"twice(int)", 21},
        {"made", 23},
        {"main", 0},  // a function, which the linker names without its parameters
        {"main()", 29},
        {"Person::show() const", 27},
        {"Person::Person(std::string, std::string)", 6},
        {"helper(int)", 0},
        {"total", 0},
    };
    for (const Case& one : cases) {
        const auto found = lessons::definitionOf(lines, lessons::linkedName(one.symbol));
        EXPECT_EQ(found ? found->line : 0, one.line) << one.symbol;
    }
}

// GCC and Clang write a class's virtual table where its key function is defined: the first virtual
// function that is neither pure nor defined in the class. When that definition is absent the
// linker complains of the table and not of the function, so keyFunctionOf looks the function up.
TEST(ToolDeclarations, FindsTheFunctionThatBringsAClassesTable) {
    struct Case {
        const char* what;
        std::string code;
        std::string className;
        long line;
        std::string name;
    };
    // In the first case the defaulted destructor on 4, the pure area on 5 and print with its body
    // on 6 are passed over, and name on 7 is not virtual, which leaves side on 8; other on 9 comes
    // too late. In the derived class that gives none, area may override a virtual function of
    // Shape and so be the key itself, and the class alone cannot tell whether it or side is.
    const std::vector<Case> cases = {
        {"the first virtual function declared without a body",
         "class Shape {\n"
         "public:\n"
         "    Shape() {}\n"
         "    virtual ~Shape() = default;\n"
         "    virtual double area() const = 0;\n"
         "    virtual void print() const { }\n"
         "    void name() const;\n"
         "    virtual double side() const;\n"
         "    virtual double other() const;\n"
         "};\n",
         "Shape", 8, "side"},
        {"an override says that it is virtual",
         "class Square : public Shape {\n"
         "public:\n"
         "    double area() const override;\n"
         "};\n",
         "Square", 3, "area"},
        {"a destructor too",
         "class Shape {\n"
         "public:\n"
         "    virtual ~Shape();\n"
         "};\n",
         "Shape", 3, "~Shape"},
        {"in a derived class, a function that may override without saying so",
         "class Square : public Shape {\n"
         "public:\n"
         "    double area() const;\n"
         "    virtual double side() const;\n"
         "};\n",
         "Square", 0, ""},
        {"another class's", "class Shape {\n    virtual int f();\n};\n", "Circle", 0, ""},
    };
    for (const Case& one : cases) {
        const auto found = lessons::keyFunctionOf(lessons::sourceLines(one.code), one.className);
        EXPECT_EQ(found ? found->line : 0, one.line) << one.what;
        EXPECT_EQ(found ? found->name : "", one.name) << one.what;
    }
}

// Neither A's main nor inner in its namespace may be listed, since neither can be the program's
// main. The declaration of helper, the calls to it and the "if (...) {" look much like a
// definition and must be left out too, while mian counts although its brace stands on the next
// line.
TEST(ToolDeclarations, ListsTheFunctionsDefinedOutsideAnyClass) {
    const auto found = lessons::functionsDefined(
        lessons::sourceLines("#include <iostream>\n"
                             "class A {\n"
                             "    int main() { return 0; }\n"
                             "};\n"
                             "int helper(int n);\n"
                             "int mian()\n"
                             "{\n"
                             "    if (helper(2) > 1) {\n"
                             "        return helper(3);\n"
                             "    }\n"
                             "    return 0;\n"
                             "}\n"
                             "namespace tools {\n"
                             "int inner() { return 1; }\n"
                             "}\n"
                             "static void Main(int count) { std::cout << count; }\n"));
    // Name and line are joined into one string so that a single comparison checks both, along with
    // the order and the absence of anything more.
    std::vector<std::string> names;
    for (const lessons::NamedLine& one : found) {
        names.push_back(one.name + ":" + std::to_string(one.line));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"mian:6", "Main:16"}));
}

}  // namespace
