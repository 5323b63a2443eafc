/*
 * Finds the line of C++ source that declares or defines what a linker's symbol names, by a light
 * scan of words and braces instead of a full parse. linkedName splits the symbol into an owner, a
 * name and a parameter count. A Scanner blanks the source with codeOf, walks it once in its
 * constructor with a stack of open scopes, and stores a Head for each place that looks like a
 * declaration or a definition. declarationOf and definitionOf filter those heads through theOne,
 * which answers only where a single one is left; keyFunctionOf and functionsDefined read the heads
 * in order.
 */
#include "declarations.h"

#include <algorithm>
#include <array>

#include "source.h"

namespace lessons {

namespace {

// Plain range tests depend neither on the locale nor on whether char is signed: a byte beyond
// ASCII is not part of a word. Digits count, so a number is stepped over as one word too.
bool isWord(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Gives text.size() where only blanks are left, so the result has to be checked before a
// string_view is read there.
std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    return at;
}

// `at` may equal text.size(), which gives an empty word, but must not exceed it, since substr
// would throw.
std::string_view wordAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isWord(text[end])) {
        ++end;
    }
    return text.substr(at, end - at);
}

// The words before which a name followed by `(` is a call or an expression, not a declaration's
// type: `return helper(2);`, `new Person("Amani")`.
bool notAType(std::string_view word) {
    static constexpr std::array<std::string_view, 14> words = {
        "return", "else", "case",   "throw", "new", "delete", "co_return",
        "goto",   "do",   "sizeof", "not",   "and", "or",     "co_yield"};
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The words that a name followed by `(` never is a function's.
bool isStatementWord(std::string_view word) {
    static constexpr std::array<std::string_view, 14> words = {
        "if",     "for",     "while",    "switch",        "return",   "sizeof",  "catch",
        "typeid", "alignof", "decltype", "static_assert", "noexcept", "defined", "operator"};
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The words before the name of a class or a namespace.
bool isTypeWord(std::string_view word) {
    static constexpr std::array<std::string_view, 7> words = {
        "class", "struct", "union", "enum", "namespace", "using", "typedef"};
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A function's or a variable's name as it stands on a line, and what the line says of it.
struct Head {
    long line = 0;
    std::string name;
    std::string qualifier;  // "Person" of "Person::getName("
    std::string scope;      // the class (or namespace) whose body it stands in directly
    bool inClass = false;   // that is a class's
    bool inBlock = false;   // within a function's body (or another block)
    bool classHasBase = false;
    bool function = false;
    // `other` is what stays where nothing settles the kind: `= default`, a parameter list that
    // goes on to the next line, a plain member variable. The queries below take neither `other`
    // nor `pure`.
    enum class Kind { declaration, definition, pure, other } kind = Kind::other;
    // Stays -1 for a variable and for a list that does not close on its own line.
    int parameters = -1;
    bool isVirtual = false;
    bool isStatic = false;
    bool isExtern = false;
};

// How many parameters the text within a pair of parentheses lists: commas at its own depth.
int parameterCount(std::string_view inside) {
    const std::size_t first = skipBlanks(inside, 0);
    if (first == inside.size() || inside.substr(first) == "void") {
        return 0;
    }
    // A list that is not empty has one parameter more than its separating commas. In `int a,
    // std::map<int, int> b` the second comma is at depth 1 and is passed over, so the count is 2.
    int count = 1;
    int depth = 0;
    for (const char c : inside) {
        if (c == '(' || c == '<' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == '>' || c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            ++count;
        }
    }
    return count;
}

// The code of each line: literals and comments stood in for by blanks (a block comment over
// several lines too), preprocessor lines empty.
std::vector<std::string> codeOf(const std::vector<std::string>& lines) {
    std::vector<std::string> code;
    bool inComment = false;
    for (const std::string& line : lines) {
        std::string text = withoutLiterals(line);
        if (inComment) {
            const std::size_t end = text.find("*/");
            text = end == std::string::npos ? "" : std::string(end + 2, ' ') + text.substr(end + 2);
            inComment = end == std::string::npos;
        }
        // Asked again after the block above, not in an `else`: a line that closes one comment may
        // open another.
        if (!inComment) {
            if (const std::size_t open = text.find("/*"); open != std::string::npos) {
                text.erase(open);
                inComment = true;
            }
        }
        // On an empty or blank line the index is text.size(), where std::string gives a null
        // character, so the read is valid.
        if (text[skipBlanks(text, 0)] == '#') {
            text.clear();
        }
        // Each line gives one entry, even an empty one, so that the index plus 1 remains the
        // line's number.
        code.push_back(std::move(text));
    }
    return code;
}

// Does all its work in the constructor. The scopes and the pending fields carry over from one line
// to the next, so the lines have to be scanned in order and once.
class Scanner {
public:
    // The heads of `name` in the code ("" for every function's name), in their order.
    Scanner(const std::vector<std::string>& lines, std::string_view name)
        : code_(codeOf(lines)), name_(name) {
        for (std::size_t line = 0; line < code_.size(); ++line) {
            scan(static_cast<long>(line));
        }
    }

    // The reference leads into the scanner and is valid only while that lives, so the callers keep
    // theirs in a local variable.
    const std::vector<Head>& heads() const { return heads_; }

private:
    // An open brace. It is a block where no class or namespace was pending: a function's body, an
    // enum's list, a braced initialiser.
    struct Scope {
        enum class Kind { block, type, space } kind = Kind::block;
        std::string name;
        bool hasBase = false;
    };

    // The pending fields remember a `class` or `namespace` until its `{`, which may be on a later
    // line. A `;` before that, as in `class Person;`, drops them, so that the next brace is not
    // taken for the class's body.
    void resetPending() {
        pendingType_ = false;
        pendingSpace_ = false;
        pendingEnum_ = false;
        pendingBase_ = false;
        pendingName_.clear();
    }

    // The word after `at`, past blanks.
    std::string nextWord(std::string_view text, std::size_t at) const {
        return std::string(wordAt(text, skipBlanks(text, at)));
    }

    // Moves by whole words and single other characters. In `class Person : public Being {` the
    // word `class` sets the pending type and its name, the lone `:` marks a base, and the `{`
    // pushes a type scope `Person` with hasBase set.
    void scan(long line) {
        const std::string& text = code_[static_cast<std::size_t>(line)];
        for (std::size_t at = 0; at < text.size();) {
            const char c = text[at];
            const bool wordStart = isWord(c) && (at == 0 || !isWord(text[at - 1]));
            if (wordStart || (c == '~' && at + 1 < text.size() && isWord(text[at + 1]))) {
                // Runs before the function's own `{` is reached, so the head is recorded with the
                // scopes around it and not with its body.
                look(line, text, at);
                const std::size_t begin = c == '~' ? at + 1 : at;
                const std::string_view word = wordAt(text, begin);
                // Jumps past a `~` together with its word, so that the `Person` of `~Person()` is
                // not looked at again as a constructor.
                at = begin + word.size();
                if (word == "enum") {
                    // Still set when the next word of `enum class Colour` is read, so that `class`
                    // there starts no type scope and the enumerators' brace opens a block.
                    pendingEnum_ = true;
                } else if ((word == "class" || word == "struct" || word == "union") &&
                           !pendingEnum_) {
                    pendingType_ = true;
                    pendingName_ = nextWord(text, at);
                } else if (word == "namespace") {
                    pendingSpace_ = true;
                    pendingName_ = nextWord(text, at);
                }
                continue;
            }
            // Looks to both sides, so that neither colon of a `::` passes for the one before a
            // list of bases.
            const bool doubleColon =
                (at + 1 < text.size() && text[at + 1] == ':') || (at > 0 && text[at - 1] == ':');
            if (c == ':' && pendingType_ && !doubleColon) {
                // From here on a `>` no longer drops the pending class, since it may close the
                // arguments of a base such as `Box<int>`.
                pendingBase_ = true;
            } else if ((c == '>' || c == '(') && pendingType_ && !pendingBase_) {
                resetPending();  // `template <class T>`, not a class of its own
            } else if (c == '{') {
                Scope scope;
                if (pendingType_) {
                    scope = {Scope::Kind::type, pendingName_, pendingBase_};
                } else if (pendingSpace_) {
                    scope = {Scope::Kind::space, pendingName_, false};
                }
                scopes_.push_back(scope);
                // Without this, the braces within the body would open more scopes of the same
                // class.
                resetPending();
            } else if (c == '}') {
                // A `}` too many is ignored, because pop_back on an empty vector is undefined
                // behaviour.
                if (!scopes_.empty()) {
                    scopes_.pop_back();
                }
            } else if (c == ';') {
                resetPending();
            }
            ++at;
        }
    }

    // Whether the name looked for stands at `at`: the given name, or any name before a `(`.
    std::string nameAt(std::string_view text, std::size_t at) const {
        // A given name is compared as raw text, which lets `operator<<` and `~Person` match as
        // well as plain words.
        if (!name_.empty()) {
            if (text.substr(at, name_.size()) != name_) {
                return "";
            }
            const std::size_t end = at + name_.size();
            // The name must not run on into a longer word: `get` is not found in `getName`.
            if (isWord(name_.back()) && end < text.size() && isWord(text[end])) {
                return "";
            }
            return std::string(name_);
        }
        const bool tilde = text[at] == '~';
        const std::string word =
            std::string(tilde ? "~" : "") + std::string(wordAt(text, tilde ? at + 1 : at));
        const std::size_t after = skipBlanks(text, at + word.size());
        // `operator` is among the statement words, so without a given name an overloaded
        // `operator()` is not found under that word.
        if (isStatementWord(word) || after >= text.size() || text[after] != '(') {
            return "";
        }
        return word;
    }

    // Tells a head from a mere use by what stands before the name. `std::string Person::getName(`
    // has the qualifier `Person` and the type word `string`, and is kept. `helper(2);` has no type
    // before it and `p.getName()` follows a dot, so both are dropped.
    void look(long line, std::string_view text, std::size_t at) {
        const std::string name = nameAt(text, at);
        if (name.empty()) {
            return;
        }
        Head head;
        head.line = line + 1;
        head.name = name;
        // What stands before it: a qualifier, then a type, or the start of a statement.
        std::size_t before = at;
        const auto back = [&text](std::size_t from) {
            while (from > 0 && isBlank(text[from - 1])) {
                --from;
            }
            return from;
        };
        before = back(before);
        // Takes the word before the `::` as the qualifier, then steps back over it, so that the
        // tests below see what stands before the whole of `Person::getName`.
        if (before >= 2 && text[before - 1] == ':' && text[before - 2] == ':') {
            std::size_t start = before - 2;
            while (start > 0 && isWord(text[start - 1])) {
                --start;
            }
            head.qualifier = std::string(text.substr(start, before - 2 - start));
            before = back(start);
        }
        // A name with nothing before it on its line is treated as if a `;` stood there: it starts
        // a statement.
        const char previous = before == 0 ? ';' : text[before - 1];
        std::string previousWord;
        if (isWord(previous)) {
            std::size_t start = before;
            while (start > 0 && isWord(text[start - 1])) {
                --start;
            }
            previousWord = std::string(text.substr(start, before - start));
        }
        if (isTypeWord(previousWord)) {
            return;  // the name of a class or a namespace, not of a function or a variable
        }
        const bool member =
            previous == '.' || (previous == '>' && before >= 2 && text[before - 2] == '-');
        // A type is taken to stand before the name where a word ends there, or the `*`, `&` or `>`
        // of `Person* p`, `Person& p` or `Box<int> b`. The `>` of `->` is a member access and does
        // not count.
        const bool typed = (isWord(previous) && !notAType(previousWord)) ||
                           ((previous == '*' || previous == '&' || previous == '>') && !member);
        const bool statementStart =
            previous == ';' || previous == '{' || previous == '}' || (previous == ':' && !member);
        // One block anywhere around the name is enough, so a member of a class that is local to a
        // function is in a block too.
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
            if (scope->kind == Scope::Kind::block) {
                head.inBlock = true;
            }
        }
        // Only the innermost scope can be the owner: a name in the body of a member function keeps
        // an empty scope.
        if (!scopes_.empty() && scopes_.back().kind != Scope::Kind::block) {
            head.inClass = scopes_.back().kind == Scope::Kind::type;
            head.scope = scopes_.back().name;
            head.classHasBase = scopes_.back().hasBase;
        }
        const std::string_view bare =
            startsWith(name, "~") ? std::string_view(name).substr(1) : std::string_view(name);
        // Constructors and destructors have no return type, so they are told by their name, which
        // is that of the class around them or of their qualifier: `Person();` within class Person,
        // `Person::~Person()` outside it.
        const bool special = startsWith(name, "~") || bare == head.scope || bare == head.qualifier;
        if (member || !(typed || (statementStart && special))) {
            return;
        }
        const std::string_view ahead = text.substr(0, at);
        // Searches for whole words in what precedes the name on this line: `static` is not found
        // in `static_cast`.
        const auto saysBefore = [ahead](std::string_view word) {
            for (std::size_t found = ahead.find(word); found != std::string_view::npos;
                 found = ahead.find(word, found + 1)) {
                const std::size_t end = found + word.size();
                if ((found == 0 || !isWord(ahead[found - 1])) &&
                    (end == ahead.size() || !isWord(ahead[end]))) {
                    return true;
                }
            }
            return false;
        };
        head.isVirtual = saysBefore("virtual");
        head.isStatic = saysBefore("static");
        head.isExtern = saysBefore("extern");
        std::size_t after = skipBlanks(text, at + name.size());
        if (after < text.size() && text[after] == '(') {
            head.function = true;
            function(head, text, line, after);
        } else if (after < text.size() && !typed) {
            // In class Person the first word of `Person* next;` gets this far as a possible
            // constructor; with no `(` after it, it is only a type.
            return;
        } else if (after < text.size() &&
                   std::string_view(";=[{").find(text[after]) != std::string_view::npos) {
            // `static int count;` in a class and `extern int count;` only declare. Outside classes
            // and blocks `int count = 0;` defines, and so does `extern int count = 0;`, which is
            // why the `;` is asked for.
            const bool declaration =
                (head.inClass && head.isStatic) || (head.isExtern && text[after] == ';');
            head.kind = declaration                    ? Head::Kind::declaration
                        : head.inBlock || head.inClass ? Head::Kind::other
                                                       : Head::Kind::definition;
        }
        heads_.push_back(std::move(head));
    }

    // A function's head from its `(` on: its parameters and what follows them.
    void function(Head& head, std::string_view text, long line, std::size_t open) {
        // Counts nested parentheses, so that the list of `f(int (*g)(int), int n)` closes at its
        // last `)` and not at the first.
        int depth = 0;
        std::size_t close = open;
        for (; close < text.size(); ++close) {
            if (text[close] == '(') {
                ++depth;
            } else if (text[close] == ')' && --depth == 0) {
                break;
            }
        }
        if (close >= text.size()) {
            return;  // its parameters go on to another line: not read
        }
        head.parameters = parameterCount(text.substr(open + 1, close - open - 1));
        std::size_t at = skipBlanks(text, close + 1);
        // Each round takes one specifier and begins the list again, so they may stand in any
        // order; a round that takes none ends the loop.
        for (bool more = true; more && at < text.size();) {
            more = false;
            for (const std::string_view word :
                 {"const", "volatile", "noexcept", "override", "final", "&&", "&"}) {
                const bool whole = !isWord(word.back()) || at + word.size() >= text.size() ||
                                   !isWord(text[at + word.size()]);
                if (text.substr(at, word.size()) == word && whole) {
                    // The language allows `override` and `final` only on virtual functions, so
                    // they show one even where `virtual` itself is not written.
                    head.isVirtual = head.isVirtual || word == "override" || word == "final";
                    at = skipBlanks(text, at + word.size());
                    more = true;
                    break;
                }
            }
        }
        if (text.substr(at, 2) == "->") {  // a trailing return type
            // With neither character on the line, find gives npos and min turns that into the
            // line's end, which sends the search on to the next line below.
            at = std::min(text.find_first_of(";{", at), text.size());
        }
        if (at == text.size()) {
            // The body on the next line of code, or a definition's member initialiser list.
            for (std::size_t next = static_cast<std::size_t>(line) + 1; next < code_.size();
                 ++next) {
                const std::string& later = code_[next];
                const std::size_t first = skipBlanks(later, 0);
                if (first == later.size()) {
                    continue;
                }
                // Any other beginning, a `;` or a `const` included, leaves the kind at `other`.
                if (later[first] == '{' || later[first] == ':') {
                    head.kind = Head::Kind::definition;
                }
                break;
            }
            return;
        }
        const char c = text[at];
        if (c == ';') {
            head.kind = Head::Kind::declaration;
        } else if (c == '{' || (c == ':' && text.substr(at, 2) != "::")) {
            head.kind = Head::Kind::definition;
        } else if (c == '=' && text.substr(skipBlanks(text, at + 1), 1) == "0") {
            // Only `= 0` is pure; `= default` and `= delete` stay `other`.
            head.kind = Head::Kind::pure;
        }
    }

    std::vector<std::string> code_;
    // Read only while the constructor runs; empty means the name of any function.
    std::string_view name_;
    std::vector<Head> heads_;
    // The innermost scope is the last.
    std::vector<Scope> scopes_;
    bool pendingType_ = false;
    bool pendingSpace_ = false;
    bool pendingEnum_ = false;
    bool pendingBase_ = false;
    std::string pendingName_;
};

// The one head that `keep` takes; where it takes several, the one with the parameters the
// linker names. Nothing where that leaves none or several.
template <typename Keep>
std::optional<NamedLine> theOne(const std::vector<Head>& heads, const LinkedName& what, Keep keep) {
    std::vector<const Head*> kept;
    for (const Head& head : heads) {
        if (head.function == what.function && keep(head)) {
            kept.push_back(&head);
        }
    }
    // The count only breaks a tie: a lone candidate is taken even where its parameters differ or
    // were not read. Of `feed(int)` and `feed(int, int)`, a symbol with 2 parameters keeps the
    // second.
    if (kept.size() > 1 && what.parameters >= 0) {
        kept.erase(std::remove_if(
                       kept.begin(), kept.end(),
                       [&what](const Head* head) { return head->parameters != what.parameters; }),
                   kept.end());
    }
    if (kept.size() != 1) {
        return std::nullopt;
    }
    return NamedLine{kept.front()->line, kept.front()->name};
}

// The part of a qualified name after its last `::`, outside any `<...>`; and the part before it.
std::pair<std::string, std::string> lastPart(std::string_view qualified) {
    // The depth keeps a `::` within template arguments from being the cut: `Box<zoo::Cat>::open`
    // gives `Box<zoo::Cat>` and `open`. An operator's name has to be taken off first, as
    // linkedName does, since the `<` of `operator<<` would upset the count.
    int depth = 0;
    std::size_t cut = std::string_view::npos;
    for (std::size_t at = 0; at < qualified.size(); ++at) {
        const char c = qualified[at];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == ':' && depth == 0 && at + 1 < qualified.size() &&
                   qualified[at + 1] == ':') {
            cut = at;
            ++at;
        }
    }
    if (cut == std::string_view::npos) {
        return {"", std::string(qualified)};
    }
    return {std::string(qualified.substr(0, cut)), std::string(qualified.substr(cut + 2))};
}

// A name without its template arguments: "Box" of "Box<int>".
std::string withoutArguments(const std::string& name) {
    return name.substr(0, name.find('<'));
}

}  // namespace

