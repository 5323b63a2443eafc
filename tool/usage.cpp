/*
 * Builds the words that ./run says about its own use: the help text, the answers to a misplaced
 * option or to something extra after --help, and the name of the end-of-input keys. Each function
 * hands its text back to its caller. They share no state, so they can be called in any order.
 */
#include "usage.h"

#include "say.h"

namespace lessons {

// The view looks into a string literal, which lives as long as the program, so a caller may keep
// it without a copy.
std::string_view usage() {
    // A raw string: line ends and indentation come out just as typed here. The text starts right
    // after the parenthesis, so that no blank line comes first.
    return R"(Usage:
  ./run                          lists the programs
  ./run NAME [ARGS...]           builds the program NAME where needed, then runs it
  ./run --full NAME [ARGS...]    the same, with the compiler's messages as it wrote them (else
                                 a repeated one is shown once, and a long list of candidates
                                 cut short; --try and --make take --full too)
  ./run --try                    lists the programs that have experiments
  ./run --try NAME               lists the experiments with the program NAME
  ./run --try NAME ID [ARGS...]  makes that experiment in a copy of the program, then runs it
  ./run --try NAME ID --full ... the same, with the sanitizers' whole report (for an
                                 experiment with undefined behaviour)
  ./run --make                   lists a task of your own for each program, and how far you are
  ./run --make NAME              lists the tasks with the program NAME, in words
  ./run --make NAME ID           the first time, makes your copy, mine/NAME-ID.cpp, with the
                                 task at its top; then checks it (0 when it passes, else 1)
      --watch                    checks it again each time you save it (Enter: now; q: stop)
      --full                     shows the whole of a failed session, expected and written
      --hint                     shows one more hint each time
      --solution                 shows our solution, as the lines it changes in the copy
                                 that --make first gave you (--yes to skip the question,
                                 where it is asked)
      --reset                    starts the copy again; yours is kept beside it (--yes, too)
      --seed N                   checks it on the data drawn at random from seed N, as a
                                 failed check names it (else each check draws new data)
  ./run --test [OPTIONS...]      builds the tests where needed, then runs them; ctest gets the
                                 OPTIONS (--rerun-failed --output-on-failure, say)
  ./run --help                   shows this text

NAME may also be the program's file, as in interactive/quiz.cpp; a NAME or an ID may differ in
case, or in - for _. The program gets your standard input and any ARGS. The compiler's messages
and ./run's own go to standard error. --try never changes your source files; --make writes only
in mine/.
)";
}

std::string noSuchOption(const std::string& option) {
    // Only an exact match counts: --hint is told where it goes, while --hints falls through to the
    // general answer below. An option left out of this list gets that answer too.
    for (const char* ofTask : {"--watch", "--hint", "--solution", "--reset", "--yes"}) {
        if (option == ofTask) {
            // For --hint this gives "--hint goes after a task: ./run --make NAME ID --hint (./run
            // --make lists the tasks)".
            std::string words = option;
            words.append(" goes after a task: ./run --make NAME ID ")
                .append(option)
                .append(" (./run --make lists the tasks)");
            return said(words);
        }
    }
    return said("no option '" + option + "'; ./run --help tells how to use ./run");
}

std::string helpTakesNothing(const std::string& help, const std::string& extra) {
    return help + " takes nothing after it, not '" + extra + "'; ./run --help tells all";
}

// Chosen when the program is compiled, not when it runs. A Windows console hands over input a line
// at a time, hence the Enter there.
std::string_view endOfInputKeys() {
#ifdef _WIN32
    return "Ctrl-Z and then Enter";
#else
    return "Ctrl-D";
#endif
}

}  // namespace lessons
