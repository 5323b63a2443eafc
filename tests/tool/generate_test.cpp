// The data a check draws at random: the same from the same seed, every boundary in every check,
// values of each kind as a learner would type them, a failing sample made as small as it goes,
// and a grammar with a mistake told, not drawn from.
#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/generate.h"

namespace {

using lessons::Generated;
using lessons::Generator;
using lessons::Sample;

Generated entry(std::string input,
                std::vector<std::pair<std::string, std::vector<std::string>>> rules = {},
                int runs = 1) {
    Generated generated;
    generated.name = "drawn";
    generated.input = std::move(input);
    generated.rules = std::move(rules);
    generated.runs = runs;
    return generated;
}

std::vector<std::string> texts(const Generated& generated, std::uint32_t seed, int samples) {
    Generator generator(seed);
    std::vector<std::string> out;
    for (int i = 0; i < samples; ++i) {
        out.push_back(generator.draw(generated).text());
    }
    return out;
}

// A team of people, each a kind with names and numbers: what a driver of ours reads.
const Generated team = entry(
    "{person 0..30}",
    {{"person", {"P\n{name}\n{name}\n", "M\n{name}\n{name}\n{int: 4}\n", "T\n{double: 1000}\n"}}});

TEST(ToolGenerate, DrawsTheSameDataFromTheSameSeed) {
    EXPECT_EQ(texts(team, 7, 5), texts(team, 7, 5));
    EXPECT_NE(texts(team, 7, 5), texts(team, 8, 5));
}

TEST(ToolGenerate, DrawsEveryBoundaryBeforeAnyValueAtRandom) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        Generator generator(seed);
        // The first sample has the most people, and so every boundary of every value; the next
        // two, the fewest and one more.
        const std::string drawn = generator.draw(team).text();
        EXPECT_EQ(generator.undrawn(team),
                  std::vector<std::string>{"{person 0..30}: the fewest, one more or the most"})
            << "seed " << seed;
        EXPECT_EQ(generator.draw(team).text(), "") << "seed " << seed;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n') > 30, true);
        generator.draw(team);
        EXPECT_EQ(generator.undrawn(team), std::vector<std::string>{}) << "seed " << seed;
        // Boundaries of each kind, as a learner would type them.
        for (const char* value :
             {"\n-2147483648\n", "\n2147483647\n", "\n32768\n", "\n-32769\n", "\n3\n", "\n5\n",
              "\n999.99\n", "\n1000.01\n", "\n999.99999\n", "\n1000.00001\n", "\n16777217\n",
              "\nO'Brien\n", "\nAnna Maria\n", "\nMary-Jane\n", "\namani\n"}) {
            EXPECT_NE(drawn.find(value), std::string::npos) << "seed " << seed << ": " << value;
        }
    }
    // One value a session: a check with as many sessions as boundaries meets them all, and
    // each alternative of the rule.
    const Generated age =
        entry("{age}\n", {{"age", {"{int 0..200: 18}", "{beyond-int}", "{not-a-number}"}}}, 18);
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        Generator generator(seed);
        std::set<std::string> seen;
        for (int run = 0; run < age.runs; ++run) {
            seen.insert(generator.draw(age).text());
        }
        EXPECT_EQ(generator.undrawn(age), std::vector<std::string>{}) << "seed " << seed;
        for (const char* value : {"0\n", "1\n", "17\n", "18\n", "19\n", "199\n", "200\n",
                                  "2147483648\n", "-2147483649\n"}) {
            EXPECT_EQ(seen.count(value), 1U) << "seed " << seed << ": " << value;
        }
    }
}