// For a table the class's name stands alone; otherwise the result is `Person::getName`, or just
// `helper` where there is no owner.
std::string LinkedName::shown() const {
    if (table) {
        return owner;
    }
    return owner.empty() ? name : owner + "::" + name;
}

// Reduces a demangled symbol to names that can be compared with those a Scanner reads, without
// outer namespaces or template arguments: `zoo::Box<int>::put(int, int)` gives the owner `Box`,
// the name `put` and 2 parameters.
LinkedName linkedName(std::string_view symbol) {
    std::string text(symbol);
    // An ABI tag such as `[abi:cxx11]` does not stand in the name in the source, so it goes before
    // anything is split. A tag without its `]` takes the rest of the text with it, which also lets
    // the loop end.
    for (std::size_t tag = text.find("[abi:"); tag != std::string::npos; tag = text.find("[abi:")) {
        const std::size_t end = text.find(']', tag);
        text.erase(tag, end == std::string::npos ? std::string::npos : end + 1 - tag);
    }
    LinkedName what;
    for (const std::string_view table :
         {"vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for "}) {
        if (startsWith(text, table)) {
            // A table belongs to a class and has no declaration of its own, so declarationOf and
            // definitionOf turn it away.
            what.table = true;
            what.owner = withoutArguments(lastPart(text.substr(table.size())).second);
            return what;
        }
    }
    // The parameters begin at the first `(` outside `<...>`, past an operator's own name.
    std::size_t open = std::string::npos;
    const std::size_t op = text.find("operator");
    std::size_t from = 0;
    if (op != std::string::npos) {
        from = op + 8;
        // These parentheses are part of the name: in `Person::operator()(int)` the parameters
        // begin at the second `(`.
        if (text.compare(from, 2, "()") == 0) {
            from += 2;
        }
        open = text.find('(', from);
    } else {
        int depth = 0;
        for (std::size_t at = 0; at < text.size() && open == std::string::npos; ++at) {
            if (text[at] == '<') {
                ++depth;
            } else if (text[at] == '>') {
                --depth;
            } else if (text[at] == '(' && depth == 0) {
                open = at;
            }
        }
    }
    // Where there is no `(`, `open` is npos and this is the whole text.
    std::string qualified = text.substr(0, open);
    if (op != std::string::npos) {
        // "Person::operator<<": the part before the operator is the class.
        what.name = qualified.substr(op);
        const std::string owner = qualified.substr(0, op);
        // The two characters cut off are the `::` before the operator. A free operator has nothing
        // before it, and so no owner.
        what.owner = owner.size() >= 2
                         ? withoutArguments(lastPart(owner.substr(0, owner.size() - 2)).second)
                         : "";
    } else {
        const auto [before, last] = lastPart(qualified);
        what.name = withoutArguments(last);
        what.owner = withoutArguments(lastPart(before).second);
    }
    if (open != std::string::npos) {
        what.function = true;
        // Searching from the end passes over nested parentheses and leaves out a `const` after the
        // list: `f(void (*)(int), int)` gives `void (*)(int), int`, which counts as 2.
        const std::size_t close = text.rfind(')');
        if (close != std::string::npos && close > open) {
            what.parameters =
                parameterCount(std::string_view(text).substr(open + 1, close - open - 1));
        }
    }
    return what;
}

