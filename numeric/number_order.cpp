// number_order: sorting an array in place through a pointer and a count.
//
// sort receives only the address of the first element and how many there are: a pointer
// carries no length, so the count must come along, and sort can only trust it (try
// count-eleven). C++20's std::span carries the pointer and the count together, as one argument.
// Notice that it is a bubble sort: every pass walks the whole range and swaps each pair of
// neighbours that is out of order. It swaps only when the first is greater, never when the two
// are equal, so equal values keep their order (with plain ints, nobody can tell).
//
// Try: ./run --try number_order lists changes to make, and what each does.
// Make: ./run --make number_order sets a task of your own, and checks it.

#include <array>
#include <iostream>
#include <utility>

void sort(int* items, int itemCount) {
    for (int pass = 0; pass < itemCount - 1; ++pass) {
        for (int j = 0; j < itemCount - 1; ++j) {
            if (items[j] > items[j + 1]) {
                std::swap(items[j], items[j + 1]);
            }
        }
    }
}

int main() {
    constexpr int numberCount = 10;
    std::array<int, numberCount> numbers = {10, 1, 3, 7, 8, 9, 2, 4, 11, 12};
    sort(numbers.data(), numberCount);
    for (const int number : numbers) {
        std::cout << number << " ";
    }
    return 0;
}