// A task's entries are drawn from one generator, one after the other, as a check draws them. A
// rule's name, and a repetition as written, belong to their entry: the second entry meets all of
// its own, the most repetitions first, as if the first had not been drawn.
TEST(ToolGenerate, KeepsTheGrammarOfEachEntryApart) {
    Generated quit = entry("{try 0..9}q\n", {{"try", {"x "}}}, 3);
    quit.name = "then q";
    Generated end = entry("{try 0..9}", {{"try", {"y ", "{int 0..9: 7} "}}}, 3);
    end.name = "then the end of input";
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        Generator generator(seed);
        for (int run = 0; run < quit.runs; ++run) {
            generator.draw(quit);
        }
        EXPECT_EQ(generator.undrawn(quit), std::vector<std::string>{}) << "seed " << seed;
        const std::string most = generator.draw(end).text();
        EXPECT_EQ(std::count(most.begin(), most.end(), ' '), 9) << "seed " << seed << ": " << most;
        EXPECT_EQ(generator.undrawn(end),
                  std::vector<std::string>{"{try 0..9}: the fewest, one more or the most"})
            << "seed " << seed;
        EXPECT_EQ(generator.draw(end).text(), "") << "seed " << seed;
        generator.draw(end);
        EXPECT_EQ(generator.undrawn(end), std::vector<std::string>{}) << "seed " << seed;
        for (const char* value : {"0 ", "6 ", "7 ", "8 ", "9 ", "y "}) {
            EXPECT_NE(most.find(value), std::string::npos) << "seed " << seed << ": " << value;
        }
    }
}

TEST(ToolGenerate, DrawsValuesOfEachKindAsTheyAreTyped) {
    struct Case {
        const char* placeholder;
        std::function<bool(const std::string&)> holds;
        const char* what;
    };
    const auto number = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
    };
    const std::vector<Case> cases = {
        {"{int}",
         [&](const std::string& text) {
             return number(text) && std::stoll(text) >= INT_MIN && std::stoll(text) <= INT_MAX;
         },
         "an int"},
        {"{int -3..3}",
         [&](const std::string& text) {
             return number(text) && std::stoll(text) >= -3 && std::stoll(text) <= 3;
         },
         "within its range"},
        {"{beyond-int}",
         [&](const std::string& text) {
             return number(text) &&
                    (text.size() > 18 || std::stoll(text) > INT_MAX || std::stoll(text) < INT_MIN);
         },
         "beyond an int"},
        {"{double}",
         [](const std::string& text) {
             const std::size_t point = text.find('.');
             return text.find_first_not_of("-0123456789.") == std::string::npos &&
                    (point == std::string::npos ||
                     (text.size() - point - 1 <= 5 && text.back() != '0'));
         },
         "a decimal amount, five decimals at most, no trailing zero"},
        {"{not-a-number}",
         [](const std::string& text) {
             return !text.empty() &&
                    text.find_first_of("0123456789abcdefinpx.+-") == std::string::npos;
         },
         "letters that no library reads as a number"},
        {"{word}",
         [](const std::string& text) {
             return !text.empty() && text.find_first_of(" \t\n") == std::string::npos;
         },
         "a word, with no blank"},
        {"{name}",
         [](const std::string& text) {
             return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
                    text.find('\n') == std::string::npos;
         },
         "a name, starting with a letter, on one line"},
        {"{blank}",
         [](const std::string& text) {
             return !text.empty() && text.find_first_not_of(" \t\n") == std::string::npos;
         },
         "blanks, tabs and line ends"},
    };
    for (const Case& one : cases) {
        Generator generator(3);
        const Generated single = entry(one.placeholder);
        for (int i = 0; i < 300; ++i) {
            const std::string drawn = generator.draw(single).text();
            ASSERT_TRUE(one.holds(drawn))
                << one.placeholder << " drew \"" << drawn << "\", not " << one.what;
        }
    }
}

// The check's own loop, with a stand-in for a copy that fails on some data: the smallest sample
// that still fails, a step at a time.
std::string smallest(const Generated& generated, Sample sample,
                     const std::function<bool(const std::string&)>& fails) {
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (const Sample& candidate : lessons::shrinkings(sample, generated)) {
            if (fails(candidate.text())) {
                sample = candidate;
                smaller = true;
                break;
            }
        }
    }
    return sample.text();
}

