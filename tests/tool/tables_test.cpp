// A program's table as the tool reads it: its experiments and tasks, the copies their edits make,
// and what is wrong with a task as written (its sample beside its sessions, its drivers).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/say.h"
#include "tool/tables.h"

namespace {

// Reads small lesson tables held in strings and compares what comes out with exact text: the
// parsed fields, the copies made from them, and the sentences said about mistakes. One program and
// one table serve several tests. The table is parsed into a task, the task and the program give a
// starting copy, and the solved copy is made from that starting copy. A mistake in the table's own
// form is thrown as a Failure with its line, while a task that parses but does not agree with
// itself is reported as a list of problems.
const std::string program =
    "#include <iostream>\n"
    "\n"
    "int main() {\n"
    "    int age = 0;\n"
    "    std::cin >> age;\n"
    "    std::cout << \"Age: \" << age << '\\n';\n"
    "    return 0;\n"
    "}\n";

// The given lines and the solution's replace lines repeat text of the program above, indentation
// included, so a change to one has to be made in the other. The sample, the first session and the
// second session's driver agree with each other, because a later test starts from this task as one
// without problems.
const char* const table = R"toml(
[texts]
prompt = "Age: "

[[task]]
id = "twice"
words = '''
print the age, then twice the age, a line
each:'''
sample = '''
> 4
Age: 4
Twice: 8
'''
needs = "a function `twice(int)`"
given = '''
    std::cin >> age;
'''
hints = ["Multiply by 2.", "Print it after the age."]

[[task.session]]
name = "the sample"
sample = true
input = "4\n"
output = """
${prompt}4
Twice: 8
"""

[[task.session]]
name = "a check of ours"
driver = "zero"
output = "0\n"

[[task.hint]]
text = "Zero is an age too: twice 0 is 0."
sessions = ["a check of ours"]
faults = ["line-missing", "line-different"]

[[task.hint]]
text = "Then end the line."

[[task.solution]]
replace = '''
    return 0;
'''
with = '''
    std::cout << "Twice: " << 2 * age << '\n';
    return 0;
'''

[[task.verdict]]
verdict = "line-missing"
from = "start"
says = 'a line missing'
)toml";

// The last two arguments come back in messages: "age_gate" in "Task twice of age_gate", and the
// path at the head of each mistake, before its line number.
lessons::LessonTable read(const std::string& text = table) {
    return lessons::readLessonTable(text, "age_gate", "tables/age_gate.toml");
}

