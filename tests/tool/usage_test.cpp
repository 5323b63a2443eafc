// ./run --help, and what ./run says of an option where it does not go, or of --help with more.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/usage.h"

namespace {

TEST(ToolUsage, SaysWhereAnOptionGoes) {
    struct Case {
        std::string option;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"--hint",
         "./run: --hint goes after a task: ./run --make NAME ID --hint (./run --make lists the "
         "tasks)\n"},
        {"--watch",
         "./run: --watch goes after a task: ./run --make NAME ID --watch (./run --make lists the "
         "tasks)\n"},
        {"--wacth", "./run: no option '--wacth'; ./run --help tells how to use ./run\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::noSuchOption(one.option), one.said);
    }
    EXPECT_EQ(lessons::helpTakesNothing("--help", "extra"),
              "--help takes nothing after it, not 'extra'; ./run --help tells all");
}

TEST(ToolUsage, TellsEveryOptionAndTheKeysForTheEndOfInput) {
    const std::string help(lessons::usage());
    for (const char* option : {"--full", "--try", "--make", "--watch", "--hint", "--solution",
                               "--reset", "--yes", "--test", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // What a learner presses where a program waits for input, on their own system.
#ifdef _WIN32
    EXPECT_EQ(lessons::endOfInputKeys(), "Ctrl-Z and then Enter");
#else
    EXPECT_EQ(lessons::endOfInputKeys(), "Ctrl-D");
#endif
}

}  // namespace
