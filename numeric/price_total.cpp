// price_total: adding up an array of prices through a pointer and a count.
//
// getTotal receives the address of the first price and how many prices there are, and adds
// them in order. Notice how the total is written: the stream's default floating-point format
// shows at most six significant digits and drops trailing zeros, so 150.84 needs no rounding
// code of ours.

#include <array>
#include <iostream>

// Kept as a plain double* and a count, the signature of the exercise, though nothing is changed.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic,readability-non-const-parameter)
double getTotal(double* items, int itemCount) {
    double total = 0.0;
    for (int i = 0; i < itemCount; ++i) {
        total += items[i];
    }
    return total;
}
// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic,readability-non-const-parameter)

int main() {
    constexpr int priceCount = 4;
    std::array<double, priceCount> prices = {49.99, 15.86, 75.0, 9.99};
    const double total = getTotal(prices.data(), priceCount);
    std::cout << "Tsh" << total;
    return 0;
}