// Takes an unqualified declaration whose innermost class or namespace is the symbol's owner: for
// `Person::getName() const`, the `getName` that stands directly in the body of Person.
std::optional<NamedLine> declarationOf(const std::vector<std::string>& lines,
                                       const LinkedName& what) {
    // An empty name would make the Scanner collect the functions of any name, so it must not get
    // that far.
    if (what.table || what.name.empty()) {
        return std::nullopt;
    }
    const Scanner scanner(lines, what.name);
    return theOne(scanner.heads(), what, [&what](const Head& head) {
        if (head.kind != Head::Kind::declaration || !head.qualifier.empty()) {
            return false;
        }
        return head.scope == what.owner;
    });
}

// Looks in both places where a member's definition may stand: outside its class with the owner as
// qualifier, or directly in the owner's body. Without an owner, qualifier and scope both have to
// be empty, so that a member of the same name is not taken for the free function.
std::optional<NamedLine> definitionOf(const std::vector<std::string>& lines,
                                      const LinkedName& what) {
    if (what.table || what.name.empty()) {
        return std::nullopt;
    }
    const Scanner scanner(lines, what.name);
    return theOne(scanner.heads(), what, [&what](const Head& head) {
        if (head.kind != Head::Kind::definition) {
            return false;
        }
        if (head.inBlock) {
            return false;
        }
        return what.owner.empty() ? head.qualifier.empty() && head.scope.empty()
                                  : head.qualifier == what.owner || head.scope == what.owner;
    });
}

