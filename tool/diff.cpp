#include "diff.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <utility>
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

// The comparison, done as GNU diff does it so that the lines marked changed are the ones it
// marks where several edits are equally short: lines found in one file only are set aside
// first, the rest are compared by finding the middle of a shortest edit and recursing on both
// halves (Myers' algorithm), and then each run of changes is slid to where diff shows it.
class Comparison {
public:
    Comparison(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
        : lines_{&a, &b} {
        for (std::size_t f = 0; f < 2; ++f) {
            changed_[f].assign(lines_[f]->size() + 2, 0);  // a line before and after each
        }
    }

    // Marks the changed lines, which changed() then tells.
    void run() {
        std::size_t start = 0;
        const std::vector<std::string_view>& a = *lines_[0];
        const std::vector<std::string_view>& b = *lines_[1];
        while (start < a.size() && start < b.size() && a[start] == b[start]) {
            ++start;
        }
        std::size_t endA = a.size();
        std::size_t endB = b.size();
        while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
            --endA;
            --endB;
        }
        // As diff does, the region compared takes in a context's worth of the common end, where
        // a run of changes may still slide.
        const std::size_t suffix = std::min<std::size_t>(3, a.size() - endA);
        classify(start, {endA + suffix, endB + suffix});
        discardConfusingLines();
        compare(0, static_cast<long>(kept_[0].size()), 0, static_cast<long>(kept_[1].size()));
        shiftBoundaries();
    }

    bool changed(std::size_t file, std::size_t line) const { return changed_[file][line + 1] != 0; }

private:
    // Each line as a number that stands for its text, and how many lines of each file have each
    // text; [start, end) is the region compared, between the common start and end.
    void classify(std::size_t start, std::array<std::size_t, 2> end) {
        std::map<std::string_view, long> classes;
        for (std::size_t f = 0; f < 2; ++f) {
            start_ = start;
            end_[f] = end[f];
            for (std::string_view line : *lines_[f]) {
                const auto found =
                    classes.emplace(line, static_cast<long>(classes.size()) + 1).first;
                classes_[f].push_back(found->second);
            }
        }
        for (std::size_t f = 0; f < 2; ++f) {
            counts_[f].assign(classes.size() + 1, 0);
            for (long line : classes_[f]) {
                ++counts_[f][static_cast<std::size_t>(line)];
            }
        }
    }

    void mark(std::size_t file, std::size_t index) { changed_[file][index + 1] = 1; }
    char& at(std::size_t file, long index) {
        return changed_[file][static_cast<std::size_t>(index + 1)];
    }

    // A line with no match in the other file cannot be part of the common lines, and one with
    // very many matches (a blank line, a lone brace) mostly misleads: both are marked changed
    // at once and left out of the comparison, the second only within a run of the first.
    void discardConfusingLines() {
        std::array<std::vector<int>, 2> discards;
        for (std::size_t f = 0; f < 2; ++f) {
            const std::size_t end = end_[f] - start_;
            std::size_t many = 5;
            for (std::size_t tem = end / 64; (tem >>= 2) > 0;) {
                many *= 2;
            }
            discards[f].assign(end, 0);
            for (std::size_t i = 0; i < end; ++i) {
                const std::size_t matches =
                    counts_[1 - f][static_cast<std::size_t>(classes_[f][start_ + i])];
                discards[f][i] = matches == 0 ? 1 : matches > many ? 2 : 0;
            }
        }
        for (std::size_t f = 0; f < 2; ++f) {
            keepProvisionalInRuns(discards[f]);
        }
        for (std::size_t f = 0; f < 2; ++f) {
            for (std::size_t i = 0; i < discards[f].size(); ++i) {
                if (discards[f][i] == 0) {
                    kept_[f].push_back(classes_[f][start_ + i]);
                    realIndex_[f].push_back(start_ + i);
                } else {
                    mark(f, start_ + i);
                }
            }
        }
    }

