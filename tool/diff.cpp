#include "diff.h"

#include <algorithm>
#include <vector>

namespace lessons {
namespace {

// Each line with its line end, so that a last line without one differs from the same words
// with one, as diff sees it.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, size));
        text.remove_prefix(size);
    }
    return lines;
}

// Marks the lines of `a` and `b` that a shortest edit leaves out of their longest common
// subsequence: Myers' O(ND) algorithm, on what lies between the common start and end.
void markChanges(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b,
                 std::vector<bool>& deleted, std::vector<bool>& inserted) {
    std::size_t start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start]) {
        ++start;
    }
    std::size_t endA = a.size();
    std::size_t endB = b.size();
    while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
        --endA;
        --endB;
    }
    const long n = static_cast<long>(endA - start);
    const long m = static_cast<long>(endB - start);
    const auto same = [&](long x, long y) {
        return a[start + static_cast<std::size_t>(x)] == b[start + static_cast<std::size_t>(y)];
    };
    const long offset = n + m + 1;
    std::vector<long> reach(static_cast<std::size_t>(2 * offset + 1), 0);
    std::vector<std::vector<long>> trace;  // `reach` before each round, to walk back through
    long d = 0;
    for (;; ++d) {
        trace.push_back(reach);
        bool done = false;
        for (long k = -d; k <= d && !done; k += 2) {
            long x = 0;
            const auto at = [&](long diagonal) -> long& {
                return reach[static_cast<std::size_t>(diagonal + offset)];
            };
            if (k == -d || (k != d && at(k - 1) < at(k + 1))) {
                x = at(k + 1);  // a line of b inserted
            } else {
                x = at(k - 1) + 1;  // a line of a deleted
            }
            long y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
            }
            at(k) = x;
            done = x >= n && y >= m;
        }
        if (done) {
            break;
        }
    }
    // Back from the end: each round took one step off the diagonal it came from.
    long x = n;
    long y = m;
    for (; d > 0; --d) {
        const std::vector<long>& before = trace[static_cast<std::size_t>(d)];
        const auto at = [&](long diagonal) {
            return before[static_cast<std::size_t>(diagonal + offset)];
        };
        const long k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const long previousK = down ? k + 1 : k - 1;
        const long previousX = at(previousK);
        const long previousY = previousX - previousK;
        x = previousX;
        y = previousY;
        if (down) {
            inserted[start + static_cast<std::size_t>(y)] = true;
        } else {
            deleted[start + static_cast<std::size_t>(x)] = true;
        }
    }
}

// "3,7" for lines 3 to 9, "3" for line 3 alone, "2,0" for none after line 2, as diff numbers a
// hunk's lines.
std::string range(std::size_t first, std::size_t count) {
    if (count == 1) {
        return std::to_string(first + 1);
    }
    return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

void addLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (line.empty() || line.back() != '\n') {
        out += "\n\\ No newline at end of file\n";
    }
}

}  // namespace

std::string unifiedDiff(std::string_view labelA, std::string_view a, std::string_view labelB,
                        std::string_view b) {
    constexpr std::size_t context = 3;
    const std::vector<std::string_view> linesA = linesOf(a);
    const std::vector<std::string_view> linesB = linesOf(b);
    std::vector<bool> deleted(linesA.size() + 1, false);
    std::vector<bool> inserted(linesB.size() + 1, false);
    markChanges(linesA, linesB, deleted, inserted);

    // The changes, each a run of lines deleted from a and inserted from b between two lines
    // that both keep: [fromA, toA) and [fromB, toB).
    struct Change {
        std::size_t fromA, toA, fromB, toB;
    };
    std::vector<Change> changes;
    for (std::size_t i = 0, j = 0; i < linesA.size() || j < linesB.size();) {
        if (!deleted[i] && !inserted[j]) {
            ++i;
            ++j;
            continue;
        }
        Change change{i, i, j, j};
        while (change.toA < linesA.size() && deleted[change.toA]) {
            ++change.toA;
        }
        while (change.toB < linesB.size() && inserted[change.toB]) {
            ++change.toB;
        }
        changes.push_back(change);
        i = change.toA;
        j = change.toB;
    }
    if (changes.empty()) {
        return "";
    }

    std::string out = "--- " + std::string(labelA) + "\n+++ " + std::string(labelB) + "\n";
    for (std::size_t first = 0; first < changes.size();) {
        // Changes no more than twice the context apart share a hunk.
        std::size_t last = first;
        while (last + 1 < changes.size() &&
               changes[last + 1].fromA - changes[last].toA <= 2 * context) {
            ++last;
        }
        const std::size_t before = std::min(context, changes[first].fromA);
        const std::size_t startA = changes[first].fromA - before;
        const std::size_t startB = changes[first].fromB - before;
        const std::size_t endA = std::min(linesA.size(), changes[last].toA + context);
        const std::size_t endB = changes[last].toB + (endA - changes[last].toA);
        out +=
            "@@ -" + range(startA, endA - startA) + " +" + range(startB, endB - startB) + " @@\n";
        std::size_t i = startA;
        for (std::size_t c = first; c <= last; ++c) {
            for (; i < changes[c].fromA; ++i) {
                addLine(out, ' ', linesA[i]);
            }
            for (; i < changes[c].toA; ++i) {
                addLine(out, '-', linesA[i]);
            }
            for (std::size_t j = changes[c].fromB; j < changes[c].toB; ++j) {
                addLine(out, '+', linesB[j]);
            }
        }
        for (; i < endA; ++i) {
            addLine(out, ' ', linesA[i]);
        }
        first = last + 1;
    }
    return out;
}

}  // namespace lessons
