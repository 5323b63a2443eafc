// age_gate: one number read, four verdicts.
//
// The tests form an if / else-if chain, and the first one that holds wins: that is why
// "100 or more" must come before "18 or more". Notice that text typed instead of a number
// leaves age at 0, and a number too large for an int leaves it at the largest int.
//
// Try (./run --try age_gate ID makes the change in a copy and runs it):
//   eighteen-first: test "18 or more" before "100 or more". An age of 150 is now let in: the
//     first test that holds wins.
//
// Make (./run --make age_gate ID makes it in a copy of your own, then checks it):
//   senior: add a verdict for 65 to 99, "Welcome, senior guest". 100 and more is still too
//     long, 18 to 64 still allowed, and all else as it is now: under 18, below 0, text instead of
//     a number (which counts as 0), a number beyond an int, and the end of input:
//       Enter your age
//       > 70
//       Welcome, senior guest

#include <iostream>

int main() {
    std::cout << "Enter your age\n";

    // std::ws skips blanks and line ends; if input ends there, no age was typed at all.
    std::cin >> std::ws;
    if (std::cin.eof()) {
        return 0;
    }
    int age = 0;
    std::cin >> age;

    if (age >= 100) {
        std::cout << "Your age is too long";
    } else if (age >= 18) {
        std::cout << "Your allowed to enter";
    } else if (age < 0) {
        std::cout << "Your not born yet";
    } else {
        std::cout << " your not enough to enter in this site";
    }
    return 0;
}
