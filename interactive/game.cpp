// game: one round of rock-paper-scissors against the computer.
//
// The program is four small free functions and a main that calls them in order: read the
// user's move, show it, draw the computer's move, show it, name the winner. A move is one
// character: 'r', 'p' or 's'. Notice that getUserChoice keeps asking until it reads one of
// those three, and that the computer draws its move only after the user's move is shown.
//
// Try: ./run --try game lists changes to make, and what each does.
// Make: ./run --make game sets a task of your own, and checks it.

#include <cstdint>
#include <ctime>
#include <iostream>
#include <random>

// What getUserChoice returns when input ends before a move has been typed.
constexpr char noMove = '\0';

char getUserChoice() {
    std::cout << "Rock-paper-scissors Game!\n";
    char choice = noMove;
    do {
        std::cout << "Choose one of the following\n";
        std::cout << "************************\n";
        std::cout << "'r' for rock\n";
        std::cout << "'p' for paper\n";
        std::cout << "'s' for scissors\n";
        if (!(std::cin >> choice)) {
            return noMove;  // input has ended: asking again would print the menu forever
        }
    } while (choice != 'r' && choice != 'p' && choice != 's');
    return choice;
}

char getComputerChoice() {
    // Seeded with the time, which POSIX and Windows count in whole seconds (C++ leaves the unit
    // open): two runs in the same second draw the same move.
    // `% 3` rather than std::uniform_int_distribution: the standard fixes every number mt19937
    // gives, but not how a distribution turns them into 1 to 3, so `% 3` draws the same move
    // from the same seed with every standard library, where a distribution may not (try
    // fixed-seed).
    std::mt19937 generator(static_cast<std::uint32_t>(std::time(nullptr)));
    switch (generator() % 3 + 1) {
    case 1: return 'r';
    case 2: return 'p';
    default: return 's';
    }
}

void showChoice(char choice) {
    switch (choice) {
    case 'r': std::cout << "Rock\n"; break;
    case 'p': std::cout << "Paper\n"; break;
    case 's': std::cout << "Scissors\n"; break;
    default: break;  // not a move: nothing to show
    }
}

// The outcome from the user's side. The user's move picks the row; within the row the
// computer's move is compared with 'r', then 'p', and anything else counts as 's'.
void chooseWinner(char userChoice, char computerChoice) {
    switch (userChoice) {
    case 'r':
        if (computerChoice == 'r') {
            std::cout << "it's a tie!\n";
        } else if (computerChoice == 'p') {
            std::cout << "You loose!\n";
        } else {
            std::cout << "You win!\n";
        }
        break;
    case 'p':
        if (computerChoice == 'r') {
            std::cout << "You win!\n";
        } else if (computerChoice == 'p') {
            std::cout << "its tie!\n";
        } else {
            std::cout << "You  loose!\n";
        }
        break;
    case 's':
        if (computerChoice == 'r') {
            std::cout << "You loose!\n";
        } else if (computerChoice == 'p') {
            std::cout << "You win!\n";
        } else {
            std::cout << "it's tie!\n";
        }
        break;
    default: break;  // not a move: no outcome
    }
}

int main() {
    const char userChoice = getUserChoice();
    if (userChoice == noMove) {
        return 0;
    }
    std::cout << "Your choice is : ";
    showChoice(userChoice);

    const char computerChoice = getComputerChoice();
    std::cout << "Computer choice is : ";
    showChoice(computerChoice);

    chooseWinner(userChoice, computerChoice);
    return 0;
}