// Under the Itanium C++ ABI a class's vtable is emitted with its first virtual function that is
// neither pure nor inline, so leaving that function undefined shows up as a missing vtable. The
// answer depends on the heads being in the order of the source.
std::optional<NamedLine> keyFunctionOf(const std::vector<std::string>& lines,
                                       std::string_view className) {
    const Scanner scanner(lines, "");
    for (const Head& head : scanner.heads()) {
        // A constructor bears the class's name and cannot be virtual, so it is passed over and
        // does not end the search.
        if (!head.function || !head.inClass || head.scope != className || head.name == className) {
            continue;
        }
        if (head.kind != Head::Kind::declaration) {
            continue;  // defined in the class, pure, or `= default`: not the one
        }
        if (head.isVirtual) {
            return NamedLine{head.line, head.name};
        }
        if (head.classHasBase || startsWith(head.name, "~")) {
            return std::nullopt;  // it may override a virtual function without saying so
        }
    }
    return std::nullopt;
}

// Leaves out members, whether in the class or qualified, and functions in a named namespace. An
// unnamed namespace has an empty name on the scope stack, so its functions are listed.
std::vector<NamedLine> functionsDefined(const std::vector<std::string>& lines) {
    const Scanner scanner(lines, "");
    std::vector<NamedLine> found;
    for (const Head& head : scanner.heads()) {
        if (head.function && head.kind == Head::Kind::definition && !head.inClass &&
            !head.inBlock && head.qualifier.empty() && head.scope.empty()) {
            found.push_back({head.line, head.name});
        }
    }
    return found;
}

}  // namespace lessons
