// age_gate: one number read, four verdicts.
//
// The tests form an if / else-if chain, and the first one that holds wins: that is why
// "100 or more" must come before "18 or more". Notice that text typed instead of a number
// leaves age at 0, and a number too large for an int leaves it at the largest int.
//
// Try: ./run --try age_gate lists changes to make, and what each does.
// Make: ./run --make age_gate sets a task of your own, and checks it.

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
