/*
 * Turns text in a strict part of TOML into a tree of Tables and Values, then gives checked access
 * to the keys of one table. readTable() runs a Reader once through the text; each header picks the
 * table that the following keys fill, and the tree holds just what stands above the current place,
 * which ${name} relies on. Fields takes keys by name and kind and notes those it takes, so
 * finish() has to come after them to refuse the rest. The first mistake found ends the work as a
 * Failure with file and line.
 */
#include "tool/toml.h"

#include "tool/say.h"
#include "tool/text.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace lessons {
namespace {

// The cast matters: std::isalnum is undefined for a negative char, which a byte above 127 is where
// char is signed.
bool isBare(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// The reader, a character at a time, with the line it is on.
class Reader {
public:
    Reader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

    // `current` points into the tree that `root` owns. A new entry in the root may move the tables
    // there, so header() returns a fresh pointer each time; keyValue() adds only to the current
    // table's own entries and leaves the pointer good. Keys above the first header go to the root.
    Table read() {
        Table root;
        root.line = 1;
        Table* current = &root;
        while (true) {
            skipBlanksAndLineEnds();
            if (atEnd()) {
                return root;
            }
            if (peek() == '[') {
                current = header(root);
            } else {
                keyValue(*current, root);
            }
        }
    }

private:
    [[noreturn]] void mistake(const std::string& what) const { tableMistake(file_, line_, what); }

    bool atEnd() const { return at_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }
    bool startsHere(std::string_view what) const { return text_.substr(at_, what.size()) == what; }
    // Must not be called at the end of the text. Only this counts lines, so code that moves at_
    // directly may pass over nothing but characters known to hold no line end.
    char next() {
        const char c = text_[at_++];
        if (c == '\n') {
            ++line_;
        }
        return c;
    }

    void skipBlanks() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t')) {
            next();
        }
    }
    void skipComment() {
        if (peek() == '#') {
            while (!atEnd() && peek() != '\n') {
                next();
            }
        }
    }
    // A line end, a CRLF, or the end of the text.
    bool lineEndHere() const {
        return atEnd() || peek() == '\n' || (peek() == '\r' && peek(1) == '\n');
    }
    void skipLineEnd() {
        if (peek() == '\r') {
            next();
        }
        if (peek() == '\n') {
            next();
        }
    }
    void skipBlanksAndLineEnds() {
        while (true) {
            skipBlanks();
            skipComment();
            if (atEnd() || !lineEndHere()) {
                return;
            }
            skipLineEnd();
        }
    }
    // After a value or a header: nothing more on the line but blanks and a comment.
    void endOfLine() {
        skipBlanks();
        skipComment();
        if (!lineEndHere()) {
            mistake("more after the value on this line; one key = value a line");
        }
        skipLineEnd();
    }

    std::string bareKey() {
        if (peek() == '"' || peek() == '\'') {
            mistake("a key in quotes; write keys as bare words (letters, digits, - and _)");
        }
        std::string key;
        while (!atEnd() && isBare(peek())) {
            key += next();
        }
        if (key.empty()) {
            mistake("a key was expected here: a bare word, then = and its value");
        }
        return key;
    }

