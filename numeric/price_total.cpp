// price_total: adding up an array of prices through a pointer and a count.
//
// getTotal receives the address of the first price and how many prices there are, and adds
// them in order. Notice how the total is written: the stream's default floating-point format
// shows at most six significant digits and drops trailing zeros, so 150.84 needs no rounding
// code of ours.
//
// Try (./run --try price_total ID makes the change in a copy and runs it):
//   int-total: keep the running total in an int. It prints Tsh148: each sum is truncated toward
//     zero to fit the int (49, 64, 139, 148). GCC and Clang warn (-Wfloat-conversion) only
//     because this build adds -Wconversion, which includes it; -Wall -Wextra -Wpedantic alone
//     say nothing. (MSVC warns at /W4 anyway: C4244.)
//   six-digits: make the third price 75.0004. It still prints Tsh150.84: the default format
//     shows six significant digits.
//   const-items: take the prices as a const double*. It compiles and prints the same: getTotal
//     only reads the prices, so the promise holds.
//
// Make (./run --make price_total ID makes it in a copy of your own, then checks it):
//   average: add double getAverage(double* items, int itemCount), which returns the average of
//     the first itemCount prices (getTotal can do half the work), or 0 for no prices at all.
//     Then let main write the average on a second line, after "Average: Tsh", with no line end
//     after it (getAverage gives it):
//       Tsh150.84
//       Average: Tsh37.71

#include <array>
#include <iostream>

// A plain double* and a count: a pointer carries no length, so the count must come along.
// (A built-in array passed to a function turns into such a pointer; the std::array in main
// knows its size, but .data() hands over only the pointer.) getTotal only reads through the
// pointer, so a const double* would do as well (try const-items).
double getTotal(double* items, int itemCount) {
    double total = 0.0;
    for (int i = 0; i < itemCount; ++i) {
        total += items[i];
    }
    return total;
}

int main() {
    constexpr int priceCount = 4;
    std::array<double, priceCount> prices = {49.99, 15.86, 75.0, 9.99};
    const double total = getTotal(prices.data(), priceCount);
    std::cout << "Tsh" << total;
    return 0;
}
