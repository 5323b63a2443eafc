// number_order's task print-function, with arrays the sample does not show: one number, a value
// repeated, negative numbers, fewer numbers than the array holds, and none at all; then arrays
// drawn at random.
#include <string>
#include <type_traits>
#include <utility>

#include "driver.h"

namespace lessons_check {

// Whether printNumbers can be called with `Items` and an int count, and what it returns: found
// out without an error where it cannot, so that the static_asserts below can say so. (The call
// depends on Items, so a copy without any printNumbers is no error here either, only a false.)
// Any parameters that take such a call will do: a std::size_t count, one more with a default.
template <typename Items, typename = void>
struct Print {
    static constexpr bool callable = false;
    using Result = void;
};
template <typename Items>
struct Print<Items,
             std::void_t<decltype(printNumbers(std::declval<Items>(), std::declval<int>()))>> {
    static constexpr bool callable = true;
    using Result = decltype(printNumbers(std::declval<Items>(), std::declval<int>()));
};

static_assert(Print<const int*>::callable || !Print<int*>::callable,
              "the task asks for void printNumbers(const int* items, int itemCount), a pointer to "
              "const int: yours takes a pointer to int, so it cannot be handed numbers that are "
              "const, as the check's are");
static_assert(Print<const int*>::callable,
              "the task asks for void printNumbers(const int* items, int itemCount): your copy "
              "has no printNumbers that takes a pointer to const int and an int count");
static_assert(!Print<const int*>::callable || std::is_void<Print<const int*>::Result>::value,
              "the task asks for a printNumbers that returns nothing (void): yours returns a "
              "value");

// The drivers hand printNumbers its count as an int, as the words do, which a count of another
// lawful type, std::size_t, takes too: Clang's -Wconversion warns of that, the copy's choice.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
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
    {"drawn-arrays",
     [] {  // arrays drawn at random, each a list (driver.h's listed)
         while (more()) {
             std::string drawn[64];  // the table draws 43 at the most
             int count = 0;
             const std::size_t size = listed(drawn, 64, count);
             // Handed over in a block of just their number, so that a read past them is one
             // past its end, which AddressSanitizer stops.
             int* numbers = new int[size];
             for (std::size_t i = 0; i < size; ++i) {
                 numbers[i] = std::stoi(drawn[i]);
             }
             printNumbers(numbers, count);
             delete[] numbers;
         }
     }},
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
