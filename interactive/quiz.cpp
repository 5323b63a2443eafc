// quiz: four multiple-choice questions, one answer letter each, and a score.
//
// The questions, a 4-by-4 table of options and the answer key are plain data in main, walked
// with two nested loops. Notice how `std::cin >> guess` reads one character: it skips blanks
// and line ends and leaves the rest of the line for the next read, so typing "cbab" at the first
// question answers all four.
//
// Try: ./run --try quiz lists changes to make, and what each does.
// Make: ./run --make quiz sets a task of your own, and checks it.

#include <array>
#include <cctype>
#include <cstddef>
#include <iostream>
#include <string>

int main() {
    const std::array<std::string, 4> questions = {
        "1. What year was c++ created: ",
        "2.Who is invested c++?: ",
        "3.What is the predecessor of c++?: ",
        "4.Is the Earth flat?: ",
    };
    const std::array<std::array<std::string, 4>, 4> options = {{
        {"A. 1969", "B.1975", "C.1985", "D.1989"},
        {"A.Piet Klimmert", "B.Eskil Marrowby", "C.Owen Tallisker", "D.Dirk Vollenhaus"},
        {"A.c", "B.c+", "C--", "D.B++"},
        {"A.yes", "B.no", "C.sometimes", "D.What's Earth?"},
    }};
    const std::array<char, 4> answerKey = {'C', 'B', 'A', 'B'};
    const int questionCount = static_cast<int>(questions.size());
    int correctGuesses = 0;

    for (std::size_t i = 0; i < questions.size(); ++i) {
        std::cout << "***********************\n";
        std::cout << questions[i] << '\n';
        std::cout << "***********************\n";
        for (const std::string& option : options[i]) {
            std::cout << option << '\n';
        }

        // Reading also flushes std::cout first (std::cin is tied to it): the question is on the
        // screen before the program waits.
        char guess = '\0';
        const bool answered = static_cast<bool>(std::cin >> guess);
        // std::toupper wants the byte as an unsigned char. Whether a plain char is signed is up
        // to each compiler and platform; where it is, a byte above 0x7F (part of a UTF-8
        // letter, say) is negative, and giving toupper a negative value other than EOF is
        // undefined behaviour.
        guess = static_cast<char>(std::toupper(static_cast<unsigned char>(guess)));

        // When input has ended, there is no answer to mark right.
        if (answered && guess == answerKey[i]) {
            std::cout << "correct!\n";
            ++correctGuesses;
        } else {
            std::cout << "wrong!\n";
            std::cout << "Answer: " << answerKey[i] << '\n';
        }
    }

    std::cout << "********************\n";
    std::cout << "       RESULT      \n";
    std::cout << "********************\n";
    std::cout << "Correct Guesses: " << correctGuesses << '\n';
    std::cout << "# of Questuions: " << questionCount << '\n';
    const double score =
        static_cast<double>(correctGuesses) / static_cast<double>(questionCount) * 100.0;
    std::cout << "score: " << score << "%";
    return 0;
}
