// price_total's task average, with prices the sample does not show: an average that is not a
// whole number, one price, and no prices at all, each written in the stream's default format.
#include <type_traits>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_convertible<decltype(&getAverage), double (*)(double*, int)>::value,
              "the task asks for double getAverage(double* items, int itemCount): a pointer to "
              "double and an int count, as getTotal takes, returning a double");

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
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
