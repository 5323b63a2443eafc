// The teachers' tables as the one reader reads them: each kind of value, and a mistake told with
// its file and line, never skipped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/say.h"
#include "tool/toml.h"

namespace {

using lessons::Table;
using lessons::Value;

TEST(ToolToml, ReadsEachKindOfValue) {
    const Table table = lessons::readTable(R"toml(# the programs' texts
[texts]
menu = "1. Exit\n"
both = "${menu}${menu}"

[[experiment]]
id = "no-virtual"   # a comment after a value
literal = 'C:\dir\'
lines = '''
first: a
last: "b"
'''
joined = """\
  one \
  two"""
quotes = '''it's 'quoted'''''
count = -1_000
sanitized = true
hints = [
    "first",  # a comment in a list
    'second',
]

[[experiment.edit]]
replace = "a\tb\u00e9"
[[experiment.edit]]
replace = "c"

[[experiment]]
id = "second"
)toml",
                                           "x.toml");
    // The ASSERT checks end the test before a null pointer is followed or a list is indexed past
    // its end.
    const Value* experiments = table.find("experiment");
    ASSERT_NE(experiments, nullptr);
    ASSERT_EQ(experiments->tables.size(), 2U);
    const Table& first = experiments->tables[0];
    EXPECT_EQ(first.line, 6);
    EXPECT_EQ(first.find("id")->text, "no-virtual");
    EXPECT_EQ(first.find("literal")->text, "C:\\dir\\");
    // The line end right after the opening ''' is dropped, while the one before the closing '''
    // belongs to the text.
    EXPECT_EQ(first.find("lines")->text, "first: a\nlast: \"b\"\n");
    // A value that spans lines carries the line where it opens, not the one where it closes.
    EXPECT_EQ(first.find("lines")->line, 9);
    // A backslash at a line's end takes away the line end and the next line's indent; the space
    // before the backslash stays and parts the two words.
    EXPECT_EQ(first.find("joined")->text, "one two");
    // Five quotes stand at the end: the last three close the text and the two before them belong
    // to it.
    EXPECT_EQ(first.find("quotes")->text, "it's 'quoted''");
    EXPECT_EQ(first.find("count")->number, -1000);
    EXPECT_TRUE(first.find("sanitized")->boolean);
    ASSERT_EQ(first.find("hints")->items.size(), 2U);
    EXPECT_EQ(first.find("hints")->items[1].text, "second");
    // An [[experiment.edit]] joins the latest [[experiment]] above it, so both edits are the first
    // experiment's.
    ASSERT_EQ(first.find("edit")->tables.size(), 2U);
    EXPECT_EQ(first.find("edit")->tables[0].find("replace")->text, "a\tb\xC3\xA9");
    EXPECT_EQ(experiments->tables[1].find("id")->text, "second");
    // A plain [texts] header is also found through tables, as a list of one. Each ${menu} gives
    // way to the text of menu, its line end included.
    EXPECT_EQ(table.find("texts")->tables[0].find("both")->text, "1. Exit\n1. Exit\n");
}

TEST(ToolToml, ReadsWindowsLineEndsAsLineEnds) {
    const Table table = lessons::readTable("[[a]]\r\nb = '''\r\none\r\ntwo'''\r\n", "x.toml");
    EXPECT_EQ(table.find("a")->tables[0].find("b")->text, "one\ntwo");
}

TEST(ToolToml, TellsAMistakeWithItsFileAndLine) {
    struct Case {
        std::string text;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"[[a]]\nb = \"open\n", "t.toml:2: \"text\" is not closed on its line"},
        {"[[a]]\nb = '''\nnever closed\n", "t.toml:2: ''' is not closed"},
        {"[[a]]\nb = 1\nb = 2\n", "t.toml:3: b stands twice in this entry"},
        {"[[a.b]]\n", "t.toml:1: [[b]] belongs to a [[a]], and none stands above it"},
        {"[[a]]\nb = \"${nothing}\"\n",
         "t.toml:2: ${nothing}: [texts] gives no text of that name above this line"},
        {"[[a]]\nb = \"\\q\"\n", "t.toml:2: \\q means nothing in \"text\""},
        {"[[a]]\nb = {c = 1}\n", "t.toml:2: an inline table"},
        {"[[a]]\nb.c = 1\n", "t.toml:2: a dotted key"},
        {"[[a]]\nb = 1 2\n", "t.toml:2: more after the value on this line"},
        {"[[a]]\nb = [1,\n", "t.toml:3: a list is not closed with ]"},
        {"[[a]]\n= 1\n", "t.toml:2: a key was expected here"},
        {"[[a]\n", "t.toml:1: the header is not closed: ]] was expected"},
    };
    for (const Case& one : cases) {
        // Stays as it is if the reader throws nothing, so a mistake let through fails the
        // comparison below.
        std::string said = "(nothing said)";
        try {
            lessons::readTable(one.text, "t.toml");
        } catch (const lessons::Failure& failure) {
            said = failure.what();
        }
        // Only the start of the message is compared, so a case may leave out how the message goes
        // on.
        EXPECT_EQ(said.substr(0, one.said.size()), one.said) << "table:\n" << one.text;
    }
}

TEST(ToolToml, RefusesAKeyThatNoFieldAsksFor) {
    const Table table = lessons::readTable("[[task]]\nid = 'x'\nhnits = []\n", "t.toml");
    const Table& task = table.find("task")->tables[0];
    lessons::Fields fields(task, "t.toml", "a [[task]]");
    EXPECT_EQ(fields.text("id"), "x");
    // An optional list that is absent comes back empty, but asking for it still makes hints a
    // known key, which the message from finish() then lists.
    EXPECT_TRUE(fields.texts("hints").empty());
    try {
        // The check has to come after every field has been asked for, since a key counts as
        // unknown when nobody asked for it.
        fields.finish();
        FAIL() << "a misspelt key was let through";
    } catch (const lessons::Failure& failure) {
        EXPECT_STREQ(
            failure.what(),
            "t.toml:3: a [[task]] has no key hnits (misspelt? its keys here are id, hints)");
    }
    lessons::Fields again(task, "t.toml", "a [[task]]");
    try {
        again.text("words");
        FAIL() << "a missing key was let through";
    } catch (const lessons::Failure& failure) {
        EXPECT_STREQ(failure.what(), "t.toml:1: a [[task]] has no words = ...");
    }
}

}  // namespace
