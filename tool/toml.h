// The teachers' tables (experiments, tasks, the compiler's messages in plain words) are plain
// text in a small part of TOML, the form that rustlings' info.toml and Cargo.toml use, read here
// and nowhere else. A mistake in a table is never skipped: it is a Failure that names the file
// and the line, and says what to write instead.
//
// What the reader knows of TOML:
//   # a comment, to the end of the line
//   [name]                  a table of its own (the one used is [texts], see below)
//   [[name]]                one more entry of the list `name` ([[experiment]], [[task]], ...)
//   [[name.part]]           one more entry of the list `part` of the last [[name]] so far
//   key = value             keys are bare words: letters, digits, - and _
// and these values:
//   "text"                  with \n (a line end), \t, \\, \" and \uXXXX
//   'text'                  exactly as it stands, no backslash meaning anything
//   """                     text over several lines, with the escapes of "text"; a line end
//   ...lines...             right after the opening quotes is not part of it, and a backslash
//   """                     at the end of a line joins the next line to it, blanks dropped
//   '''                     text over several lines, exactly as it stands (a line end right
//   ...lines...             after the opening quotes is not part of it)
//   '''
//   42, -1                  whole numbers
//   true, false
//   ["a", "b"]              a list of values, over several lines if need be
// One addition of ours: in "..." and """...""" text, ${name} stands for the text `name` that
// the table's [texts] gives above it (the quiz's questions, which many sessions write, say).
// Inline tables, dates, dotted and quoted keys are not used here, and are refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

struct Table;

// One value of a table, and the line where it stands. Its copy, move and end are defined in
// toml.cpp, where Table is complete: here it is not, and some compilers (Clang 14 at C++20)
// would otherwise build them for a vector of a class they cannot see yet.
struct Value {
    Value();
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    enum class Kind { text, number, boolean, list, tables };
    Kind kind = Kind::text;
    std::string text;
    std::int64_t number = 0;
    bool boolean = false;
    std::vector<Value> items;   // a list's values
    std::vector<Table> tables;  // the entries of a [[...]] list
    int line = 0;
};

// A table: its keys and values in the order written, and where it starts.
struct Table {
    std::vector<std::pair<std::string, Value>> entries;
    int line = 0;
    const Value* find(std::string_view key) const;
};

// The table in `text`; `file` names it in what is said of a mistake.
Table readTable(std::string_view text, const std::string& file);
// The same, from a file.
Table readTableFile(const std::filesystem::path& file, const std::string& shown);

// A mistake in an entry of a table: "<file>:<line>: <what>" as a Failure.
[[noreturn]] void tableMistake(const std::string& file, int line, const std::string& what);

// One entry of a table, read field by field: each field asked for is found or said to be
// missing, and `finish` refuses a key that no field asked for (a key misspelt, most likely).
class Fields {
public:
    Fields(const Table& table, std::string file, std::string what);

    std::string text(std::string_view key);  // a text that must be there
    std::string textOr(std::string_view key, std::string_view otherwise);
    bool has(std::string_view key) const;
    bool flag(std::string_view key);  // true or false; false where it is not given
    std::int64_t numberOr(std::string_view key, std::int64_t otherwise);
    std::vector<std::string> texts(std::string_view key);     // a list of texts; none if not given
    const std::vector<Table>& entries(std::string_view key);  // a [[...]] list; none if not given
    int line(std::string_view key) const;                     // where the key stands, or the entry
    [[noreturn]] void mistake(std::string_view key, const std::string& what) const;
    const std::string& file() const { return file_; }
    int line() const { return table_.line; }
    void finish();

private:
    const Value* take(std::string_view key, Value::Kind kind, const char* kindWords);

    const Table& table_;
    std::string file_;
    std::string what_;
    std::vector<std::string> taken_;
};

}  // namespace lessons
