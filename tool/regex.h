#pragma once

// std::regex behind one translation unit: each file that instantiates <regex> takes seconds to
// compile, and the first ./run builds lessons from scratch.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// Where std::regex throws std::regex_error: a pattern that is no regular expression in its
// grammar, or a match too hard for the library to finish. what() says what std::regex_error said.
struct BadPattern : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text a match covers ([0]) and each group's ([1], [2], ...), "" for a group that took no
// part in it; all "" after no match.
using Groups = std::vector<std::string>;

// A compiled regular expression with the few operations the tool needs; each does what the
// std::regex function of the same kind does, with the default match flags.
class Regex {
public:
    enum class Grammar { ecmaScript, extended };  // extended: POSIX, as grep -E reads it
    enum class Replace { all, firstOnly };

    // Each throws BadPattern where std::regex would throw std::regex_error.
    explicit Regex(const std::string& pattern, Grammar grammar = Grammar::ecmaScript);

    // std::regex_search: somewhere in the text.
    bool search(std::string_view text) const;
    bool search(std::string_view text, Groups& groups) const;
    // std::regex_match: the whole text.
    bool matches(std::string_view text) const;
    bool matches(std::string_view text, Groups& groups) const;
    // Each match that std::sregex_iterator steps through, in order.
    std::vector<std::string> all(std::string_view text) const;
    // std::regex_replace: $1, $& and the rest in the format stand for what they do there.
    std::string replace(std::string_view text, const std::string& format,
                        Replace which = Replace::all) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace lessons
