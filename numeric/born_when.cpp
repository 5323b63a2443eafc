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
// Try (./run --try born_when ID makes the change in a copy and runs it):
//   no-end-check: delete the test of std::cin.eof(). With no input at all it writes a birth
//     year of 2025: years keeps its starting value 0.
//   int-years: work the difference out in int, and type -99999999999. The read stores the lowest
//     int, and 2025 minus that is too large for an int: a signed overflow, which is undefined
//     behaviour. The program may well print some year; UndefinedBehaviorSanitizer stops it.
//
// Make (./run --make born_when ID makes it in a copy of your own, then checks it):
//   current-year: ask for the current year too, and count from it instead of from 2025: after
//     the years, write "Enter the current year" on a line, read it into an int (that starts at
//     0, as years does), and write the current year minus the years, exact for any two ints. If
//     input ends before the current year, end there, as it does before the years. Text typed
//     instead of a number counts as 0, and after it the stream reads nothing more:
//       Enter Your Year
//       > 25
//       Enter the current year
//       > 2026
//       Your bithYear is :2001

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
