#include "mends.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "source.h"

namespace lessons {

namespace {

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isWord(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t afterBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    return at;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// What an edit asks of the proof.
struct Request {
    const Entry& entry;
    const Diagnostic& d;
    const EditPlace& place;
    const std::vector<std::string>& lines;
    bool gcc;

    // The line the place names, or the diagnostic's own.
    long line() const { return place.line == 0 ? d.line : place.line; }
};

// An edit made: the line that changed, and what the proof compile is given.
struct Edited {
    long line = 0;                     // where an error of the proof tells against the edit
    std::optional<std::string> text;   // that line as edited (it may have become two); none:
                                       // the file is compiled as it is
    std::vector<std::string> options;  // after -fsyntax-only
    std::string mend;                  // the entry's words, filled in
};

Edited insertedAt(const Request& request, long line, std::string text, std::size_t at,
                  std::string_view insert) {
    if (at > text.size()) {
        throw NoSuchPlace("no byte " + std::to_string(at) + " on line " + std::to_string(line));
    }
    text.insert(at, insert);
    return {line, std::move(text), {}, request.entry.mend};
}

// The headers whose #include the mend of a name missing from std may name, by the names of std
// that a beginner meets most; for another name the proof adds them all.
const std::vector<std::pair<std::string, std::string>>& knownHeaders() {
    static const std::vector<std::pair<std::string, std::string>> headers = {
        {"string", "string"},
        {"getline", "string"},
        {"stoi", "string"},
        {"stod", "string"},
        {"to_string", "string"},
        {"vector", "vector"},
        {"array", "array"},
        {"cout", "iostream"},
        {"cin", "iostream"},
        {"cerr", "iostream"},
        {"endl", "iostream"},
        {"setprecision", "iomanip"},
        {"setw", "iomanip"},
        {"fixed", "iomanip"},
        {"sort", "algorithm"},
        {"max", "algorithm"},
        {"min", "algorithm"},
        {"swap", "utility"},
        {"move", "utility"},
        {"pair", "utility"},
        {"sqrt", "cmath"},
        {"pow", "cmath"},
        {"abs", "cmath"},
        {"round", "cmath"},
        {"unique_ptr", "memory"},
        {"make_unique", "memory"},
        {"shared_ptr", "memory"},
        {"make_shared", "memory"},
        {"numeric_limits", "limits"},
        {"stringstream", "sstream"},
        {"istringstream", "sstream"},
        {"ostringstream", "sstream"},
        {"map", "map"},
        {"size_t", "cstddef"},
        {"isdigit", "cctype"},
        {"isalpha", "cctype"},
        {"toupper", "cctype"},
        {"tolower", "cctype"},
        {"isspace", "cctype"},
        {"accumulate", "numeric"},
        {"runtime_error", "stdexcept"},
        {"invalid_argument", "stdexcept"},
        {"out_of_range", "stdexcept"},
        {"exit", "cstdlib"},
        {"optional", "optional"},
        {"function", "functional"},
    };
    return headers;
}

// The first name in quotes that is a word alone: setw of "'setw' is not a member of 'std'".
std::string firstQuotedWord(std::string_view message) {
    for (std::size_t open = message.find('\''); open != std::string_view::npos;
         open = message.find('\'', open + 1)) {
        std::size_t end = open + 1;
        while (end < message.size() && isWord(message[end])) {
            ++end;
        }
        if (end > open + 1 && end < message.size() && message[end] == '\'') {
            return std::string(message.substr(open + 1, end - open - 1));
        }
    }
    return "";
}

// The header of GCC's own suggestion: "did you forget to '#include <iomanip>'?".
std::string suggestedHeader(std::string_view text) {
    const std::string_view start = "did you forget to '#include <";
    for (std::size_t at = text.find(start); at != std::string_view::npos;
         at = text.find(start, at + 1)) {
        const std::size_t name = at + start.size();
        std::size_t end = name;
        while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '_')) {
            ++end;
        }
        if (end > name && text.substr(end, 2) == ">'") {
            return std::string(text.substr(name, end - name));
        }
    }
    return "";
}

// The header of the name that std lacks included on the command line (-include), the file as
// it is.
std::optional<Edited> includeHeader(const Request& request) {
    std::string header = suggestedHeader(request.d.text);
    const std::string name = firstQuotedWord(request.d.message);
    for (const auto& [known, its] : knownHeaders()) {
        if (header.empty() && known == name) {
            header = its;
        }
    }
    std::vector<std::string> headers;
    std::string shown;
    if (header.empty()) {
        for (const auto& pair : knownHeaders()) {
            if (std::find(headers.begin(), headers.end(), pair.second) == headers.end()) {
                headers.push_back(pair.second);
            }
        }
        shown = "the #include of the header that declares it";
    } else {
        headers = {header};
        shown = "`#include <" + header + ">`";
    }
    Edited edited{
        request.d.line, std::nullopt, {}, replaced(request.entry.mend, "@HEADER@", shown)};
    for (const std::string& one : headers) {
        edited.options.emplace_back("-include");
        edited.options.push_back(one);
    }
    return edited;
}

// A line of its own with the `}`, before the line where the block ends, or after the last.
std::optional<Edited> addBrace(const Request& request) {
    const auto& lines = request.lines;
    if (request.place.atEnd) {
        const long last = static_cast<long>(lines.size());
        return Edited{last, lineOf(lines, last) + "\n}", {}, request.entry.mend};
    }
    const long line = request.place.line;
    return Edited{line, "}\n" + lineOf(request.lines, line), {}, request.entry.mend};
}

std::optional<Edited> dropBrace(const Request& request) {
    const long line = request.line();
    std::string text = lineOf(request.lines, line);
    const std::size_t at = text.find('}');
    if (at == std::string::npos) {
        throw NoSuchPlace("no `}` to drop on line " + std::to_string(line));
    }
    text.erase(at, 1);
    return Edited{line, std::move(text), {}, request.entry.mend};
}

std::optional<Edited> addSemicolon(const Request& request) {
    const long line = request.line();
    return insertedAt(request, line, lineOf(request.lines, line), request.place.at, ";");
}

std::optional<Edited> addStd(const Request& request) {
    const long line = request.line();
    const std::string& text = lineOf(request.lines, line);
    return insertedAt(request, line, text, byteAt(text, request.d.column, request.gcc), "std::");
}

std::optional<Edited> addParenthesis(const Request& request) {
    const long line = request.line();
    const std::string& text = lineOf(request.lines, line);
    return insertedAt(request, line, text, byteAt(text, request.d.column, request.gcc), ")");
}

// The `)` where the compiler points, which closes no `(`, deleted.
std::optional<Edited> dropParenthesis(const Request& request) {
    const long line = request.line();
    std::string text = lineOf(request.lines, line);
    const std::size_t at = byteAt(text, request.d.column, request.gcc);
    if (at >= text.size() || text[at] != ')') {
        return std::nullopt;
    }
    text.erase(at, 1);
    return Edited{line, std::move(text), {}, request.entry.mend};
}

// The quote that closes a text (or a character) never closed, where the compiler points at its
// opening quote: at the end of the line's code, before the `;` or `{` and the `)`s that end it.
// Within a text never closed, a `//` is part of the text, but the comment it begins is the
// likelier.
std::optional<Edited> closeQuote(const Request& request) {
    const long line = request.line();
    const std::string& text = lineOf(request.lines, line);
    const std::size_t open = byteAt(text, request.d.column, request.gcc);
    if (open >= text.size() || (text[open] != '"' && text[open] != '\'')) {
        return std::nullopt;
    }
    std::size_t end = std::min(text.find("//", open + 1), text.size());
    const auto before = [&text, &end, open](std::string_view bytes) {
        while (end > open + 1 && bytes.find(text[end - 1]) != std::string_view::npos) {
            --end;
        }
    };
    before(" \t");
    if (end > open + 1 && (text[end - 1] == ';' || text[end - 1] == '{')) {
        --end;
        before(" \t");
    }
    before(")");
    return insertedAt(request, line, text, end, std::string(1, text[open]));
}

// `.` for the `->` where the compiler points.
std::optional<Edited> arrowToDot(const Request& request) {
    const long line = request.line();
    std::string text = lineOf(request.lines, line);
    const std::size_t at = byteAt(text, request.d.column, request.gcc);
    if (text.compare(at, 2, "->") != 0) {
        return std::nullopt;
    }
    text.replace(at, 2, ".");
    return Edited{line, std::move(text), {}, request.entry.mend};
}

// `()` after the member function named where the compiler points, past the members after it
// (`person.getAge`, where it points at `person`).
std::optional<Edited> addCall(const Request& request) {
    const long line = request.line();
    const std::string& text = lineOf(request.lines, line);
    std::size_t end = byteAt(text, request.d.column, request.gcc);
    if (end >= text.size() || !isWord(text[end])) {
        return std::nullopt;
    }
    for (bool more = true; more;) {
        while (end < text.size() && isWord(text[end])) {
            ++end;
        }
        const std::size_t next = text.compare(end, 1, ".") == 0    ? end + 1
                                 : text.compare(end, 2, "->") == 0 ? end + 2
                                                                   : end;
        more = next != end && next < text.size() && isWord(text[next]);
        end = more ? next : end;
    }
    return insertedAt(request, line, text, end, "()");
}

// A line `public:` before the member that Clang's note names as declared private by default,
// for want of a label before it.
std::optional<Edited> addPublicLabel(const Request& request) {
    const auto note = std::find_if(
        request.d.notes.begin(), request.d.notes.end(), [&request](const Located& one) {
            return one.file == request.d.file &&
                   one.message.find("implicitly declared private") != std::string::npos;
        });
    if (note == request.d.notes.end()) {
        return std::nullopt;
    }
    return Edited{
        note->line, "public:\n" + lineOf(request.lines, note->line), {}, request.entry.mend};
}

// A `:` where the compiler points, after the last code before it: a label's (`case 1`, `public`)
// at the end of its line, or a conditional's before its second value.
std::optional<Edited> addColon(const Request& request) {
    const long line = request.line();
    const std::string& text = lineOf(request.lines, line);
    std::size_t at = std::min(byteAt(text, request.d.column, request.gcc), text.size());
    while (at > 0 && isBlank(text[at - 1])) {
        --at;
    }
    if (at == 0) {
        return std::nullopt;
    }
    return insertedAt(request, line, text, at, ":");
}

// The ways a line can hold a class head, "class Child : " of "class Child : Parent {", as a
// pattern "^(.*(class|struct)[ \t]+[A-Za-z0-9_]+[ \t]*(final[ \t]*)?:[ \t]*)" would find it:
// the last `class` or `struct` first. For each, whether it is a class, and the byte after the
// head's blanks, where the base's access (or its name) begins.
struct ClassHead {
    bool isClass;
    std::size_t end;
};

std::vector<ClassHead> classHeads(std::string_view line) {
    std::vector<ClassHead> heads;
    for (std::size_t at = line.size(); at-- > 0;) {
        std::size_t next = at;
        bool isClass = false;
        if (line.substr(at, 5) == "class") {
            isClass = true;
            next += 5;
        } else if (line.substr(at, 6) == "struct") {
            next += 6;
        } else {
            continue;
        }
        if (next == line.size() || !isBlank(line[next])) {
            continue;
        }
        next = afterBlanks(line, next);
        const std::size_t name = next;
        while (next < line.size() && isWord(line[next])) {
            ++next;
        }
        if (next == name) {
            continue;
        }
        next = afterBlanks(line, next);
        if (line.substr(next, 5) == "final") {
            const std::size_t after = afterBlanks(line, next + 5);
            if (after < line.size() && line[after] == ':') {
                next = after;
            }
        }
        if (next == line.size() || line[next] != ':') {
            continue;
        }
        heads.push_back({isClass, afterBlanks(line, next + 1)});
    }
    return heads;
}

// The word `word` at `at`, followed by a byte that `ends` takes.
bool wordAt(std::string_view line, std::size_t at, std::string_view word, bool (*ends)(char)) {
    return line.substr(at, word.size()) == word && at + word.size() < line.size() &&
           ends(line[at + word.size()]);
}

bool notWord(char c) {
    return !isWord(c);
}

// `public` for the base of the one class head in the file whose first base is not public:
// `class Child : Parent`, or `: private Parent` or `: protected Parent` in a class or a struct.
std::optional<Edited> makeBasePublic(const Request& request) {
    long found = 0;
    std::size_t at = 0;
    long number = 0;
    for (const std::string& whole : request.lines) {
        ++number;
        const std::string line = withoutLineComment(whole);
        const auto heads = classHeads(line);
        const auto first = [&heads](auto test) {
            return std::find_if(heads.begin(), heads.end(), test);
        };
        const bool hidden = first([&line](const ClassHead& head) {
                                return wordAt(line, head.end, "private", isBlank) ||
                                       wordAt(line, head.end, "protected", isBlank);
                            }) != heads.end();
        const auto named = first([&line](const ClassHead& head) {
            return head.end < line.size() && isWord(line[head.end]) &&
                   !(line[head.end] >= '0' && line[head.end] <= '9');
        });
        const bool open = first([&line](const ClassHead& head) {
                              return wordAt(line, head.end, "public", notWord) ||
                                     wordAt(line, head.end, "virtual", notWord);
                          }) != heads.end();
        if (hidden || (named != heads.end() && named->isClass && !open)) {
            if (found != 0) {
                return std::nullopt;  // more than one: which is meant is not known
            }
            found = number;
            at = heads.front().end;
        }
    }
    if (found == 0) {
        return std::nullopt;
    }
    std::string text = lineOf(request.lines, found);
    std::string_view rest = std::string_view(text).substr(at);
    for (const std::string_view access : {"private", "protected"}) {
        if (wordAt(rest, 0, access, isBlank)) {
            rest.remove_prefix(afterBlanks(rest, access.size()));
            break;
        }
    }
    return insertedAt(request, found, text.substr(0, at) + std::string(rest), at, "public ");
}

// The byte of `const` after a member function's parameters ("int get() const {"), as a pattern
// "^(.*\)[ \t]*)const([ \t]*(override|final|noexcept|\{|$))" finds it: after the last `)` that
// has one.
std::optional<std::size_t> trailingConst(std::string_view code) {
    for (std::size_t close = code.size(); close-- > 0;) {
        if (code[close] != ')') {
            continue;
        }
        const std::size_t at = afterBlanks(code, close + 1);
        if (code.substr(at, 5) != "const") {
            continue;
        }
        const std::string_view rest = code.substr(afterBlanks(code, at + 5));
        if (rest.empty() || startsWith(rest, "override") || startsWith(rest, "final") ||
            startsWith(rest, "noexcept") || startsWith(rest, "{")) {
            return at;
        }
    }
    return std::nullopt;
}

// The member function's `const`, on the nearest line at or above the error whose code ends its
// parameters with one, dropped with the blanks before it.
std::optional<Edited> dropConst(const Request& request) {
    for (long line = request.d.line; line > 0; --line) {
        const std::string& text = lineOf(request.lines, line);
        const auto at = trailingConst(withoutLineComment(text));
        if (!at) {
            continue;
        }
        std::size_t head = *at;
        while (head > 0 && isBlank(text[head - 1])) {
            --head;
        }
        return Edited{line, text.substr(0, head) + text.substr(*at + 5), {}, request.entry.mend};
    }
    return std::nullopt;
}

// Whether a note tells where the function called stands: "in call to 'int C::get(int)'" or
// "'get' declared here".
bool namesTheFunction(const Located& note) {
    if (note.severity != Severity::note) {
        return false;
    }
    std::string_view words = note.message;
    words.remove_prefix(std::min(words.find_first_not_of(' '), words.size()));
    if (startsWith(words, "in call to")) {
        return true;
    }
    const std::size_t close = startsWith(words, "'") ? words.find('\'', 1) : std::string_view::npos;
    return close != std::string_view::npos && startsWith(words.substr(close), "' declared here");
}

// `const` after the parameters of the function that the compiler's note points to.
std::optional<Edited> addConst(const Request& request) {
    const auto note =
        std::find_if(request.d.notes.begin(), request.d.notes.end(), namesTheFunction);
    if (note == request.d.notes.end() || note->file != request.d.file) {
        return std::nullopt;
    }
    const std::string& text = lineOf(request.lines, note->line);
    const std::size_t from = byteAt(text, note->column, request.gcc);
    // The `)` that closes the first `(` from there.
    long depth = 0;
    for (std::size_t at = text.find('(', from); at < text.size(); ++at) {
        if (text[at] == '(') {
            ++depth;
        } else if (text[at] == ')' && --depth == 0) {
            return insertedAt(request, note->line, text, at + 1, " const");
        }
    }
    return std::nullopt;
}

using EditMaker = std::optional<Edited> (*)(const Request&);

constexpr std::array<std::pair<Proof, EditMaker>, 15> editMakers = {{
    {Proof::semicolon, addSemicolon},
    {Proof::std, addStd},
    {Proof::include, includeHeader},
    {Proof::constDrop, dropConst},
    {Proof::constAdd, addConst},
    {Proof::braceAdd, addBrace},
    {Proof::braceDrop, dropBrace},
    {Proof::publicBase, makeBasePublic},
    {Proof::paren, addParenthesis},
    {Proof::parenDrop, dropParenthesis},
    {Proof::quote, closeQuote},
    {Proof::arrow, arrowToDot},
    {Proof::call, addCall},
    {Proof::publicLabel, addPublicLabel},
    {Proof::colon, addColon},
}};

}  // namespace