TEST(ToolTables, ReadsATaskAndMakesItsCopies) {
    const lessons::LessonTable tables = read();
    ASSERT_EQ(tables.tasks.size(), 1U);
    const lessons::Task& task = tables.tasks[0];
    // The summary joins the two lines of words with one blank and drops the colon at the end. The
    // starting copy further down keeps the line break instead.
    EXPECT_EQ(task.summary(), "print the age, then twice the age, a line each");
    // The newline right after the opening quotes is not part of the output, and ${prompt} has
    // become "Age: " from [texts], so "${prompt}4" reads "Age: 4".
    EXPECT_EQ(task.sessions.at(0).output, "Age: 4\nTwice: 8\n");
    EXPECT_EQ(task.sessions.at(1).driver, "zero");
    // The hints of the list first, then each [[task.hint]], for some failures or for any.
    ASSERT_EQ(task.hints.size(), 4U);
    // Hints 0 and 1 come from the list, 2 and 3 from the [[task.hint]] tables. A hint that names
    // neither sessions nor faults has both lists empty, which stands for any failure.
    EXPECT_EQ(task.hints[3].text, "Then end the line.");
    EXPECT_TRUE(task.hints[3].sessions.empty() && task.hints[3].faults.empty());
    EXPECT_EQ(task.hints[1].text, "Print it after the age.");
    EXPECT_TRUE(task.hints[1].sessions.empty() && task.hints[1].faults.empty());
    EXPECT_EQ(task.hints[2].text, "Zero is an age too: twice 0 is 0.");
    EXPECT_EQ(task.hints[2].sessions, std::vector<std::string>{"a check of ours"});
    EXPECT_EQ(task.hints[2].faults, (std::vector<std::string>{"line-missing", "line-different"}));
    EXPECT_EQ(task.verdicts.at(0).verdict, "line-missing");
    EXPECT_TRUE(task.verdicts.at(0).fromStart);

    // The path serves the message only; the program's text is passed in. The expected copy puts
    // the task in comments at the top, then the program with marker comments around the given
    // lines, indented as those lines are.
    const lessons::Made start = lessons::startingCopy(task, program, "numeric/age_gate.cpp");
    ASSERT_TRUE(start.text) << start.why;
    EXPECT_EQ(*start.text,
              "// Your task (./run --make age_gate twice checks this file; --hint gives a hint, "
              "and\n"
              "// --watch checks it again each time you save it). In its sample, \"> \" marks "
              "what is typed,\n"
              "// and \"...\" lines left out.\n"
              "//\n"
              "//   twice: print the age, then twice the age, a line\n"
              "//     each:\n"
              "//       > 4\n"
              "//       Age: 4\n"
              "//       Twice: 8\n"
              "//\n"
              "#include <iostream>\n"
              "\n"
              "int main() {\n"
              "    int age = 0;\n"
              "    // given: ./run --make checks that these lines stay as they are\n"
              "    std::cin >> age;\n"
              "    // end given\n"
              "    std::cout << \"Age: \" << age << '\\n';\n"
              "    return 0;\n"
              "}\n");
    // The solution is applied to the starting copy, not to the bare program, so its replace text
    // has to be found with the task's comments and the given markers already in place.
    const lessons::Made solved = lessons::solvedCopy(task, *start.text);
    ASSERT_TRUE(solved.text) << solved.why;
    EXPECT_NE(solved.text->find("Twice: "), std::string::npos);

    // The program changed where the given lines stand: the task cannot be made, and says why.
    const lessons::Made stale = lessons::startingCopy(task, "int main() {}\n", "numeric/x.cpp");
    // A failed copy has no text. Its why is a sentence naming the path passed in, and missing
    // holds the lines looked for, indentation and line end included, so that they can be shown as
    // they were written.
    EXPECT_FALSE(stale.text);
    EXPECT_EQ(stale.why, "the text of its given lines no longer stands in numeric/x.cpp");
    EXPECT_EQ(stale.missing, "    std::cin >> age;\n");
}

TEST(ToolTables, SplitsAnExperimentsWordsIntoItsSummaryAndItsLesson) {
    struct Case {
        std::string words;
        std::string summary;
        std::string lesson;
    };
    // The summary ends at the first full stop that a blank or the end of the words follows, and
    // loses that stop: in "call it x.y. Then" the stop inside x.y is passed over. The rest is the
    // lesson, which keeps its own full stop and has a line break with its indentation made one
    // blank. With no second sentence the lesson is empty.
    const std::vector<Case> cases = {
        {"pass \"Zorimba\" first. The line is\n    \"Zorimba Tembrell\".", "pass \"Zorimba\" first",
         "The line is \"Zorimba Tembrell\"."},
        {"delete the check.", "delete the check", ""},
        {"call it x.y. Then", "call it x.y", "Then"},
    };
    for (const Case& one : cases) {
        lessons::Experiment experiment;
        experiment.words = one.words;
        EXPECT_EQ(experiment.summary(), one.summary) << one.words;
        EXPECT_EQ(experiment.lesson(), one.lesson) << one.words;
    }
}

