// A delete through a pointer to a base class whose destructor is not virtual, as a check finds
// it. Such a delete is undefined behaviour where the object is of a derived class, and the
// compiler warns of every delete that may be one (-Wdelete-non-virtual-dtor, in -Wall: a delete
// through a pointer to a polymorphic class whose destructor is not virtual), since it cannot tell
// what the pointer will point to. So where it warned, the check builds the copy again with each
// such delete checked as it runs (tool/runtime/checked_delete.h), and reads what the check
// reports; and AddressSanitizer's new-delete-type-mismatch, which sees such a delete where the
// two classes differ in size, is the same fault. Pure functions on text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// Where the compiler warned, in the file `copy`, of a delete through a pointer to a polymorphic
// class whose destructor is not virtual: GCC's -Wdelete-non-virtual-dtor, Clang's
// -Wdelete-non-abstract-non-virtual-dtor and -Wdelete-abstract-non-virtual-dtor. Each place
// once, in the order of the messages; the column is the compiler's, at the `delete`.
struct Place {
    long line = 0;
    long column = 0;
};
std::vector<Place> warnedDeletes(std::string_view messages, std::string_view copy);

// The copy with each `delete` that stands at one of the places (a column of GCC's, where `gcc`,
// which reaches the next multiple of 8 at a tab, else a byte's) checked as it runs: the word
// becomes `::lessons_check::Deleting{__FILE__, __LINE__} ->*`, on the same line, so that every
// line keeps its number. A place where no `delete` of one object stands is left as it is;
// nothing where none is left to check.
std::optional<std::string> withCheckedDeletes(std::string_view copy,
                                              const std::vector<Place>& places, bool gcc);

// What a program stopped at such a delete reports, read from its standard error: the class of
// the object and the class of the pointer, as the program spells them, and the line of the copy;
// or, from AddressSanitizer's new-delete-type-mismatch, the sizes of the two classes and the
// line (0 where the report names none), the program being `name` (built from name.cpp).
struct DeletedThroughBase {
    std::string object;  // "Manager", or "" from AddressSanitizer, which names no class
    std::string base;
    long made = 0;  // AddressSanitizer's: the size of the object, and the size deleted
    long deleted = 0;
    long line = 0;
};
std::optional<DeletedThroughBase> deletedThroughBase(std::string_view errors,
                                                     std::string_view name);

}  // namespace lessons
