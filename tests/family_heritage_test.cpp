// The classes of family_heritage, checked directly.
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "console.h"
#include "text.h"

// The rename makes the program's main an ordinary function, so that its classes can be used here
// without a second entry point.
#define main family_heritage_main
#include "hierarchies/family_heritage.cpp"
#undef main

namespace {

TEST(FamilyHeritage, MtotoDescendsFromBabaAndBabu) {
    static_assert(std::is_base_of_v<Babu, Baba>);
    static_assert(std::is_base_of_v<Baba, Mtoto>);
    static_assert(std::is_base_of_v<Babu, Mtoto>);
    static_assert(!std::is_polymorphic_v<Mtoto>);
}

TEST(FamilyHeritage, ShowsNameAndLandInTheDefaultFormat) {
    harness::CoutCapture out;
    Mtoto().onyeshaUrithi();
    EXPECT_TRUE(harness::sameText(
        out.text(), "Jina la Ukoo: Zorimba\nMali niliyorithi: Hekari 2 za kiwanja.\n"));
    // The first line is 22 characters with its line end and the second 39, so the flushes stand at
    // 22 and 22 + 39 = 61.
    EXPECT_EQ(out.flushes(), (std::vector<std::size_t>{22, 61}));
}

}  // namespace
