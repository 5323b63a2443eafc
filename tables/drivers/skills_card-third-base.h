// skills_card's task third-base, with tools the sample does not show: a class derived from
// ZorimbaTech gives each base's member another tool, so onyeshaKazi writes them only if its
// third line reads Writing's writingTool rather than "Markdown" typed into the line.
#include <string>
#include <type_traits>
#include <utility>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_base_of<Writing, ZorimbaTech>::value &&
                  std::is_convertible<ZorimbaTech*, Writing*>::value,
              "the task asks for a public base class Writing of ZorimbaTech");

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

// writingTool is reachable from a class derived from ZorimbaTech, as the other tools are, but not
// from outside: a name that the expression below cannot reach is no error, only a false.
template <typename T, typename = void>
struct ToolInSight : std::false_type {};
template <typename T>
struct ToolInSight<T, std::void_t<decltype(std::declval<T&>().writingTool)>> : std::true_type {};
static_assert(!ToolInSight<ZorimbaTech>::value,
              "the task asks for writingTool protected, as codingTool and graphicsTool are");

// Each member is named through its base, so a member of ZorimbaTech's own that hid one of
// them would not be the one that is changed.
struct OtherTools : ZorimbaTech {
    // The type of a pointer to a member names the class that declares it.
    static_assert(std::is_same<decltype(&OtherTools::writingTool), std::string Writing::*>::value,
                  "the task asks for a std::string writingTool declared in Writing");

    OtherTools(std::string coding, std::string graphics, std::string writing) {
        Coding::codingTool = std::move(coding);
        Graphics::graphicsTool = std::move(graphics);
        Writing::writingTool = std::move(writing);
    }
};

const Driver drivers[] = {
    {"other-tools",
     [] {
         OtherTools tools("Rust", "GIMP", "LaTeX");
         tools.onyeshaKazi();
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
