// blueprint_demo's task second-class, with a SketchDerived shown as code that knows only
// AbstractBase shows it: alone, through a reference to its base, and through pointers in a list
// where it comes first and twice, so that only its own showDefinition writes its line.
#include <type_traits>
#include <vector>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_base_of<AbstractBase, SketchDerived>::value &&
                  std::is_convertible<SketchDerived*, AbstractBase*>::value,
              "the task asks for SketchDerived derived publicly from AbstractBase, as "
              "ConcreteDerived is: yours is not (in a `class`, a base is private unless marked "
              "public)");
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
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
