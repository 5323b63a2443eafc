// getTotal of price_total, called directly, and how its result is written.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define main price_total_main
#include "numeric/price_total.cpp"
#undef main

namespace {

TEST(PriceTotal, GetTotalAddsTheFirstCountItems) {
    std::vector<double> prices = {49.99, 15.86, 75.0, 9.99};
    EXPECT_EQ(getTotal(prices.data(), 0), 0.0);
    EXPECT_EQ(getTotal(prices.data(), -1), 0.0);
    EXPECT_EQ(getTotal(prices.data(), 3), 49.99 + 15.86 + 75.0);
    EXPECT_EQ(getTotal(prices.data(), 4), 49.99 + 15.86 + 75.0 + 9.99);
}

// The default format: six significant digits at most, no trailing zeros or point.
TEST(PriceTotal, TotalsAreWrittenInTheDefaultFormat) {
    for (const auto& [items, written] : std::vector<std::pair<std::vector<double>, std::string>>{
             {{}, "Tsh0"}, {{75.0}, "Tsh75"}, {{100.0, 23.4567}, "Tsh123.457"}}) {
        std::vector<double> prices = items;
        std::ostringstream out;
        out << "Tsh" << getTotal(prices.data(), static_cast<int>(prices.size()));
        EXPECT_EQ(out.str(), written);
    }
}

}  // namespace
