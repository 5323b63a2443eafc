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
// it is unless a copy adds some, its braces take one value a base, in that order: the
// braces below are allowed only if Coding, Graphics and Writing are the first three.
template <typename T, typename = void>
struct BasesInOrder : std::false_type {};
template <typename T>
struct BasesInOrder<T, std::void_t<decltype(T{std::declval<Coding>(), std::declval<Graphics>(),
                                              std::declval<Writing>()})>> : std::true_type {};
static_assert(!std::is_aggregate<ZorimbaTech>::value || BasesInOrder<ZorimbaTech>::value,
              "the task asks for Writing after Graphics among ZorimbaTech's bases: Coding, "
              "Graphics, Writing");

// Each member is named through its base, so a member of ZorimbaTech's own that hid one of
// them would not be the one that is changed.
struct OtherTools : ZorimbaTech {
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