    // A line with many matches (2) is set aside only amid lines with none (1), and not where
    // it is a good part of the run, nor near the run's ends.
    static void keepProvisionalInRuns(std::vector<int>& discards) {
        const long end = static_cast<long>(discards.size());
        const auto d = [&discards](long i) -> int& {
            return discards[static_cast<std::size_t>(i)];
        };
        for (long i = 0; i < end; ++i) {
            if (d(i) == 2) {
                d(i) = 0;
                continue;
            }
            if (d(i) == 0) {
                continue;
            }
            long j = i;
            long provisional = 0;
            for (; j < end && d(j) != 0; ++j) {
                provisional += d(j) == 2 ? 1 : 0;
            }
            while (j > i && d(j - 1) == 2) {
                d(--j) = 0;
                --provisional;
            }
            const long length = j - i;
            if (provisional * 4 > length) {
                while (j > i) {
                    if (d(--j) == 2) {
                        d(j) = 0;
                    }
                }
                continue;
            }
            long minimum = 1;
            for (long tem = length >> 2; (tem >>= 2) > 0;) {
                minimum <<= 1;
            }
            ++minimum;
            long consecutive = 0;
            for (j = 0; j < length; ++j) {
                if (d(i + j) != 2) {
                    consecutive = 0;
                } else if (minimum == ++consecutive) {
                    j -= consecutive;  // back to the start of the run, to keep all of it
                } else if (minimum < consecutive) {
                    d(i + j) = 0;
                }
            }
            for (int direction : {1, -1}) {
                consecutive = 0;
                for (j = 0; j < length; ++j) {
                    int& here = d(i + direction * j);
                    if (j >= 8 && here == 1) {
                        break;
                    }
                    if (here == 2) {
                        consecutive = 0;
                        here = 0;
                    } else if (here == 0) {
                        consecutive = 0;
                    } else if (++consecutive == 3) {
                        break;
                    }
                }
                if (direction == 1) {
                    i += length - 1;
                }
            }
        }
    }

    // Where a shortest edit of kept_[0][xoff, xlim) into kept_[1][yoff, ylim) crosses its
    // middle, searched from both ends at once.
    std::pair<long, long> middle(long xoff, long xlim, long yoff, long ylim) {
        const std::vector<long>& x = kept_[0];
        const std::vector<long>& y = kept_[1];
        const long offset = static_cast<long>(y.size()) + 1;
        forward_.resize(x.size() + y.size() + 3);
        backward_.resize(x.size() + y.size() + 3);
        const auto fd = [&](long diagonal) -> long& {
            return forward_[static_cast<std::size_t>(diagonal + offset)];
        };
        const auto bd = [&](long diagonal) -> long& {
            return backward_[static_cast<std::size_t>(diagonal + offset)];
        };
        const auto same = [&](long i, long j) {
            return x[static_cast<std::size_t>(i)] == y[static_cast<std::size_t>(j)];
        };
        const long dmin = xoff - ylim;
        const long dmax = xlim - yoff;
        const long fmid = xoff - yoff;
        const long bmid = xlim - ylim;
        long fmin = fmid;
        long fmax = fmid;
        long bmin = bmid;
        long bmax = bmid;
        const bool odd = ((fmid - bmid) & 1) != 0;
        fd(fmid) = xoff;
        bd(bmid) = xlim;
        for (;;) {
            if (fmin > dmin) {
                fd(--fmin - 1) = -1;
            } else {
                ++fmin;
            }
            if (fmax < dmax) {
                fd(++fmax + 1) = -1;
            } else {
                --fmax;
            }
            for (long d = fmax; d >= fmin; d -= 2) {
                const long low = fd(d - 1);
                const long high = fd(d + 1);
                long i = low < high ? high : low + 1;
                long j = i - d;
                while (i < xlim && j < ylim && same(i, j)) {
                    ++i;
                    ++j;
                }
                fd(d) = i;
                if (odd && bmin <= d && d <= bmax && bd(d) <= i) {
                    return {i, j};
                }
            }
            const long far = std::numeric_limits<long>::max();
            if (bmin > dmin) {
                bd(--bmin - 1) = far;
            } else {
                ++bmin;
            }
            if (bmax < dmax) {
                bd(++bmax + 1) = far;
            } else {
                --bmax;
            }
            for (long d = bmax; d >= bmin; d -= 2) {
                const long low = bd(d - 1);
                const long high = bd(d + 1);
                long i = low < high ? low : high - 1;
                long j = i - d;
                while (xoff < i && yoff < j && same(i - 1, j - 1)) {
                    --i;
                    --j;
                }
                bd(d) = i;
                if (!odd && fmin <= d && d <= fmax && i <= fd(d)) {
                    return {i, j};
                }
            }
        }
    }

