// born_when: one number read, one subtraction written.
//
// The birth year is 2025 minus the number of years typed. Notice the type of birthYear: an int
// minus an int whose result does not fit in an int is undefined behaviour (try int-years), so
// the difference is worked out in std::int64_t, which holds every result an int can lead to.
// Signed overflow is undefined even in C++20, which fixed how signed numbers are stored (two's
// complement); unsigned arithmetic, on the other hand, wraps round by definition. A number typed
// beyond the range of an int never reaches the subtraction as it is: the read stores the nearest
// int instead (and fails), so 99999999999 gives 2025 - 2147483647, which is -2147481622, exactly.
//
// Try: ./run --try born_when lists changes to make, and what each does.
// Make: ./run --make born_when sets a task of your own, and checks it.

#include <cstdint>
#include <iostream>

int main() {
    std::cout << "Enter Your Year\n";

    // std::ws skips blanks and line ends; if input ends there, no number was typed at all.
    std::cin >> std::ws;
    if (std::cin.eof()) {
        return 0;
    }
    int years = 0;
    std::cin >> years;

    const std::int64_t birthYear = std::int64_t{2025} - years;
    std::cout << "Your bithYear is :" << birthYear;
    return 0;
}
