// price_total: adding up an array of prices through a pointer and a count.
//
// getTotal receives the address of the first price and how many prices there are, and adds
// them in order. Notice how the total is written: the stream's default floating-point format
// shows at most six significant digits and drops trailing zeros, so 150.84 needs no rounding
// code of ours.
//
// Try: ./run --try price_total lists changes to make, and what each does.
// Make: ./run --make price_total sets a task of your own, and checks it.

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
