// number_order: sorting an array in place through a pointer and a count.
//
// sort receives only the address of the first element and how many there are: a pointer
// carries no length, so the count must come along, and sort can only trust it (try
// count-eleven). C++20's std::span carries the pointer and the count together, as one argument.
// Notice that it is a bubble sort: every pass walks the whole range and swaps each pair of
// neighbours that is out of order. It swaps only when the first is greater, never when the two
// are equal, so equal values keep their order (with plain ints, nobody can tell).
//
// Try (./run --try number_order ID makes the change in a copy and runs it):
//   count-five: pass 5 as the count. Only the first five numbers are sorted: sort knows no
//     more of the array than the count it is given.
//   descending: swap neighbours when the first is smaller. The numbers come out from largest to
//     smallest.
//   count-eleven: pass 11 as the count. sort reads one int past the end of the array, and may
//     swap the 12 out there: undefined behaviour. Built without the sanitizers, the program may
//     seem to work, or lose the 12 and print a number that was never in the array, or print
//     nothing at all: the optimiser may assume that undefined behaviour never happens, so a
//     main that always has it may be compiled to nothing. AddressSanitizer stops it at the first
//     read past the end.
//
// Make (./run --make number_order ID makes it in a copy of your own, then checks it):
//   print-function: move the printing into a function, void printNumbers(const int* items,
//     int itemCount), that writes the first itemCount numbers separated by ", " and ends the
//     line (with no numbers, it writes the line end alone). Then let main print the numbers
//     before and after sorting, a line each (printNumbers does it):
//       10, 1, 3, 7, 8, 9, 2, 4, 11, 12
//       1, 2, 3, 4, 7, 8, 9, 10, 11, 12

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
