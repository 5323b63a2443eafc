// The classes of skills_card, checked directly.
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "console.h"
#include "text.h"

#define main skills_card_main
#include "hierarchies/skills_card.cpp"
#undef main

namespace {

TEST(SkillsCard, ZorimbaTechHasTwoBasesCodingFirst) {
    static_assert(std::is_base_of_v<Coding, ZorimbaTech>);
    static_assert(std::is_base_of_v<Graphics, ZorimbaTech>);
    static_assert(!std::is_polymorphic_v<ZorimbaTech>);
    // The bases are laid out in the order they are listed (as every mainstream ABI does).
    ZorimbaTech zorimba;
    EXPECT_LT(static_cast<const void*>(static_cast<Coding*>(&zorimba)),
              static_cast<const void*>(static_cast<Graphics*>(&zorimba)));
}

TEST(SkillsCard, EachLineNamesTheToolOfOneBaseAndIsFlushed) {
    harness::CoutCapture out;
    ZorimbaTech().onyeshaKazi();
    EXPECT_TRUE(harness::sameText(out.text(),
                                  "Mimi huku natumia: C++ kuandika mifumo.\n"
                                  "Na huku natumia: Adobe Photoshop kutengeneza Logo.\n"));
    EXPECT_EQ(out.flushes(), (std::vector<std::size_t>{40, 91}));
}

}  // namespace
