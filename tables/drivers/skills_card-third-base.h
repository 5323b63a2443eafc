// skills_card's task third-base, with tools the sample does not show: each base's member gets
// another tool, so onyeshaKazi writes them only if its third line reads Writing's writingTool
// rather than "Markdown" typed into the line; then ZorimbaTechs drawn at random, of any number.
#include <iostream>
#include <string>
#include <type_traits>
#include <utility>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_base_of<Writing, ZorimbaTech>::value &&
                  std::is_convertible<ZorimbaTech*, Writing*>::value,
              "the task asks for a public base class Writing of ZorimbaTech: yours is none, or "
              "not public (in a `class`, a base is private unless marked public)");

// The bases are built in the order they are listed. C++17 has no way to ask for that order,
// but where ZorimbaTech is an aggregate (public bases, no constructor or data of its own), as
// it is unless a copy adds some, a list in braces initialises its bases one value each, in
// that order: the braces below are allowed only if Coding, Graphics and Writing come first.
template <typename T, typename = void>
struct BasesInOrder : std::false_type {};
template <typename T>
struct BasesInOrder<T, std::void_t<decltype(T{std::declval<Coding>(), std::declval<Graphics>(),
                                              std::declval<Writing>()})>> : std::true_type {};
// (Where Writing is no base at all, the assertion above says so, and this one keeps quiet.)
static_assert(!std::is_base_of<Writing, ZorimbaTech>::value ||
                  !std::is_aggregate<ZorimbaTech>::value || BasesInOrder<ZorimbaTech>::value,
              "the task asks for Writing after Graphics among ZorimbaTech's bases: Coding, "
              "Graphics, Writing");

// writingTool is reachable from a class derived from Writing, as the other tools are from theirs,
// but not from outside: a name that the expression below cannot reach is no error, only a false.
template <typename T, typename = void>
struct ToolInSight : std::false_type {};
template <typename T>
struct ToolInSight<T, std::void_t<decltype(std::declval<T&>().writingTool)>> : std::true_type {};
static_assert(!ToolInSight<ZorimbaTech>::value,
              "the task asks for writingTool protected, as codingTool and graphicsTool are: yours "
              "is public");

// A protected member is out of reach of the code outside its class, but a class derived from the
// one that declares it may take its address: a pointer to a member of Writing, which then reaches
// that member in any object that has a Writing in it, a ZorimbaTech too. So the check reaches
// each tool without deriving from ZorimbaTech, which a copy may make final; and each is named
// through its base, so a member of ZorimbaTech's own that hid one would not be the one reached.
struct CodingTool : Coding {
    static auto member() { return &CodingTool::codingTool; }
};
struct GraphicsTool : Graphics {
    static auto member() { return &GraphicsTool::graphicsTool; }
};
struct WritingTool : Writing {
    static auto member() { return &WritingTool::writingTool; }
};

// The type of a pointer to a member names the class that declares it.
using ToolPointer = decltype(WritingTool::member());
static_assert(std::is_same<ToolPointer, std::string Writing::*>::value ||
                  std::is_same<ToolPointer, const std::string Writing::*>::value,
              "the task asks for a std::string writingTool declared in Writing: yours is of "
              "another type");

// Gives the tool that `member` points to in `tech` another value, `tool`. A const one cannot be
// given any, and needs none, since nothing can change it: it keeps its own, and the check says
// so on a line of its own. For writingTool, the task's own, the session lists that output as
// passing too.
template <typename Member>
void give(ZorimbaTech& tech, Member member, const char* name, const char* tool) {
    auto& held = tech.*member;
    if constexpr (std::is_const<std::remove_reference_t<decltype(held)>>::value) {
        std::cout << "(" << name << " is const, so it keeps " << held << ")\n";
    } else {
        held = tool;
    }
}

const Driver drivers[] = {
    {"other-tools",
     [] {
         ZorimbaTech tech;
         give(tech, CodingTool::member(), "codingTool", "Rust");
         give(tech, GraphicsTool::member(), "graphicsTool", "GIMP");
         give(tech, WritingTool::member(), "writingTool", "LaTeX");
         tech.onyeshaKazi();
     }},
    {"drawn-tools",
     [] {  // a ZorimbaTech a case: "as made", or "other tools" and a coding and a graphics tool
         // writingTool keeps Markdown: a const one, which is as right, could be given no other.
         while (more()) {
             ZorimbaTech tech;
             if (text() == "other tools") {
                 const std::string coding = text();
                 const std::string graphics = text();
                 give(tech, CodingTool::member(), "codingTool", coding.c_str());
                 give(tech, GraphicsTool::member(), "graphicsTool", graphics.c_str());
             }
             tech.onyeshaKazi();
         }
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