TEST(ToolTables, MakesEachEditOnceOrSaysWhyNot) {
    const std::vector<lessons::Edit> edits = {{"age", "years", 1}};
    EXPECT_EQ(lessons::applyEdits("an age", edits).text, "an years");
    // The text to replace must stand exactly once. With "age" in two places neither is changed,
    // since nothing tells which one was meant.
    const lessons::Edited twice = lessons::applyEdits("age and age", edits);
    EXPECT_FALSE(twice.text);
    EXPECT_EQ(twice.how, "stands in more than one place in");
    // Neither "x" nor "z" stands in "years", so both edits would fail, and the result reports a
    // single failure. The words in how stop at "in" so that the caller can put a file's name after
    // them, as the stale copy's why does above.
    const lessons::Edited none = lessons::applyEdits("years", {{"x", "y", 1}, {"z", "w", 2}});
    EXPECT_EQ(none.failed, 1U);
    EXPECT_EQ(none.how, "no longer stands in");
}

TEST(ToolTables, TellsAMistakeInATableWithItsLine) {
    struct Case {
        std::string table;
        std::string said;
    };
    const std::string task = "[[task]]\nid = \"t\"\nwords = \"w\"\nsample = \"s\"\n";
    const std::vector<Case> cases = {
        {"[[experiment]]\nid = \"e\"\nwords = \"w\"\nreplace = \"a\"\nwith = \"b\"\n",
         "tables/age_gate.toml:2: experiment e needs one of output, fails, warns and undefined"},
        {"[[experiment]]\nid = \"e\"\nwords = \"w\"\nreplace = \"a\"\nwith = \"b\"\n"
         "output = \"x\"\nfails = \"y\"\n",
         "tables/age_gate.toml:2: experiment e needs one of output"},
        {"[[experiment]]\nid = \"E\"\n", "tables/age_gate.toml:2: the id of an experiment"},
        {"[[experiment]]\nid = \"e\"\nwords = \"w\"\noutput = \"x\"\n",
         "tables/age_gate.toml:2: experiment e has no replace = ..."},
        {task + "[[task.verdict]]\nverdict = \"line-diferent\"\n",
         "tables/age_gate.toml:6: no verdict is called line-diferent"},
        {task + "[[task.verdict]]\nverdict = \"leak\"\nfrom = \"begin\"\n",
         "tables/age_gate.toml:7: from is \"start\""},
        {task + "[[task.session]]\nname = \"n\"\nsample = true\ndriver = \"d\"\noutput = \"\"\n",
         "tables/age_gate.toml:8: a session with a driver is not the sample"},
        {task + "hints = [\"one\nline\"]\n", "tables/age_gate.toml:5: \"text\" is not closed"},
        {task + "hints = ['''one\ntwo''']\n", "tables/age_gate.toml:5: a hint is one line"},
        {task + task, "tables/age_gate.toml:5: a second task t"},
        {task + "hnits = \"x\"\n", "tables/age_gate.toml:5: a [[task]] has no key hnits"},
        {task + "hint = \"x\"\n", "tables/age_gate.toml:5: hint is a text here; a [[task]] wants"},
        // A hint for some failures names sessions of its task, and faults that a check finds.
        {task + "[[task.session]]\nname = \"n\"\noutput = \"\"\n"
                "[[task.hint]]\ntext = \"h\"\nsessions = [\"m\"]\n",
         "tables/age_gate.toml:10: the task has no session \"m\""},
        {task + "[[task.hint]]\ntext = \"h\"\nfaults = [\"line-mising\"]\n",
         "tables/age_gate.toml:7: no fault is called line-mising"},
        {task + "[[task.hint]]\ntext = \"h\"\nfaults = [\"passes\"]\n",
         "tables/age_gate.toml:7: no fault is called passes"},
        {task + "[[task.hint]]\ntext = '''one\ntwo'''\nfaults = [\"leak\"]\n",
         "tables/age_gate.toml:6: a hint is one line"},
    };
    for (const Case& one : cases) {
        // A table that is read without a Failure leaves these words in place, and they match no
        // expected message, so the case fails and shows them.
        std::string said = "(nothing said)";
        try {
            read(one.table);
        } catch (const lessons::Failure& failure) {
            said = failure.what();
        }
        // Only the beginning is compared, so a case may stop once it has the path, the line and
        // the words that tell the mistake apart.
        EXPECT_EQ(said.substr(0, one.said.size()), one.said) << one.table;
    }
}

