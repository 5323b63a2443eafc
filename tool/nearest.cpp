#include "nearest.h"

#include <algorithm>
#include <cctype>

namespace lessons {
namespace {

// A name as it is compared: case and the choice of - or _ do not count.
std::string plain(std::string_view name) {
    std::string result;
    for (const char c : name) {
        result += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

}  // namespace

std::size_t editDistance(std::string_view from, std::string_view to) {
    const std::size_t m = from.size();
    const std::size_t n = to.size();
    // d[i][j]: the distance between the first i letters of `from` and the first j of `to`.
    std::vector<std::vector<std::size_t>> d(m + 1, std::vector<std::size_t>(n + 1));
    for (std::size_t i = 0; i <= m; ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= n; ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= m; ++i) {
        for (std::size_t j = 1; j <= n; ++j) {
            const std::size_t cost = from[i - 1] == to[j - 1] ? 0 : 1;
            std::size_t best = std::min({d[i - 1][j - 1] + cost, d[i - 1][j] + 1, d[i][j - 1] + 1});
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
                best = std::min(best, d[i - 2][j - 2] + 1);
            }
            d[i][j] = best;
        }
    }
    return d[m][n];
}

std::vector<std::string> nearestNames(std::string_view word,
                                      const std::vector<std::string>& candidates) {
    const std::string typed = plain(word);
    const std::size_t size = typed.size();
    const std::size_t limit = size <= 4 ? 1 : (size <= 8 ? 2 : 3);
    std::size_t nearest = limit + 1;
    std::vector<std::string> names;
    for (const std::string& candidate : candidates) {
        if (candidate.empty() || candidate == word) {
            continue;
        }
        const std::string compared = plain(candidate);
        std::size_t far = editDistance(typed, compared);
        // A name's first part, typed whole, is as near as one letter wrong.
        if (size >= 3 && compared.compare(0, size, typed) == 0 && far > 1) {
            far = 1;
        }
        if (far < nearest) {
            nearest = far;
            names.clear();
        }
        if (far == nearest) {
            names.push_back(candidate);
        }
    }
    if (nearest > limit) {
        return {};  // the nearest were collected only to be dropped: none is near enough
    }
    return names;
}

std::string didYouMean(const std::vector<std::string>& names) {
    if (names.empty()) {
        return {};
    }
    std::string words = "did you mean " + names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
        words += (i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return words + "?";
}

Found findName(std::string_view typed, const std::vector<std::string>& candidates) {
    Found found;
    if (std::find(candidates.begin(), candidates.end(), typed) != candidates.end()) {
        found.name = std::string(typed);
        return found;
    }
    // Another case, or - for _: the name meant, where only one candidate reads so.
    const std::string plainTyped = plain(typed);
    std::vector<std::string> same;
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && plain(candidate) == plainTyped) {
            same.push_back(candidate);
        }
    }
    if (same.size() == 1) {
        found.name = same.front();
        return found;
    }
    found.nearest = same.empty() ? nearestNames(typed, candidates) : same;
    return found;
}

std::string unknownName(std::string_view what, std::string_view typed,
                        const std::vector<std::string>& nearest, std::string_view listed) {
    const std::string hint = didYouMean(nearest);
    return std::string(what) + " '" + std::string(typed) + "'" +
           (hint.empty() ? "" : " (" + hint + ")") + "; " + std::string(listed);
}

}  // namespace lessons
