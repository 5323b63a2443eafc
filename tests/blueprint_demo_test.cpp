// The classes of blueprint_demo, checked directly.
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "console.h"
#include "text.h"

// The included program's main is renamed so that it cannot clash with the test binary's own; gtest
// comes in earlier, out of the macro's reach.
#define main blueprint_demo_main
#include "hierarchies/blueprint_demo.cpp"
#undef main

namespace {

TEST(BlueprintDemo, OnlyTheDerivedClassIsConcrete) {
    // These are checked as the file compiles, so a broken one stops the build.
    static_assert(std::is_abstract_v<AbstractBase>);
    static_assert(!std::is_abstract_v<ConcreteDerived>);
    static_assert(std::is_base_of_v<AbstractBase, ConcreteDerived>);
}

TEST(BlueprintDemo, BaseReachesTheDerivedAndFlushesEachLine) {
    ConcreteDerived derived;
    AbstractBase& base = derived;
    harness::CoutCapture out;
    base.showDefinition();
    base.showCharacteristics();
    EXPECT_TRUE(harness::sameText(out.text(),
                                  "Definition: An Abstract class provides a common interface.\n"
                                  "1. Contains at least one pure virtual function.\n"
                                  "2. Cannot be instantiated.\n"
                                  "3. Acts as a blueprint for derived classes.\n"));
    // Each number is the length of the text written by that flush: 59 for the first line, then 59
    // + 48 = 107, 134 and 178.
    EXPECT_EQ(out.flushes(), (std::vector<std::size_t>{59, 107, 134, 178}));
}

}  // namespace
