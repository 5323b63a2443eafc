// ./run's own words, folded as tools/common.bash folds them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/say.h"

namespace {

TEST(ToolSay, FoldsBetweenWordsAtAHundredColumns) {
    const std::string path(120, 'p');
    struct Case {
        std::string words;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"a short line.", "./run: a short line.\n"},
        // 7 columns of prefix, then 93 of words fill a line exactly; one more word folds.
        {std::string(93, 'w'), "./run: " + std::string(93, 'w') + "\n"},
        {std::string(93, 'w') + " x", "./run: " + std::string(93, 'w') + "\n./run: x\n"},
        // A word longer than a line is never cut: it stands on a line of its own.
        {"see " + path + " now", "./run: see\n./run: " + path + "\n./run: now\n"},
        {"  blanks   run   together  ", "./run: blanks run together\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::said(one.words), one.said);
    }
}

}  // namespace
