// sort of number_order, called directly on a table of arrays.
#include <climits>
#include <vector>

#include <gtest/gtest.h>

// The program's source is compiled into this test so that its functions can be called directly;
// renaming its main keeps it from clashing with the test binary's own.
#define main number_order_main
#include "numeric/number_order.cpp"
#undef main

namespace {

TEST(NumberOrder, SortOrdersTheFirstCountElementsAscending) {
    struct Case {
        std::vector<int> items;
        int count;
        std::vector<int> sorted;
    };
    // Each case is taken by value because sort works in place and the list's elements are const.
    for (Case c : {
             Case{{5, 1}, 0, {5, 1}}, Case{{5, 1}, 1, {5, 1}}, Case{{5, 1}, 2, {1, 5}},
             Case{{3, 2, 1}, 3, {1, 2, 3}}, Case{{1, 2, 3}, 3, {1, 2, 3}},
             Case{{9, 1, 2, 3}, 4, {1, 2, 3, 9}}, Case{{3, -7, 0}, 3, {-7, 0, 3}},
             Case{{2, 1, 2, 1}, 4, {1, 1, 2, 2}},
             Case{{INT_MAX, 0, INT_MIN}, 3, {INT_MIN, 0, INT_MAX}},
             Case{{3, 2, 1, 0}, 3, {1, 2, 3, 0}},  // past the count nothing is touched
         }) {
        // Kept for the failure message, as the items are reordered by then.
        const std::vector<int> before = c.items;
        sort(c.items.data(), c.count);
        EXPECT_EQ(c.items, c.sorted)
            << "items " << ::testing::PrintToString(before) << ", count " << c.count;
    }
}

}  // namespace
