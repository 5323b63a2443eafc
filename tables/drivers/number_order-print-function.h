// number_order's task print-function, with arrays the sample does not show: one number, a value
// repeated, negative numbers, fewer numbers than the array holds, and none at all.
#include <type_traits>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_convertible<decltype(&printNumbers), void (*)(const int*, int)>::value,
              "the task asks for void printNumbers(const int* items, int itemCount): a pointer "
              "to const int and an int count, returning nothing");

const Driver drivers[] = {
    {"one-number",
     [] {
         const int numbers[] = {42};
         printNumbers(numbers, 1);
     }},
    {"a-value-repeated",
     [] {
         const int numbers[] = {5, 5, 5, 7, 5};
         printNumbers(numbers, 5);
     }},
    {"negative-numbers",
     [] {
         const int numbers[] = {-3, 0, -12, 8};
         printNumbers(numbers, 4);
     }},
    {"the-count-given",
     [] {  // the count, not the array's length, says how many
         const int numbers[] = {7, 8, 9, 10};
         printNumbers(numbers, 2);
         printNumbers(numbers + 1, 3);
     }},
    {"no-numbers",
     [] {
         const int numbers[] = {1};
         printNumbers(numbers, 0);
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
