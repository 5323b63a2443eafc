// The one wrapper of std::regex: each operation must do what the std::regex function it stands
// for does, since the tool's patterns were written for those functions.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tool/regex.h"

namespace {

using lessons::Groups;
using lessons::Regex;
using Grammar = lessons::Regex::Grammar;

TEST(ToolRegex, SearchesAndMatchesWithTheirGroups) {
    struct Case {
        std::string pattern;
        Grammar grammar;
        std::string text;
        bool found;
        Groups groups;  // of the search, each "" where it finds nothing
        bool whole;     // whether the whole text matches
    };
    const std::vector<Case> cases = {
        {"b", Grammar::ecmaScript, "abc", true, {"b"}, false},
        {"^b", Grammar::ecmaScript, "abc", false, {""}, false},
        {"^(Apple)?Clang$", Grammar::ecmaScript, "GNU", false, {"", ""}, false},
        {"^cmake version ([0-9]+)\\.([0-9]+)",
         Grammar::ecmaScript,
         "cmake version 3.25.1",
         true,
         {"cmake version 3.25", "3", "25"},
         false},
        // A group that takes no part is "", as an unmatched std::sub_match's str() is.
        {"^(Apple)?Clang$", Grammar::ecmaScript, "Clang", true, {"Clang", ""}, true},
        {"^(Apple)?Clang$", Grammar::ecmaScript, "AppleClang", true, {"AppleClang", "Apple"}, true},
        {"bytes (to the )?left of",
         Grammar::ecmaScript,
         "2 bytes left of",
         true,
         {"bytes left of", ""},
         false},
        // ECMAScript takes the first alternative that matches (a whole match tries the next),
        // POSIX (grep -E) the longest.
        {"a|ab", Grammar::ecmaScript, "ab", true, {"a"}, true},
        {"a|ab", Grammar::extended, "ab", true, {"ab"}, true},
        {"[0-9]", Grammar::extended, "line 12", true, {"1"}, false},
        {"", Grammar::ecmaScript, "", true, {""}, true},
    };
    for (const Case& one : cases) {
        const Regex regex(one.pattern, one.grammar);
        Groups groups = {"left from before"};
        EXPECT_EQ(regex.search(one.text), one.found) << one.pattern << " on " << one.text;
        EXPECT_EQ(regex.search(one.text, groups), one.found) << one.pattern << " on " << one.text;
        EXPECT_EQ(groups, one.groups) << one.pattern << " on " << one.text;
        EXPECT_EQ(regex.matches(one.text), one.whole) << one.pattern << " on " << one.text;
        EXPECT_EQ(regex.matches(one.text, groups), one.whole) << one.pattern << " on " << one.text;
    }
}

TEST(ToolRegex, ReadsAViewToItsEndAndNoFurther) {
    const std::string line = "==8905==ABORTING and more";
    const std::string_view cut = std::string_view(line).substr(0, 16);  // "==8905==ABORTING"
    EXPECT_TRUE(Regex("ABORTING$").search(cut));
    EXPECT_FALSE(Regex("more").search(cut));
    EXPECT_TRUE(Regex("^==[0-9]+==ABORTING").matches(cut));
}

TEST(ToolRegex, FindsEveryMatchAsTheIteratorDoes) {
    struct Case {
        std::string pattern;
        std::string text;
        std::vector<std::string> all;
    };
    const std::vector<Case> cases = {
        {"[^\n]*: warning: [^\n]*",
         "a: warning: x\nb: note: y\nc: warning: z\n",
         {"a: warning: x", "c: warning: z"}},
        {": note: +candidate",
         ": note:  candidate, : note: candidate",
         {": note:  candidate", ": note: candidate"}},
        {"^a", "aaa", {"a"}},         // ^ holds at the start of the text alone
        {"a*", "ab", {"a", "", ""}},  // an empty match before b and at the end
        {"x", "abc", {}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(Regex(one.pattern).all(one.text), one.all) << one.pattern << " on " << one.text;
    }
}

TEST(ToolRegex, ReplacesEveryMatchOrTheFirst) {
    using Replace = lessons::Regex::Replace;
    struct Case {
        std::string pattern;
        std::string text;
        std::string format;
        Replace which;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"([a-z])=([0-9]+)", "x=1, y=22", "$2:$1", Replace::all, "1:x, 22:y"},
        {"([a-z])=([0-9]+)", "x=1, y=22", "$2:$1", Replace::firstOnly, "1:x, y=22"},
        {"[0-9]+", "a1b22", "[$&] $$", Replace::all, "a[1] $b[22] $"},
        {"^==[0-9]+==", "==12==ERROR ==34==", "", Replace::firstOnly, "ERROR ==34=="},
        {"^(private|protected)[ \t]+", "protected  Parent {", "", Replace::firstOnly, "Parent {"},
        {R"([^ ]*CMakeFiles/[^ ]*\.o: )", "a/CMakeFiles/x.o: error: b/CMakeFiles/y.o: ", "",
         Replace::all, "error: "},
        {"z", "abc", "-", Replace::all, "abc"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(Regex(one.pattern).replace(one.text, one.format, one.which), one.result)
            << one.pattern << " on " << one.text;
    }
}

TEST(ToolRegex, RejectsWhatIsNoPatternInItsGrammar) {
    EXPECT_THROW(Regex("("), lessons::BadPattern);
    EXPECT_THROW(Regex("a{2"), lessons::BadPattern);
    // ECMAScript's non-capturing group and \d are no POSIX extended expressions.
    EXPECT_NO_THROW(Regex("(?:a)\\d"));
    EXPECT_THROW(Regex("(?:a)", Grammar::extended), lessons::BadPattern);
    EXPECT_THROW(Regex("\\d", Grammar::extended), lessons::BadPattern);
}

}  // namespace