    void compare(long xoff, long xlim, long yoff, long ylim) {
        const std::vector<long>& x = kept_[0];
        const std::vector<long>& y = kept_[1];
        const auto same = [&](long i, long j) {
            return x[static_cast<std::size_t>(i)] == y[static_cast<std::size_t>(j)];
        };
        while (xoff < xlim && yoff < ylim && same(xoff, yoff)) {
            ++xoff;
            ++yoff;
        }
        while (xoff < xlim && yoff < ylim && same(xlim - 1, ylim - 1)) {
            --xlim;
            --ylim;
        }
        if (xoff == xlim) {
            for (; yoff < ylim; ++yoff) {
                mark(1, realIndex_[1][static_cast<std::size_t>(yoff)]);
            }
        } else if (yoff == ylim) {
            for (; xoff < xlim; ++xoff) {
                mark(0, realIndex_[0][static_cast<std::size_t>(xoff)]);
            }
        } else {
            const auto [xmid, ymid] = middle(xoff, xlim, yoff, ylim);
            compare(xoff, xmid, yoff, ymid);
            compare(xmid, xlim, ymid, ylim);
        }
    }

    // Slides each run of changes over equal lines: up to merge with the run before, down as
    // far as it goes (merging with the runs after), then back up to where it lines up with a
    // run of changes in the other file, if it can.
    void shiftBoundaries() {
        for (std::size_t f = 0; f < 2; ++f) {
            const std::size_t o = 1 - f;
            const long end = static_cast<long>(end_[f]);
            const long first = static_cast<long>(start_);
            const auto same = [&](long i, long j) {
                return classes_[f][static_cast<std::size_t>(i)] ==
                       classes_[f][static_cast<std::size_t>(j)];
            };
            long i = first;
            long j = first;
            for (;;) {
                while (i < end && !at(f, i)) {
                    while (at(o, j++)) {
                    }
                    ++i;
                }
                if (i == end) {
                    break;
                }
                long start = i;
                while (at(f, ++i)) {
                }
                while (at(o, j)) {
                    ++j;
                }
                long corresponding = end;
                long runLength = 0;
                do {
                    runLength = i - start;
                    while (start > first && same(start - 1, i - 1)) {
                        at(f, --start) = 1;
                        at(f, --i) = 0;
                        while (at(f, start - 1)) {
                            --start;
                        }
                        while (at(o, --j)) {
                        }
                    }
                    corresponding = at(o, j - 1) ? i : end;
                    while (i != end && same(start, i)) {
                        at(f, start++) = 0;
                        at(f, i++) = 1;
                        while (at(f, i)) {
                            ++i;
                        }
                        while (at(o, ++j)) {
                            corresponding = i;
                        }
                    }
                } while (runLength != i - start);
                while (corresponding < i) {
                    at(f, --start) = 1;
                    at(f, --i) = 0;
                    while (at(o, --j)) {
                    }
                }
            }
        }
    }

    std::array<const std::vector<std::string_view>*, 2> lines_;
    std::array<std::vector<char>, 2> changed_;  // from the line before the first, in whole files
    std::size_t start_ = 0;                     // the first line after the common start
    std::array<std::size_t, 2> end_{};          // and the first of the common end
    std::array<std::vector<long>, 2> classes_;  // of every line
    std::array<std::vector<std::size_t>, 2> counts_;
    std::array<std::vector<long>, 2> kept_;  // the classes of the lines not set aside
    std::array<std::vector<std::size_t>, 2> realIndex_;
    std::vector<long> forward_;
    std::vector<long> backward_;
};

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
    Comparison comparison(linesA, linesB);
    comparison.run();
    const auto deleted = [&comparison](std::size_t line) { return comparison.changed(0, line); };
    const auto inserted = [&comparison](std::size_t line) { return comparison.changed(1, line); };

    // The changes, each a run of lines deleted from a and inserted from b between two lines
    // that both keep: [fromA, toA) and [fromB, toB).
    struct Change {
        std::size_t fromA, toA, fromB, toB;
    };
    std::vector<Change> changes;
    for (std::size_t i = 0, j = 0; i < linesA.size() || j < linesB.size();) {
        if (!deleted(i) && !inserted(j)) {
            ++i;
            ++j;
            continue;
        }
        Change change{i, i, j, j};
        while (change.toA < linesA.size() && deleted(change.toA)) {
            ++change.toA;
        }
        while (change.toB < linesB.size() && inserted(change.toB)) {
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
