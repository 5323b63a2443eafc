// blueprint_demo's task second-class, with a SketchDerived shown as code that knows only
// AbstractBase shows it: alone, through a reference to its base, and through pointers in a list
// where it comes first and twice, so that only its own showDefinition writes its line; then lists
// drawn at random, of any number and order.
#include <string>
#include <type_traits>
#include <vector>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_base_of<AbstractBase, SketchDerived>::value &&
                  std::is_convertible<SketchDerived*, AbstractBase*>::value,
              "the task asks for SketchDerived derived publicly from AbstractBase, as "
              "ConcreteDerived is: yours is not (in a `class`, a base is private unless marked "
              "public)");
// The program's subject is AbstractBase as an abstract class: a body given to its
// showDefinition would let SketchDerived write its line without an override of its own.
static_assert(std::is_abstract<AbstractBase>::value,
              "the task asks for AbstractBase to stay abstract, its showDefinition pure virtual "
              "(= 0) as the program has it, and SketchDerived to override it: yours gives it a "
              "body");
static_assert(!std::is_abstract<SketchDerived>::value,
              "the task asks for SketchDerived to be concrete: it must override showDefinition, "
              "with the same parameters and qualifiers as AbstractBase's, so that objects of it "
              "can be created");
static_assert(std::is_abstract<SketchDerived>::value ||
                  std::is_default_constructible<SketchDerived>::value,
              "the task asks for a SketchDerived made as a ConcreteDerived is, with nothing given: "
              "yours cannot be");

void show(AbstractBase& blueprint) {
    blueprint.showDefinition();
    blueprint.showCharacteristics();
}

// A blueprint drawn at random, shown through AbstractBase alone: through a pointer its
// showDefinition, as the list below does, or through a reference both, as show does. Each is an
// object of its own, not an element of a container: clang with libc++ warns where a container
// destroys an element whose class has virtual functions and a destructor that is not virtual.
void showDrawn(AbstractBase* blueprint, bool byReference) {
    if (byReference) {
        show(*blueprint);
    } else {
        blueprint->showDefinition();
    }
}

const Driver drivers[] = {
    {"through-a-reference",
     [] {
         SketchDerived sketch;
         show(sketch);
     }},
    {"sketch-first-and-twice",
     [] {
         SketchDerived first;
         ConcreteDerived derived;
         SketchDerived second;
         const std::vector<AbstractBase*> blueprints = {&first, &derived, &second};
         for (AbstractBase* blueprint : blueprints) {
             blueprint->showDefinition();
         }
     }},
    {"drawn-blueprints",
     [] {  // a blueprint a case: its class, then "by pointer" or "by reference"
         while (more()) {
             const std::string kind = text();
             const bool byReference = text() == "by reference";
             if (kind == "SketchDerived") {
                 SketchDerived sketch;
                 showDrawn(&sketch, byReference);
             } else {
                 ConcreteDerived derived;
                 showDrawn(&derived, byReference);
             }
         }
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
