// teller_menu: a menu loop that keeps one account balance for the length of a run.
//
// main owns the balance; deposit and withdraw only read an amount, check it and return what
// may be applied, and main applies it (refusing a deposit that would make the balance too large
// for a double to hold). Notice what the loop does after every menu read: it
// clears the stream's error state and drops the rest of the typed line, so that a mistyped
// choice ("abc") costs one "Invalid choices" instead of confusing every later read. Notice too
// that the amount reads get neither: after an amount that is not a number the stream stays
// failed, so the next menu read stores nothing, choice keeps its 2 or 3, and the same
// operation runs again (try clear-amount). And a double holds most decimal amounts only nearly
// (0.1 is 0.1000000000000000055...), which is why real accounts count whole cents in integers.
//
// Try: ./run --try teller_menu lists changes to make, and what each does.
// Make: ./run --make teller_menu sets a task of your own, and checks it.

#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>

// What deposit says of an amount that is not money, and main of one that the balance cannot take.
constexpr const char* invalidDeposit = "That's was not a valid amount";

void showBalance(double balance) {
    // std::fixed and std::setprecision stay set on std::cout for the rest of the run.
    std::cout << "Your balance is : Tsh " << std::setprecision(2) << std::fixed << balance
              << std::endl;
}

double deposit() {
    double amount = 0.0;
    std::cout << "Enter amount to be deposited: " << std::endl;
    // A read that failed is never money, not even when it stored a number; nor is infinity.
    // Standard libraries differ on odd numbers (1e999, inf, 0x10): CONTRIBUTING.md lists how.
    if (std::cin >> amount && std::isfinite(amount) && amount > 0) {
        return amount;
    }
    std::cout << invalidDeposit << std::endl;
    return 0.0;
}

double withdraw(double balance) {
    double amount = 0.0;
    std::cout << "Enter amount to be withdraw\n";
    std::cin >> amount;
    if (amount > balance) {
        std::cout << "insufficient balance\n";
        return 0.0;
    }
    // !(amount >= 0) also refuses NaN, which some standard libraries read from "nan".
    if (!(amount >= 0)) {
        std::cout << "That's was not valid  amount.\n";
        return 0.0;
    }
    return amount;
}

int main() {
    double balance = 0.0;
    int choice = 0;

    do {
        std::cout << "***************\n"
                  << "\n"
                  << "Enter your choice :\n"
                  << "***************\n"
                  << "\n"
                  << "1. show Balance\n"
                  << "2. Deposit Money\n"
                  << "3. withdraw Money\n"
                  << "4. Exit\n";

        // std::ws skips blanks and line ends; if input ends there, no choice is coming, and
        // repeating the last one forever would help nobody.
        std::cin >> std::ws;
        if (std::cin.eof()) {
            return 0;
        }
        std::cin >> choice;  // a failed read keeps `choice` as it was, or stores 0 or a limit
        std::cin.clear();
        // Drop the rest of the line without storing it, however long it is.
        std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');

        switch (choice) {
        case 1: showBalance(balance); break;
        case 2: {
            // deposit sees only the amount, so main, which sees the balance, checks the sum.
            const double amount = deposit();
            if (std::isfinite(balance + amount)) {
                balance += amount;
            } else {
                std::cout << invalidDeposit << std::endl;
            }
            showBalance(balance);
            break;
        }
        case 3:
            balance -= withdraw(balance);
            showBalance(balance);
            break;
        case 4: std::cout << "Thanks for visiting!\n"; break;
        default: std::cout << "Invalid choices \n"; break;
        }
    } while (choice != 4);

    return 0;
}