TEST(ToolGenerate, MakesAFailingSampleAsSmallAsItGoes) {
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> fails;
        std::vector<std::string> smallest;  // any of these
    };
    const std::vector<Case> cases = {
        {"a team size kept in a short",
         [](const std::string& text) {
             for (std::size_t at = text.find("M\n"); at != std::string::npos;
                  at = text.find("M\n", at + 1)) {
                 const std::size_t number = text.find('\n', text.find('\n', at + 2) + 1) + 1;
                 const long long size = std::stoll(text.substr(number));
                 if (size > 32767 || size < -32768) {
                     return true;
                 }
             }
             return false;
         },
         {"M\nA\nA\n32768\n", "M\nA\nA\n-32769\n"}},
        {"a name cut at 64 letters",
         [](const std::string& text) {
             std::size_t longest = 0;
             for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
                  at = end + 1) {
                 longest = std::max(longest, end - at);
             }
             return longest > 64;
         },
         {}},  // a name of 65 to 75 letters, whatever its letters: told below
        {"a person of a kind left out",
         [](const std::string& text) { return text.find("T\n") != std::string::npos; },
         {"T\n0\n"}},
    };
    for (const Case& one : cases) {
        Generator generator(11);
        const Sample sample = generator.draw(team);
        ASSERT_TRUE(one.fails(sample.text())) << one.what << ": the first sample passes";
        const std::string found = smallest(team, sample, one.fails);
        if (one.smallest.empty()) {
            EXPECT_EQ(std::count(found.begin(), found.end(), '\n'),
                      found.rfind("M\n", 0) == 0 ? 4 : 3)
                << one.what << ": one person is enough:\n"
                << found;
        } else {
            EXPECT_NE(std::find(one.smallest.begin(), one.smallest.end(), found),
                      one.smallest.end())
                << one.what << ":\n"
                << found;
        }
    }
}

// A repetition keeps its fewest, but any of them: the one that fails, wherever it stood.
TEST(ToolGenerate, KeepsTheFailingOneOfARepetitionsFewest) {
    const Generated lines = entry("{line 1..20}", {{"line", {"{int}\n"}}});
    const auto fails = [](const std::string& text) {
        return ("\n" + text).find("\n2147483647\n") != std::string::npos;
    };
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Generator generator(seed);
        const Sample sample = generator.draw(lines);
        ASSERT_TRUE(fails(sample.text())) << "seed " << seed << ": the first sample passes";
        EXPECT_EQ(smallest(lines, sample, fails), "2147483647\n") << "seed " << seed;
    }
}

// A check tries a few hundred smaller samples at most, so only those are made: the first ones,
// in the same order. A sample of thousands of values has millions, each a whole copy of it.
TEST(ToolGenerate, MakesOnlyAsManySmallerSamplesAsAsked) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> rules = {
        {"array", {"{number 0..40}|\n{number 0..3}.\n"}}, {"number", {"{int}\n"}}};
    Generator generator(5);
    const Generated large = entry("{array 1..100}", rules);
    EXPECT_EQ(lessons::shrinkings(generator.draw(large), large, 300).size(), 300U);
    const Generated small = entry("{array 1..3}", rules);
    const Sample sample = generator.draw(small);
    const std::vector<Sample> all = lessons::shrinkings(sample, small);
    ASSERT_GT(all.size(), 20U);
    const std::vector<Sample> first = lessons::shrinkings(sample, small, 20);
    ASSERT_EQ(first.size(), 20U);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].text(), all[i].text()) << "the smaller sample " << i;
    }
    EXPECT_EQ(lessons::shrinkings(sample, small, 0).size(), 0U);
}