TEST(ToolTables, FindsWhatIsWrongWithATaskAsWritten) {
    // The task as the table has it must give no problems at all; otherwise a problem found in a
    // case below could not be put down to that case's change.
    const lessons::Task right = read().tasks.at(0);
    const std::optional<std::vector<std::string>> drivers = std::vector<std::string>{"zero"};
    EXPECT_EQ(lessons::taskProblems(right, drivers), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(lessons::Task&)> change;
        std::optional<std::vector<std::string>> drivers;
        std::string problem;  // the first, after "Task twice of age_gate: "
    };
    // The sample session writes "Age: 4" and then "Twice: 8". A sample with "Age: 4" and "Thrice:
    // 12" has both lines quoted in the problem, though the first is written. "Twice: 8" alone is a
    // problem too: it is written, but second, and no "..." stands before it. Sessions are counted
    // from 1 in the messages, so sessions[1] is session 2.
    const std::vector<Case> cases = {
        {"the sample types another line", [](lessons::Task& task) { task.sample = "> 5\n"; },
         drivers, "its sample types other lines than the sample session"},
        {"the sample shows a line not written",
         [](lessons::Task& task) { task.sample = "> 4\nAge: 4\nThrice: 12\n"; }, drivers,
         "its sample shows lines that the sample session does not write, or not in that "
         "place:\nAge: 4\nThrice: 12\n"},
        {"the sample's first line is not the first written",
         [](lessons::Task& task) { task.sample = "> 4\nTwice: 8\n"; }, drivers,
         "its sample shows lines that the sample session does not write, or not in that "
         "place:\nTwice: 8\n"},
        {"no sample session", [](lessons::Task& task) { task.sessions[0].sample = false; }, drivers,
         "it needs one sample session"},
        {"a driver the file lacks", [](lessons::Task&) {}, std::vector<std::string>{"one"},
         "its session 2 runs the driver zero, which its drivers file does not have."},
        {"drivers without their words", [](lessons::Task& task) { task.needs.clear(); }, drivers,
         "it has drivers, so it needs needs = ..."},
    };
    for (const Case& one : cases) {
        // Each case changes a fresh copy, so that one case's mistake does not carry over into the
        // next.
        lessons::Task task = right;
        one.change(task);
        const std::vector<std::string> problems = lessons::taskProblems(task, one.drivers);
        // This stops the test before problems[0] is read from an empty list.
        ASSERT_FALSE(problems.empty()) << one.what;
        const std::string prefix = "Task twice of age_gate: ";
        EXPECT_EQ(problems[0].substr(0, prefix.size() + one.problem.size()), prefix + one.problem)
            << one.what;
    }
    // "..." leaves lines out, at the start, between and at the end.
    lessons::Task gaps = right;
    // The "..." stands for "Age: 4" here, and for "Twice: 8" in the next sample.
    gaps.sample = "> 4\n...\nTwice: 8\n";
    EXPECT_EQ(lessons::taskProblems(gaps, drivers), std::vector<std::string>{});
    gaps.sample = "> 4\nAge: 4\n...\n";
    EXPECT_EQ(lessons::taskProblems(gaps, drivers), std::vector<std::string>{});
    // A driver in the file that no session runs.
    EXPECT_EQ(lessons::taskProblems(right, std::vector<std::string>{"zero", "one"}).back(),
              "Task twice of age_gate: the driver one of its drivers file runs in none of its "
              "sessions.");
}

TEST(ToolTables, NamesTheDriversOfADriversFile) {
    // The first entry breaks off after its name and the second stands on one line; both are found,
    // in the file's order. The braced string after the array's closing line is not among the
    // names.
    EXPECT_EQ(lessons::driverNames("const Driver drivers[] = {\n    {\"another-team\",\n     [] "
                                   "{}},\n    {\"two\", [] {}},\n};\n{\"not a driver\"}"),
              (std::vector<std::string>{"another-team", "two"}));
}

}  // namespace
