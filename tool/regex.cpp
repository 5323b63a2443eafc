/*
 * Runs the regular expression operations of Regex through the standard library, so that <regex> is
 * instantiated here alone. The constructor compiles the pattern once, and the operations then read
 * that compiled expression without changing it. Each call into the library goes through guarded,
 * which turns its exception into BadPattern, and the overloads that fill groups pass their match
 * on to keep.
 */
#include "regex.h"

#include <iterator>
#include <regex>

namespace lessons {

struct Regex::Compiled {
    std::regex expression;
};

namespace {

using Match = std::match_results<std::string_view::const_iterator>;

// After no match, as many empty groups as the pattern has, as std::match_results reads then.
void keep(const Match& match, const std::regex& expression, Groups& groups) {
    // Whatever the caller's vector held from an earlier search goes first. The groups are copied
    // as strings, since the match only holds iterators into the text.
    groups.clear();
    for (const auto& group : match) {
        groups.push_back(group.str());
    }
    groups.resize(expression.mark_count() + 1);
}

// std::regex_error as BadPattern, so that callers catch it without <regex>. A search can throw
// it too: libc++ gives up on a match that takes too many steps.
template <typename Operation>
auto guarded(Operation operation) {
    try {
        return operation();
    } catch (const std::regex_error& error) {
        throw BadPattern(error.what());
    }
}

}  // namespace

Regex::Regex(const std::string& pattern, Grammar grammar) {
    const auto syntax =
        grammar == Grammar::extended ? std::regex::extended : std::regex::ECMAScript;
    // Copies of a Regex share this one expression. The shared_ptr takes its deleter here, where
    // Compiled is complete, so code that sees only the header can destroy a Regex.
    compiled_ = guarded(
        [&] { return std::make_shared<const Compiled>(Compiled{std::regex(pattern, syntax)}); });
}

bool Regex::search(std::string_view text) const {
    return guarded(
        [&] { return std::regex_search(text.begin(), text.end(), compiled_->expression); });
}

bool Regex::search(std::string_view text, Groups& groups) const {
    Match match;
    const bool found = guarded(
        [&] { return std::regex_search(text.begin(), text.end(), match, compiled_->expression); });
    // Not reached when the search throws: groups then keeps what it held.
    keep(match, compiled_->expression, groups);
    return found;
}

bool Regex::matches(std::string_view text) const {
    return guarded(
        [&] { return std::regex_match(text.begin(), text.end(), compiled_->expression); });
}

bool Regex::matches(std::string_view text, Groups& groups) const {
    Match match;
    const bool found = guarded(
        [&] { return std::regex_match(text.begin(), text.end(), match, compiled_->expression); });
    keep(match, compiled_->expression, groups);
    return found;
}

std::vector<std::string> Regex::all(std::string_view text) const {
    using Iterator = std::regex_iterator<std::string_view::const_iterator>;
    return guarded([&] {
        std::vector<std::string> found;
        // Both constructing and advancing the iterator search, so the whole loop is guarded. Empty
        // matches count: "a*" over "baa" gives "", "aa" and "".
        for (Iterator it(text.begin(), text.end(), compiled_->expression); it != Iterator(); ++it) {
            found.push_back(it->str());
        }
        return found;
    });
}

// Text outside the matches is copied as it stands: "a" to "b" in "aaa" gives "baa" with firstOnly,
// "bbb" with all.
std::string Regex::replace(std::string_view text, const std::string& format, Replace which) const {
    const auto flags = which == Replace::firstOnly ? std::regex_constants::format_first_only
                                                   : std::regex_constants::format_default;
    return guarded([&] {
        std::string out;
        std::regex_replace(std::back_inserter(out), text.begin(), text.end(), compiled_->expression,
                           format, flags);
        return out;
    });
}

}  // namespace lessons