    // [name], [[name]] or [[name.part]]: where the keys that follow go.
    Table* header(Table& root) {
        // Kept because endOfLine() moves on to the next line, while mistakes found after it belong
        // to the header's.
        const int line = line_;
        next();
        const bool list = peek() == '[';
        if (list) {
            next();
        }
        skipBlanks();
        std::vector<std::string> path{bareKey()};
        while (peek() == '.') {
            next();
            path.push_back(bareKey());
        }
        skipBlanks();
        // Blanks may stand just inside the brackets but not around a dot: in [[task . hint]] the
        // blank ends the path and this test fails.
        if (!startsHere(list ? "]]" : "]")) {
            mistake(std::string("the header is not closed: ") + (list ? "]]" : "]") +
                    " was expected");
        }
        at_ += list ? 2 : 1;
        endOfLine();
        if (!list) {
            if (path.size() != 1) {
                tableMistake(file_, line, "a table's name is one word here");
            }
            if (root.find(path[0]) != nullptr) {
                tableMistake(file_, line, "[" + path[0] + "] stands twice in this file");
            }
            // A [name] is stored as a list of one table, the same kind as [[name]], so lookups
            // meet a single form; namedText() takes the front of that list.
            Value value;
            value.kind = Value::Kind::tables;
            value.line = line;
            value.tables.emplace_back();
            value.tables.back().line = line;
            root.entries.emplace_back(path[0], std::move(value));
            return &root.entries.back().second.tables.back();
        }
        Table* parent = &root;
        // Each part but the last must name a list already begun, and its latest table is taken.
        // With two [[task]] above it, [[task.hint]] goes into the second one.
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            Value* found = findIn(*parent, path[i]);
            if (found == nullptr || found->kind != Value::Kind::tables || found->tables.empty()) {
                tableMistake(file_, line,
                             "[[" + path[i + 1] + "]] belongs to a [[" + path[i] +
                                 "]], and none stands above it");
            }
            parent = &found->tables.back();
        }
        Value* list_ = findIn(*parent, path.back());
        if (list_ == nullptr) {
            Value value;
            value.kind = Value::Kind::tables;
            value.line = line;
            parent->entries.emplace_back(path.back(), std::move(value));
            // Looked up after the entry is added, since adding may move the others.
            list_ = &parent->entries.back().second;
        } else if (list_->kind != Value::Kind::tables) {
            tableMistake(file_, line,
                         path.back() + " is a key of this entry already, not a list of [[...]]");
        }
        list_->tables.emplace_back();
        list_->tables.back().line = line;
        return &list_->tables.back();
    }

    static Value* findIn(Table& table, std::string_view key) {
        for (auto& [name, value] : table.entries) {
            if (name == key) {
                return &value;
            }
        }
        return nullptr;
    }

    void keyValue(Table& table, const Table& root) {
        const int line = line_;
        const std::string key = bareKey();
        skipBlanks();
        if (peek() == '.') {
            mistake("a dotted key; write the entry as [[name]] and its keys below it");
        }
        if (peek() != '=') {
            mistake("= was expected after the key " + key);
        }
        next();
        skipBlanks();
        // Tested before the value is read, while the entry is added after it: a text of [texts]
        // can use those above it, but not itself.
        if (table.find(key) != nullptr) {
            mistake(key + " stands twice in this entry");
        }
        Value value = readValue(root, 0);
        value.line = line;
        table.entries.emplace_back(key, std::move(value));
        endOfLine();
    }

    Value readValue(const Table& root, int depth) {
        Value value;
        value.line = line_;
        // Three quotes are tried before one, or the opening of a long text would read as an empty
        // text.
        if (startsHere("\"\"\"")) {
            value.text = multiLineBasic(root);
        } else if (peek() == '"') {
            value.text = basic(root);
        } else if (startsHere("'''")) {
            value.text = multiLineLiteral();
        } else if (peek() == '\'') {
            value.text = literal();
        } else if (peek() == '[') {
            // The outermost list has depth 0, so nine levels pass and a tenth is refused; this
            // bounds the recursion between readValue() and list().
            if (depth > 8) {
                mistake("lists within lists, too deep");
            }
            value.kind = Value::Kind::list;
            value.items = list(root, depth);
        } else if (startsHere("true") && !isBare(peek(4))) {
            // The word holds no line end, so at_ can jump. The test of the character after it
            // keeps truest from passing as true.
            at_ += 4;
            value.kind = Value::Kind::boolean;
            value.boolean = true;
        } else if (startsHere("false") && !isBare(peek(5))) {
            at_ += 5;
            value.kind = Value::Kind::boolean;
        } else if (std::isdigit(static_cast<unsigned char>(peek())) != 0 || peek() == '-' ||
                   peek() == '+') {
            value.kind = Value::Kind::number;
            value.number = number();
        } else if (peek() == '{') {
            mistake("an inline table; write it as an entry of its own, [[name]] and its keys");
        } else {
            mistake("a value was expected: \"text\", 'text', a number, true, false or [a list]");
        }
        return value;
    }

    std::vector<Value> list(const Table& root, int depth) {
        next();  // [
        std::vector<Value> items;
        while (true) {
            // A list may run over several lines, with comments between its values. After a comma
            // the loop comes back here, so a last comma is allowed: [1, 2,] has two values, while
            // [,] fails in readValue().
            skipBlanksAndLineEnds();
            if (atEnd()) {
                mistake("a list is not closed with ]");
            }
            if (peek() == ']') {
                next();
                return items;
            }
            items.push_back(readValue(root, depth + 1));
            skipBlanksAndLineEnds();
            if (peek() == ',') {
                next();
            } else if (peek() != ']') {
                mistake("a comma or ] was expected after a value of the list");
            }
        }
    }

    std::int64_t number() {
        std::string digits;
        if (peek() == '-' || peek() == '+') {
            digits += next();
        }
        while (std::isdigit(static_cast<unsigned char>(peek())) != 0 || peek() == '_') {
            const char c = next();
            if (c != '_') {
                digits += c;
            }
        }
        // At most 18 characters, any sign among them, so the number fits in 64 bits and stoll
        // cannot overflow. 1_000 gives 1000, and 12ab is refused here; 1.5 gives 1, and the caller
        // then refuses the point.
        if (digits.empty() || digits == "-" || digits == "+" || isBare(peek()) ||
            digits.size() > 18) {
            mistake("a whole number was expected");
        }
        return std::stoll(digits);
    }

    // ${name}: the text that [texts] gives the name.
    std::string namedText(const Table& root) {
        at_ += 2;
        std::string name;
        while (!atEnd() && isBare(peek())) {
            name += next();
        }
        if (peek() != '}') {
            mistake("${ without its }: write ${name} for a text of [texts]");
        }
        next();
        // The root holds only what has been read, so [texts] has to stand above its use. The text
        // goes in as it is: its own escapes and names were settled when it was read.
        const Value* texts = root.find("texts");
        const Value* text =
            texts != nullptr && !texts->tables.empty() ? texts->tables.front().find(name) : nullptr;
        if (text == nullptr || text->kind != Value::Kind::text) {
            mistake("${" + name + "}: [texts] gives no text of that name above this line");
        }
        return text->text;
    }

    void escape(std::string& out) {
        next();  // the backslash
        const char c = atEnd() ? '\0' : next();
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'u':
        case 'U': unicode(out, c == 'u' ? 4 : 8); break;
        default:
            mistake(std::string("\\") + c +
                    " means nothing in \"text\"; write \\\\ for a backslash, or use 'text', "
                    "where a backslash is itself");
        }
    }

    void unicode(std::string& out, int digits) {
        std::uint32_t code = 0;
        for (int i = 0; i < digits; ++i) {
            const char c = atEnd() ? '\0' : next();
            if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
                mistake("\\u needs four hexadecimal digits (\\U eight)");
            }
            // Eight digits of four bits just fill the 32 bits, so nothing is lost before the range
            // test.
            code = code * 16 + static_cast<std::uint32_t>(
                                   std::isdigit(static_cast<unsigned char>(c)) != 0
                                       ? c - '0'
                                       : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        }
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            mistake("no such character");
        }
        // UTF-8: one byte for ASCII, else a lead byte and 10xxxxxx continuations.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string basic(const Table& root) {
        next();
        std::string out;
        while (true) {
            // Also true at the end of the text, so the steps below can count on a character being
            // there.
            if (lineEndHere()) {
                mistake(
                    "\"text\" is not closed on its line; for text over several lines, use "
                    "\"\"\" or '''");
            }
            if (peek() == '"') {
                next();
                return out;
            }
            if (peek() == '\\') {
                escape(out);
            } else if (startsHere("${")) {
                out += namedText(root);
            } else {
                out += next();
            }
        }
    }

    // A line end right after the opening quotes is not part of the text (TOML's rule).
    void skipFirstLineEnd() {
        if (peek() == '\n' || (peek() == '\r' && peek(1) == '\n')) {
            skipLineEnd();
        }
    }

    // Up to two quotes may stand right before the closing three: they are the text's own.
    bool closes(std::string_view quotes, std::string& out) {
        if (!startsHere(quotes)) {
            return false;
        }
        // The first three quotes are taken as the closing ones and up to two more go to the text,
        // which comes to the same, as they are all alike: four quotes after hi leave hi and one
        // quote.
        at_ += 3;
        for (int extra = 0; extra < 2 && peek() == quotes[0]; ++extra) {
            out += next();
        }
        return true;
    }

    std::string multiLineBasic(const Table& root) {
        // An unclosed text runs on to the end of the file, so the mistake names the line where it
        // opened.
        const int opened = line_;
        at_ += 3;
        skipFirstLineEnd();
        std::string out;
        while (true) {
            if (atEnd()) {
                tableMistake(file_, opened, "\"\"\" is not closed");
            }
            if (closes("\"\"\"", out)) {
                return out;
            }
            if (peek() == '\\') {
                // A backslash at the end of a line: the line end and the blanks after it go.
                std::size_t after = at_ + 1;
                // Only looks ahead: if no line end follows the blanks, the backslash has not been
                // passed and is left to escape().
                while (after < text_.size() && (text_[after] == ' ' || text_[after] == '\t')) {
                    ++after;
                }
                if (after < text_.size() && (text_[after] == '\n' || text_[after] == '\r')) {
                    next();
                    // Blank lines go too, and next() keeps the lines counted: "one ", a backslash,
                    // a line end, four blanks and "two" give "one two".
                    while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())) != 0) {
                        next();
                    }
                    continue;
                }
                escape(out);
            } else if (startsHere("${")) {
                out += namedText(root);
            } else if (peek() == '\r' && peek(1) == '\n') {
                next();  // a CRLF is a line end, as in a file checked out on Windows
            } else {
                out += next();
            }
        }
    }

    std::string literal() {
        next();
        std::string out;
        while (peek() != '\'') {
            if (lineEndHere()) {
                mistake("'text' is not closed on its line; for text over several lines, use '''");
            }
            out += next();
        }
        next();
        return out;
    }

    std::string multiLineLiteral() {
        const int opened = line_;
        at_ += 3;
        skipFirstLineEnd();
        std::string out;
        while (true) {
            if (atEnd()) {
                tableMistake(file_, opened, "''' is not closed");
            }
            if (closes("'''", out)) {
                return out;
            }
            // The CR is dropped and the line feed taken on the next turn, so either kind of line
            // end gives the same text. Backslashes and ${ stay as they are.
            if (peek() == '\r' && peek(1) == '\n') {
                next();
            } else {
                out += next();
            }
        }
    }

    std::string_view text_;
    std::string file_;
    // Never goes beyond the size, which startsHere() needs: substr throws for a start past the
    // end.
    std::size_t at_ = 0;
    int line_ = 1;
};

