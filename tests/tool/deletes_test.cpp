// A delete through a pointer to a base class whose destructor is not virtual: where the compiler
// warned of one, the copy with each such delete checked, and what a stopped program reports.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/deletes.h"

namespace {

// The messages name the copy by this path. A warning at another path, such as the one in
// unique_ptr.h below, is not the copy's and is left out.
const char* const copy = "mine/staff_roster-manager.cpp";

// Places come back in the order of the messages, not sorted: 110 before 9 in the first row. A
// place reported twice is kept once, and the source lines quoted between warnings yield nothing.
TEST(ToolDeletes, ReadsWhereTheCompilerWarnedOfADeleteThroughABase) {
    struct Case {
        const char* what;
        std::string messages;
        std::vector<std::pair<long, long>> places;
    };
    const Case cases[] = {
        {"GCC's, in the C locale",
         "mine/staff_roster-manager.cpp: In function 'int main()':\n"
         "mine/staff_roster-manager.cpp:110:5: warning: deleting object of polymorphic class "
         "type 'Person' which has non-virtual destructor might cause undefined behavior "
         "[-Wdelete-non-virtual-dtor]\n"
         "  110 |     delete manager;\n"
         "      |     ^~~~~~~~~~~~~~\n"
         "mine/staff_roster-manager.cpp:9:22: warning: deleting object of abstract class type "
         "'Shape' which has non-virtual destructor will cause undefined behavior "
         "[-Wdelete-non-virtual-dtor]\n",
         {{110, 5}, {9, 22}}},
        {"Clang's two, each place once, the copy's only",
         "mine/staff_roster-manager.cpp:110:5: warning: delete called on non-final 'Person' that "
         "has virtual functions but non-virtual destructor "
         "[-Wdelete-non-abstract-non-virtual-dtor]\n"
         "mine/staff_roster-manager.cpp:110:5: warning: delete called on non-final 'Person' that "
         "has virtual functions but non-virtual destructor "
         "[-Wdelete-non-abstract-non-virtual-dtor]\n"
         "mine/staff_roster-manager.cpp:7:2: warning: delete called on 'Shape' that is abstract "
         "but has non-virtual destructor [-Wdelete-abstract-non-virtual-dtor]\n"
         "/usr/include/c++/v1/__memory/unique_ptr.h:65:5: warning: delete called on non-final "
         "'Sketch' that has virtual functions but non-virtual destructor "
         "[-Wdelete-non-abstract-non-virtual-dtor]\n",
         {{110, 5}, {7, 2}}},
        {"another warning",
         "mine/staff_roster-manager.cpp:9:9: warning: unused variable 'x' [-Wunused-variable]\n",
         {}},
    };
    for (const Case& one : cases) {
        std::vector<std::pair<long, long>> places;
        for (const lessons::Place& place : lessons::warnedDeletes(one.messages, copy)) {
            places.emplace_back(place.line, place.column);
        }
        EXPECT_EQ(places, one.places) << one.what << ":\n" << one.messages;
    }
}

TEST(ToolDeletes, ChecksEachWarnedDeleteOnItsOwnLine) {
    // What stands in place of the word delete. Like delete, ->* takes a cast-expression on its
    // right, so a[i] and (p) stay whole without added parentheses. The replacement holds no line
    // break, so __LINE__ gives the line of the delete itself.
    const std::string checked = "::lessons_check::Deleting{__FILE__, __LINE__} ->*";
    struct Case {
        const char* what;
        std::string copy;
        // Line and column count from 1, in the text as it was before the change. In the second row
        // the first replacement makes the line longer, so column 16 is right for the second delete
        // in the unchanged line alone.
        std::vector<lessons::Place> places;
        // Whose columns the places hold: after one tab the word starts at column 9 for GCC and 2
        // for Clang, and reading one as the other would miss it.
        bool gcc;
        std::string checked;  // "" for nothing to check
    };
    const Case cases[] = {
        {"one",
         "int main() {\n    delete p;\n}\n",
         {{2, 5}},
         false,
         "int main() {\n    " + checked + " p;\n}\n"},
        {"two on a line, and an element",
         "  delete a[i]; delete b;\r\n",
         {{1, 3}, {1, 16}},
         false,
         "  " + checked + " a[i]; " + checked + " b;\r\n"},
        // GCC counts a tab to the next multiple of 8; Clang counts it as a byte.
        {"after a tab, GCC's column", "\tdelete p;\n", {{1, 9}}, true, "\t" + checked + " p;\n"},
        {"after a tab, Clang's column", "\tdelete p;\n", {{1, 2}}, false, "\t" + checked + " p;\n"},
        {"in a loop, the same place twice",
         "for (P* p : v) delete(p);",
         {{1, 16}, {1, 16}},
         false,
         "for (P* p : v) " + checked + "(p);"},
        // What is not a delete of one object at the place is left as it is.
        {"delete[]", "delete [] p;", {{1, 1}}, false, ""},
        {"another word", "deleted(p);", {{1, 1}}, false, ""},
        {"a place not at the word", "x = 1; delete p;", {{1, 1}}, false, ""},
        {"a place past the end", "delete p;\n", {{7, 1}, {1, 40}}, false, ""},
    };
    for (const Case& one : cases) {
        const std::optional<std::string> made =
            lessons::withCheckedDeletes(one.copy, one.places, one.gcc);
        // An unset result reads as "", the value in the rows with nothing to check.
        EXPECT_EQ(made.value_or(""), one.checked) << one.what << ":\n" << one.copy;
    }
}

// Two kinds of report are read. The check's own line has the class names and the place, split by
// tabs, but no sizes, so those are 0. AddressSanitizer's has the sizes but no names, so the text
// for it starts with the two blanks that follow the empty names: "  112 72 110".
TEST(ToolDeletes, ReadsWhatAStoppedProgramReports) {
    struct Case {
        const char* what;
        std::string errors;
        // "object base made deleted line", or "" for nothing found
        std::string found;
    };
    // In AddressSanitizer's report the line wanted is that of the delete, 110, and not 86, where
    // the object was allocated. Without a symbolizer the frames name no source file, and the line
    // is 0.
    const Case cases[] = {
        {"the check's own",
         "lessons-check: delete-through-base\tManager\tPerson\tmine/staff_roster-manager.cpp:110\n",
         "Manager Person 0 0 110"},
        {"the check's own, a class in a namespace",
         "some output\nlessons-check: delete-through-base\tzoo::Cat<int>\tzoo::Pet\tmine/x.cpp:7",
         "zoo::Cat<int> zoo::Pet 0 0 7"},
        {"AddressSanitizer's, GCC's",
         "==7==ERROR: AddressSanitizer: new-delete-type-mismatch on 0x6 in thread T0:\n"
         "  object passed to delete has wrong type:\n"
         "  size of the allocated type:   112 bytes;\n"
         "  size of the deallocated type: 72 bytes.\n"
         "    #0 0x7f in operator delete(void*, unsigned long) asan_new_delete.cpp:172\n"
         "    #1 0x55 in main mine/staff_roster-manager.cpp:110\n"
         "allocated by thread T0 here:\n"
         "    #1 0x55 in main mine/staff_roster-manager.cpp:86\n",
         "  112 72 110"},
        {"AddressSanitizer's, without a symbolizer",
         "==7==ERROR: AddressSanitizer: new-delete-type-mismatch on 0x6 in thread T0:\n"
         "  object passed to delete has wrong type:\n"
         "  size of the allocated type:   64 bytes;\n"
         "  size of the deallocated type: 32 bytes.\n"
         "    #1 0x5613f8f79142  (/tmp/x+0xf5142)\n",
         "  64 32 0"},
        {"another report", "==7==ERROR: AddressSanitizer: heap-use-after-free on address\n", ""},
        {"a line cut short", "lessons-check: delete-through-base\tManager\n", ""},
    };
    for (const Case& one : cases) {
        // The copy's name goes in without folder or extension. It tells the copy's frame from the
        // others on the stack: frame #0 is in asan_new_delete.cpp.
        const std::optional<lessons::DeletedThroughBase> deleted =
            lessons::deletedThroughBase(one.errors, "staff_roster-manager");
        std::string found;
        if (deleted) {
            // A report that was found gives four blanks even with empty names and zeros, so it
            // cannot be mistaken for the "" of nothing found.
            found = deleted->object + " " + deleted->base + " " + std::to_string(deleted->made) +
                    " " + std::to_string(deleted->deleted) + " " + std::to_string(deleted->line);
        }
        EXPECT_EQ(found, one.found) << one.what << ":\n" << one.errors;
    }
}

}  // namespace
