// ./run's own words, folded at 100 columns between words.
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
        // 7 columns of prefix, then 93 of words fill a line exactly; one more word folds, and
        // the line it begins has no prefix of its own.
        {std::string(93, 'w'), "./run: " + std::string(93, 'w') + "\n"},
        {std::string(93, 'w') + " x", "./run: " + std::string(93, 'w') + "\nx\n"},
        // A word longer than a line is never cut: it stands on a line of its own.
        {"see " + path + " now", "./run: see\n" + path + "\nnow\n"},
        // A line that fits is left as it is; one that is folded has one blank between words.
        {"  blanks   run   together  ", "./run:   blanks   run   together  \n"},
        {std::string(50, 'w') + "    " + std::string(50, 'w'),
         "./run: " + std::string(50, 'w') + "\n" + std::string(50, 'w') + "\n"},
        // A character is a column, however many bytes it takes: 7 + 1 + 88 + 1 + 3 columns fit.
        {"\u201c" + std::string(88, 'w') + "\u201d ab",
         "./run: \u201c" + std::string(88, 'w') + "\u201d ab\n"},
        {"\u201c" + std::string(88, 'w') + "\u201d abc",
         "./run: \u201c" + std::string(88, 'w') + "\u201d\nabc\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::said(one.words), one.said);
    }
}

TEST(ToolSay, FoldsAtTheLastRunOfBlanksThatFits) {
    struct Case {
        std::string text;
        std::string folded;  // within 10 columns
    };
    const std::vector<Case> cases = {
        {"short\n", "short\n"},
        {"one two three four\n", "one two\nthree four\n"},
        {"abcdefghijklmn\n", "abcdefghijklmn\n"},  // a word wider than the line: whole
        {"abcdefghi jklmnopqrstu v\n", "abcdefghi\njklmnopqrstu\nv\n"},
        {"abcdefghij  x\n", "abcdefghij\nx\n"},  // the run of blanks at the break goes
        {"  indented line that folds\n", "  indented\nline that\nfolds\n"},
        {"abcdefghij   \n", "abcdefghij\n"},
        {"one  two\tthree four\n", "one\ntwo\tthree\nfour\n"},  // a tab is no break
        {"no line end at all", "no line\nend at all\n"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::folded(one.text, 10), one.folded) << one.text;
    }
}

TEST(ToolSay, FoldsEachLineOfATextByItself) {
    const std::string long_(60, 'l');
    EXPECT_EQ(lessons::folded("one\n\n" + long_ + " " + long_ + "\nlast"),
              "one\n\n" + long_ + "\n" + long_ + "\nlast\n");
    EXPECT_EQ(lessons::folded(""), "");
}

}  // namespace