// The words are made to follow "is" or "holds" in the messages of Fields.
const char* kindWords(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::text: return "a text";
    case Value::Kind::number: return "a whole number";
    case Value::Kind::boolean: return "true or false";
    case Value::Kind::list: return "a list";
    case Value::Kind::tables: return "a list of [[...]] entries";
    }
    return "a value";
}

}  // namespace

// A Value holds Tables, and a Table's entries hold Values, so these members are defined where both
// types are complete.
Value::Value() = default;
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

// The Reader refuses or joins a repeated name, so the first match is the only one. The pointer
// lasts while the table's entries are left alone.
const Value* Table::find(std::string_view key) const {
    for (const auto& [name, value] : entries) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// Must never return: Reader::mistake() is declared so, and the code after a call, such as a use of
// a pointer just tested for null, counts on it.
void tableMistake(const std::string& file, int line, const std::string& what) {
    throw Failure(file + ":" + std::to_string(line) + ": " + what);
}

Table readTable(std::string_view text, const std::string& file) {
    return Reader(text, file).read();
}

Table readTableFile(const std::filesystem::path& file, const std::string& shown) {
    // `shown` names the file in mistakes of the table, while a failure to read names `file`. The
    // text is a temporary that lives until readTable() returns; that is long enough, as the table
    // keeps copies.
    return readTable(readText(file), shown);
}

Fields::Fields(const Table& table, std::string file, std::string what)
    : table_(table), file_(std::move(file)), what_(std::move(what)) {}

const Value* Fields::take(std::string_view key, Value::Kind kind, const char* words) {
    // Noted even where the key is missing, so that finish() can list it among the keys known here.
    // A missing key gives null and is left to the caller; a value of the wrong kind is refused
    // below, for optional keys too.
    taken_.emplace_back(key);
    const Value* value = table_.find(key);
    if (value == nullptr) {
        return nullptr;
    }
    if (value->kind != kind) {
        tableMistake(file_, value->line,
                     std::string(key) + " is " + kindWords(value->kind) + " here; " + what_ +
                         " wants " + words + " for it");
    }
    return value;
}

std::string Fields::text(std::string_view key) {
    const Value* value = take(key, Value::Kind::text, "a text");
    if (value == nullptr) {
        // No line holds a missing key, so the mistake points to the line of the table.
        tableMistake(file_, table_.line, what_ + " has no " + std::string(key) + " = ...");
    }
    return value->text;
}

std::string Fields::textOr(std::string_view key, std::string_view otherwise) {
    const Value* value = take(key, Value::Kind::text, "a text");
    return value != nullptr ? value->text : std::string(otherwise);
}

bool Fields::has(std::string_view key) const {
    // Does not note the key: one that is only asked about here is still unknown to finish().
    return table_.find(key) != nullptr;
}

bool Fields::flag(std::string_view key) {
    const Value* value = take(key, Value::Kind::boolean, "true or false");
    return value != nullptr && value->boolean;
}

std::int64_t Fields::numberOr(std::string_view key, std::int64_t otherwise) {
    const Value* value = take(key, Value::Kind::number, "a whole number");
    return value != nullptr ? value->number : otherwise;
}

std::vector<std::string> Fields::texts(std::string_view key) {
    const Value* value = take(key, Value::Kind::list, "a list of texts");
    std::vector<std::string> all;
    if (value == nullptr) {
        return all;
    }
    // A missing key and an empty list both give no texts. take() has tested only that the value is
    // a list, so each item's kind is tested here, and a mistake names the item's own line.
    for (const Value& item : value->items) {
        if (item.kind != Value::Kind::text) {
            tableMistake(file_, item.line,
                         std::string(key) + " holds " + kindWords(item.kind) + "; " + what_ +
                             " wants texts in it");
        }
        all.push_back(item.text);
    }
    return all;
}

const std::vector<Table>& Fields::entries(std::string_view key) {
    // Static, because a reference is returned and must still be good when the call is over.
    static const std::vector<Table> none;
    const Value* value = take(key, Value::Kind::tables, "a list of [[...]] entries");
    return value != nullptr ? value->tables : none;
}

int Fields::line(std::string_view key) const {
    const Value* value = table_.find(key);
    // A missing key gives the line of the table, so mistake() can speak of a key that is not
    // there.
    return value != nullptr ? value->line : table_.line;
}

void Fields::mistake(std::string_view key, const std::string& what) const {
    tableMistake(file_, line(key), what);
}

// Call it after the last key is taken. Without it a misspelt optional key would go unnoticed, and
// the default would be used in place of what was written.
void Fields::finish() {
    for (const auto& [key, value] : table_.entries) {
        if (std::find(taken_.begin(), taken_.end(), key) == taken_.end()) {
            std::string known;
            for (const std::string& one : taken_) {
                known += (known.empty() ? "" : ", ") + one;
            }
            tableMistake(file_, value.line,
                         what_ + " has no key " + key +
                             (known.empty() ? "" : " (misspelt? its keys here are " + known + ")"));
        }
    }
}

}  // namespace lessons