TEST(ToolGenerate, EndsTheInputBeforeEachReadInTurn) {
    Generated both = entry("{int}\n{int}\n");
    both.cut = true;
    both.runs = 6;
    Generator generator(5);
    std::set<std::size_t> lines;
    for (int run = 0; run < both.runs; ++run) {
        const Sample sample = generator.draw(both);
        const std::string text = sample.text();
        EXPECT_EQ(sample.cut.has_value(), run % 2 == 1) << "every other session ends early";
        EXPECT_EQ(text.empty() || text.back() == '\n', true) << "it ends before a read, not in one";
        if (sample.cut) {
            lines.insert(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        }
    }
    EXPECT_EQ(lines, (std::set<std::size_t>{0, 1})) << "before the first read and the second";
}

// A session that ends early never types what comes after its end: the session after it draws
// the same again, whole, so that the check still meets every boundary.
TEST(ToolGenerate, LosesNoBoundaryToTheEndOfInput) {
    Generated one = entry("{int}\n");
    one.cut = true;
    one.runs = 24;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Generator generator(seed);
        std::set<std::string> typed;
        for (int run = 0; run < one.runs; ++run) {
            const Sample sample = generator.draw(one);
            if (!sample.cut) {
                typed.insert(sample.text());
            }
        }
        EXPECT_EQ(generator.undrawn(one), std::vector<std::string>{}) << "seed " << seed;
        for (const char* value :
             {"-2147483648\n", "-2147483647\n", "-32769\n", "-32768\n", "-1\n", "0\n", "1\n",
              "32767\n", "32768\n", "65536\n", "2147483646\n", "2147483647\n"}) {
            EXPECT_EQ(typed.count(value), 1U) << "seed " << seed << ": " << value;
        }
    }
}

// A rule is its entry's own: two entries of a task with a rule of the same name each draw every
// alternative of their own, whichever is drawn first.
TEST(ToolGenerate, KeepsTheRulesOfEachEntryApart) {
    Generated digits = entry("{x}\n", {{"x", {"1", "2", "3"}}});
    digits.name = "digits";
    Generated letters = entry("{x}\n", {{"x", {"P", "Q"}}}, 2);
    letters.name = "letters";
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Generator generator(seed);
        generator.draw(digits);
        const std::set<std::string> drawn = {generator.draw(letters).text(),
                                             generator.draw(letters).text()};
        EXPECT_EQ(drawn, (std::set<std::string>{"P\n", "Q\n"})) << "seed " << seed;
        EXPECT_EQ(generator.undrawn(letters), std::vector<std::string>{}) << "seed " << seed;
        EXPECT_NE(generator.undrawn(digits), std::vector<std::string>{}) << "seed " << seed;
    }
}

TEST(ToolGenerate, TellsWhatIsWrongWithAGrammar) {
    struct Case {
        Generated generated;
        const char* says;
    };
    const std::vector<Case> cases = {
        {entry("{age\n"), "a { that no } closes"},
        {entry("{agee}", {{"age", {"{int}"}}}), "agee is no rule of the entry and no kind"},
        {entry("{age}", {{"age", {"{int}"}}, {"rnus", {"3"}}}), "its key rnus is no key"},
        {entry("{list}", {{"list", {"", "{int} {list}"}}}), "its rule list reaches itself"},
        {entry("{int 9..0}"), "runs the wrong way"},
        {entry("{int: twelve}"), "twelve is not a value of int"},
        {entry("{person: 3}", {{"person", {"{name}"}}}), "values named after a colon"},
        {entry("{int}", {}, 0), "1 to 100"},
    };
    for (const Case& one : cases) {
        const std::vector<std::string> problems = lessons::generatedProblems(one.generated);
        std::string all;
        for (const std::string& problem : problems) {
            all += problem + "\n";
        }
        EXPECT_NE(all.find(one.says), std::string::npos)
            << one.generated.input << " should be told: " << one.says << "\nbut got:\n"
            << all;
    }
    EXPECT_EQ(lessons::generatedProblems(team), std::vector<std::string>{});
}

}  // namespace
