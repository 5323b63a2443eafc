// Person of person_card, called directly.
#include <gtest/gtest.h>

#define main person_card_main
#include "records/person_card.cpp"
#undef main

namespace {

TEST(PersonCard, TheConstructorTakesTheFirstNameFirst) {
    EXPECT_EQ(Person("Ada", "Byron").getFullName(), "Ada Byron");
    // Two empty names still leave the blank that joins them, so the result is not empty.
    EXPECT_EQ(Person("", "").getFullName(), " ");
}

}  // namespace