std::string provenMend(const Entry& entry, const Diagnostic& d, const EditPlace& place,
                       const std::vector<std::string>& lines, bool gcc,
                       const ProofCompiler& prove) {
    if (entry.prove == Proof::none) {
        return entry.mend;
    }
    if (!prove) {
        return "";
    }
    const auto* const maker =
        std::find_if(editMakers.begin(), editMakers.end(),
                     [&entry](const auto& one) { return one.first == entry.prove; });
    const Request request{entry, d, place, lines, gcc};
    const std::optional<Edited> edited = maker->second(request);
    if (!edited) {
        return "";
    }
    std::string copy;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool isEdited = edited->text && static_cast<long>(at + 1) == edited->line;
        copy += isEdited ? *edited->text : lines[at];
        if (at + 1 < lines.size()) {
            copy += '\n';
        }
    }
    std::vector<std::string> options = {"-fsyntax-only"};
    options.insert(options.end(), edited->options.begin(), edited->options.end());
    const ProofRun run = prove(d.file, copy, options);
    if (run.status == 0) {
        return edited->mend;
    }
    const bool braces = entry.prove == Proof::braceAdd || entry.prove == Proof::braceDrop;
    // The line after the edit too: a `;` put at the end of a constructor's head whose member
    // initialiser list, on the next line, lost its `:` leaves that line an error of its own. (An
    // edit that made a line two counts them both.)
    const long after =
        edited->text
            ? edited->line + 1 +
                  static_cast<long>(std::count(edited->text->begin(), edited->text->end(), '\n'))
            : edited->line;
    for (const std::string_view line : messageLines(run.messages)) {
        const auto error = readLocated(line);
        if (!error || error->severity == Severity::note || error->severity == Severity::warning ||
            error->file != d.file) {
            continue;
        }
        // A brace added or dropped moves the lines after it: its error is looked for anywhere.
        if ((error->line >= edited->line && error->line <= after) ||
            (error->message == d.message && (error->line == d.line || braces))) {
            return "";
        }
    }
    return edited->mend;
}

}  // namespace lessons
