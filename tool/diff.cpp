#include "diff.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace lessons {
namespace {

using Lines = std::vector<std::string_view>;

// For each line of a text, whether the edit deletes it (in a) or inserts it (in b).
using Marks = std::vector<bool>;

// A shortest edit, found as Myers found it ("An O(ND) Difference Algorithm", 1986).
//
// Lay a's lines along the top of a grid and b's down its side. A step right deletes a line of
// a, a step down inserts a line of b, and a step along a diagonal, where a[x] == b[y], keeps a
// line: it costs nothing. A shortest edit is a path from the top-left corner (0, 0) to the
// bottom-right (n, m) with the fewest steps right or down. The points where x - y = k make
// diagonal k. With d steps, a path can end on diagonals -d, -d + 2, ..., d only, and on each of
// them only the point furthest down it matters: from there the rest of the path is never longer.
// So round d keeps, for each diagonal, the furthest x that d steps reach, found from round d - 1:
// one step from a neighbouring diagonal, then along the diagonal while the lines agree. The
// first round that reaches the corner gives the length of a shortest edit, and the rounds kept
// let the path be walked back from the corner to say which lines it deletes and inserts.
class ShortestEdit {
public:
    ShortestEdit(const Lines& a, const Lines& b)
        : a_(a),
          b_(b),
          n_(static_cast<std::ptrdiff_t>(a.size())),
          m_(static_cast<std::ptrdiff_t>(b.size())) {}

    // Marks the lines that a shortest edit deletes from a and inserts from b: the path walked
    // back from the corner, round by round, each step found again as the search found it.
    std::array<Marks, 2> marks() const {
        const std::vector<Round> rounds = search();
        std::array<Marks, 2> changed{Marks(a_.size()), Marks(b_.size())};
        std::ptrdiff_t k = n_ - m_;
        for (std::size_t d = rounds.size() - 1; d > 0; --d) {
            const Step step = *stepOnto(rounds[d - 1], k);  // there is one: the path took it
            if (step.down) {
                changed[1][static_cast<std::size_t>(step.y - 1)] = true;
                ++k;
            } else {
                changed[0][static_cast<std::size_t>(step.x - 1)] = true;
                --k;
            }
        }
        return changed;
    }

private:
    static constexpr std::ptrdiff_t unreached = -1;

    // The furthest x reached on each diagonal k in one round d: entry k + d, for k from -d to d.
    using Round = std::vector<std::ptrdiff_t>;

    static std::ptrdiff_t furthest(const Round& round, std::ptrdiff_t k) {
        const auto d = static_cast<std::ptrdiff_t>(round.size() / 2);
        return k < -d || k > d ? unreached : round[static_cast<std::size_t>(k + d)];
    }

    // A step right or down, and the point (x, y) it ends at.
    struct Step {
        bool down;
        std::ptrdiff_t x;
        std::ptrdiff_t y;
    };

    // The step onto diagonal k from the round before: down from diagonal k + 1 or right from
    // k - 1, whichever ends further along; down where they tie, and never off the grid. None
    // where neither neighbour was reached.
    std::optional<Step> stepOnto(const Round& before, std::ptrdiff_t k) const {
        const std::ptrdiff_t above = furthest(before, k + 1);
        const std::ptrdiff_t left = furthest(before, k - 1);
        const bool canGoDown = above != unreached && above - (k + 1) < m_;
        const bool canGoRight = left != unreached && left < n_;
        if (canGoDown && (!canGoRight || above >= left + 1)) {
            return Step{true, above, above - k};
        }
        if (canGoRight) {
            return Step{false, left + 1, left + 1 - k};
        }
        return std::nullopt;
    }

    // From (x, y) along the diagonal while the lines agree; the x it stops at.
    std::ptrdiff_t alongDiagonal(std::ptrdiff_t x, std::ptrdiff_t y) const {
        while (x < n_ && y < m_ &&
               a_[static_cast<std::size_t>(x)] == b_[static_cast<std::size_t>(y)]) {
            ++x;
            ++y;
        }
        return x;
    }

