// price_total's task average, with prices the sample does not show: an average that is not a
// whole number, one price, and no prices at all, each written in the stream's default format;
// then lists of prices drawn at random.
#include <string>
#include <type_traits>
#include <utility>

#include "driver.h"

namespace lessons_check {

// Whether getAverage can be called with `Items` and an int count, and what it returns: found out
// without an error where it cannot, so that the static_asserts below can say so. (The call
// depends on Items, so a copy without any getAverage is no error here either, only a false.)
// Any parameters that take such a call will do: const double* items, an unsigned count, one
// more with a default.
template <typename Items, typename = void>
struct Average {
    static constexpr bool callable = false;
    using Result = void;
};
template <typename Items>
struct Average<Items,
               std::void_t<decltype(getAverage(std::declval<Items>(), std::declval<int>()))>> {
    static constexpr bool callable = true;
    using Result = decltype(getAverage(std::declval<Items>(), std::declval<int>()));
};

static_assert(Average<double*>::callable || !Average<double>::callable,
              "the task asks for double getAverage(double* items, int itemCount), which is handed "
              "the prices themselves: yours takes a number, the total say, where the check hands "
              "it a pointer to the first price");
static_assert(Average<double*>::callable,
              "the task asks for double getAverage(double* items, int itemCount): your copy has "
              "no getAverage that takes a pointer to double and an int count");
static_assert(!Average<double*>::callable || std::is_same<Average<double*>::Result, double>::value,
              "the task asks for a getAverage that returns a double: yours returns another type");

// The drivers hand getAverage its count as an int, as the words do, which a count of another
// lawful type, std::size_t, takes too: Clang's -Wconversion warns of that, the copy's choice.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
const Driver drivers[] = {
    {"other-prices",
     [] {
         double prices[] = {10.5, 20.25, 30.0};
         std::cout << getAverage(prices, 3) << '\n';
         double halves[] = {1.0, 2.0};  // 1.5, not the 1 of int division
         std::cout << getAverage(halves, 2) << '\n';
     }},
    {"one-price",
     [] {
         double prices[] = {19.99};
         std::cout << getAverage(prices, 1) << '\n';
     }},
    {"no-prices",
     [] {  // 0, whether the pointer is null or points at prices not counted
         double prices[] = {49.99};
         std::cout << getAverage(nullptr, 0) << '\n';
         std::cout << getAverage(prices, 0) << '\n';
     }},
    {"drawn-prices",
     [] {  // lists of prices drawn at random, each a list (driver.h's listed)
         while (more()) {
             std::string drawn[64];  // the table draws 43 at the most
             int count = 0;
             const std::size_t size = listed(drawn, 64, count);
             // Handed over in a block of just their number, so that a read past them is one
             // past its end, which AddressSanitizer stops.
             double* prices = new double[size];
             for (std::size_t i = 0; i < size; ++i) {
                 prices[i] = std::stod(drawn[i]);
             }
             const double average = getAverage(prices, count);
             delete[] prices;
             // The average as it is, from a sum in long double. Prices added in any order, in
             // doubles, come within a few of a double's last bits of it, and then this one is
             // written, to 15 digits, whatever the order; a float's, or one rounded to cents, is
             // far from it, and that one is written with all its 17 digits, which no average
             // written to 15 can be mistaken for.
             long double exact = 0;
             for (int i = 0; i < count; ++i) {
                 exact += std::stod(drawn[i]);  // as drawn, whatever the copy did to its own
             }
             if (count > 0) {
                 exact /= count;
             }
             const long double gap = average < exact ? exact - average : average - exact;
             if (gap <= 1e-12L * exact) {
                 std::cout.precision(15);
                 std::cout << static_cast<double>(exact) << '\n';
             } else {
                 std::cout.precision(17);
                 std::cout << std::showpoint << average << std::noshowpoint << '\n';
             }
             std::cout.precision(6);
         }
     }},
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