    // The rounds, from round 0 to the first that reaches the corner.
    std::vector<Round> search() const {
        std::vector<Round> rounds{Round{alongDiagonal(0, 0)}};
        for (std::ptrdiff_t d = 1; furthest(rounds.back(), n_ - m_) != n_; ++d) {
            Round round(static_cast<std::size_t>(2 * d + 1), unreached);
            for (std::ptrdiff_t k = -d; k <= d; k += 2) {
                if (const std::optional<Step> step = stepOnto(rounds.back(), k)) {
                    round[static_cast<std::size_t>(k + d)] = alongDiagonal(step->x, step->y);
                }
            }
            rounds.push_back(std::move(round));
        }
        return rounds;
    }

    const Lines& a_;
    const Lines& b_;
    std::ptrdiff_t n_;
    std::ptrdiff_t m_;
};

// Lines [start, end) of one text, all of them changed.
struct Run {
    std::size_t start;
    std::size_t end;
};

// The run moved one line down or up, which leaves the edit as long as it was where the line it
// gives up equals the line it takes in.
void stepDown(Marks& changed, Run& run) {
    changed[run.start++] = false;
    changed[run.end++] = true;
}

void stepUp(Marks& changed, Run& run) {
    changed[--run.start] = true;
    changed[--run.end] = false;
}

// The run slid up as far as it goes and then down as far as it goes, taking in each run that it
// meets on the way; again while that makes it longer, since a longer run may slide further.
Run slideToTheBottom(const Lines& lines, Marks& changed, Run run) {
    const std::size_t n = lines.size();
    std::size_t size = 0;
    do {
        size = run.end - run.start;
        while (run.start > 0 && lines[run.start - 1] == lines[run.end - 1]) {
            stepUp(changed, run);
            while (run.start > 0 && changed[run.start - 1]) {
                --run.start;
            }
        }
        while (run.end < n && lines[run.start] == lines[run.end]) {
            stepDown(changed, run);
            while (run.end < n && changed[run.end]) {
                ++run.end;
            }
        }
    } while (size != run.end - run.start);
    return run;
}

// Which gaps between the lines that both texts keep hold a change: gap g is the one after the
// g-th line kept, and it is the same gap in both texts.
std::vector<bool> gapsWithChanges(const Marks& changed) {
    std::vector<bool> gaps(1);
    for (bool line : changed) {
        if (line) {
            gaps.back() = true;
        } else {
            gaps.push_back(false);
        }
    }
    return gaps;
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Whether the run starts at a blank line or just after one (or at the start of the text) and
// ends at a blank line or just before one (or at the end of the text): whole blocks of code.
bool betweenBlankLines(const Lines& lines, Run run) {
    const bool top = run.start == 0 || isBlank(lines[run.start - 1]) || isBlank(lines[run.start]);
    const bool bottom =
        run.end == lines.size() || isBlank(lines[run.end - 1]) || isBlank(lines[run.end]);
    return top && bottom;
}

// How many lines up from the lowest place the run goes. The first place, counted from the
// lowest, where it lies in one gap with a change of the other text, so that lines replaced by
// others read as one change; else the first where it stands between blank lines; else the
// lowest, which in code mostly ends a change where a block ends.
std::size_t placeOf(const Lines& lines, const Marks& changed, Run lowest,
                    const std::vector<bool>& otherGaps) {
    std::size_t room = 0;
    while (room < lowest.start && lines[lowest.start - room - 1] == lines[lowest.end - room - 1]) {
        ++room;
    }
    // Each line up passes one kept line, from before the run to after it.
    const auto gap = static_cast<std::size_t>(std::count(
        changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(lowest.start), false));
    for (std::size_t up = 0; up <= room; ++up) {
        if (otherGaps[gap - up]) {
            return up;
        }
    }
    for (std::size_t up = 0; up <= room; ++up) {
        if (betweenBlankLines(lines, Run{lowest.start - up, lowest.end - up})) {
            return up;
        }
    }
    return 0;
}

// A shortest edit is seldom the only one. Where the line before a run of changed lines equals
// its last line, or the line after it its first, the run can slide without making the edit
// longer: adding a "}" to "}", "}" may mark any of the three as new, and a function added after
// another may start at the other's "}", at the blank line or at its own first line. Each run
// goes where it reads best (placeOf), after the runs before it in the same text have gone
// where they go.
void slideRuns(const Lines& lines, Marks& changed, const Marks& otherChanged) {
    const std::vector<bool> otherGaps = gapsWithChanges(otherChanged);
    std::size_t line = 0;
    while (line < lines.size()) {
        if (!changed[line]) {
            ++line;
            continue;
        }
        Run run{line, line + 1};
        while (run.end < lines.size() && changed[run.end]) {
            ++run.end;
        }
        run = slideToTheBottom(lines, changed, run);
        const std::size_t up = placeOf(lines, changed, run, otherGaps);
        for (std::size_t step = 0; step < up; ++step) {
            stepUp(changed, run);
        }
        line = run.end;
    }
}

// The lines changed, each run of lines deleted from a and inserted from b between two lines
// that both keep: [fromA, toA) and [fromB, toB).
struct Change {
    std::size_t fromA, toA, fromB, toB;
};

std::vector<Change> changesOf(const Marks& deleted, const Marks& inserted) {
    std::vector<Change> changes;
    for (std::size_t i = 0, j = 0; i < deleted.size() || j < inserted.size();) {
        const bool deletes = i < deleted.size() && deleted[i];
        const bool inserts = j < inserted.size() && inserted[j];
        if (!deletes && !inserts) {
            ++i;
            ++j;
            continue;
        }
        Change change{i, i, j, j};
        while (change.toA < deleted.size() && deleted[change.toA]) {
            ++change.toA;
        }
        while (change.toB < inserted.size() && inserted[change.toB]) {
            ++change.toB;
        }
        changes.push_back(change);
        i = change.toA;
        j = change.toB;
    }
    return changes;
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

constexpr std::size_t context = 3;

// The hunk of changes [first, last], with the context around them: its header, then a's lines
// kept (" ") and deleted ("-") and b's inserted ("+") in order.
void addHunk(std::string& out, const Lines& a, const Lines& b, const std::vector<Change>& changes,
             std::size_t first, std::size_t last) {
    const std::size_t before = std::min(context, changes[first].fromA);
    const std::size_t startA = changes[first].fromA - before;
    const std::size_t startB = changes[first].fromB - before;
    const std::size_t endA = std::min(a.size(), changes[last].toA + context);
    const std::size_t endB = changes[last].toB + (endA - changes[last].toA);
    out += "@@ -" + range(startA, endA - startA) + " +" + range(startB, endB - startB) + " @@\n";
    std::size_t i = startA;
    for (std::size_t c = first; c <= last; ++c) {
        for (; i < changes[c].fromA; ++i) {
            addLine(out, ' ', a[i]);
        }
        for (; i < changes[c].toA; ++i) {
            addLine(out, '-', a[i]);
        }
        for (std::size_t j = changes[c].fromB; j < changes[c].toB; ++j) {
            addLine(out, '+', b[j]);
        }
    }
    for (; i < endA; ++i) {
        addLine(out, ' ', a[i]);
    }
}

}  // namespace

std::string unifiedDiff(std::string_view labelA, std::string_view a, std::string_view labelB,
                        std::string_view b) {
    const Lines linesA = linesWithEnds(a);
    const Lines linesB = linesWithEnds(b);
    std::array<Marks, 2> changed = ShortestEdit(linesA, linesB).marks();
    slideRuns(linesA, changed[0], changed[1]);
    slideRuns(linesB, changed[1], changed[0]);
    const std::vector<Change> changes = changesOf(changed[0], changed[1]);
    if (changes.empty()) {
        return "";
    }
    std::string out = "--- " + std::string(labelA) + "\n+++ " + std::string(labelB) + "\n";
    for (std::size_t first = 0; first < changes.size();) {
        // Changes no more than twice the context apart share a hunk, their contexts touching
        // or overlapping.
        std::size_t last = first;
        while (last + 1 < changes.size() &&
               changes[last + 1].fromA - changes[last].toA <= 2 * context) {
            ++last;
        }
        addHunk(out, linesA, linesB, changes, first, last);
        first = last + 1;
    }
    return out;
}

}  // namespace lessons
