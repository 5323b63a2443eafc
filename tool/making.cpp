#include "making.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace lessons {
namespace {

// "  %-16s" as printf writes it: the text, then blanks up to 16 columns; a longer one whole.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) {
        out.append(width - out.size(), ' ');
    }
    return out;
}

std::string withoutFinalColon(std::string_view text) {
    if (!text.empty() && text.back() == ':') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace

std::vector<Task> readTaskList(std::istream& in) {
    std::vector<Task> tasks;
    for (std::string line; std::getline(in, line);) {
        // Split as bash's `read` with IFS set to a tab split it: a tab is a blank to the shell, so
        // a run of tabs parts two fields, and the last field gets the rest of the line.
        std::vector<std::string> parts;
        std::size_t at = line.find_first_not_of('\t');
        while (at != std::string::npos && parts.size() < 6) {
            const std::size_t end = line.find('\t', at);
            parts.push_back(line.substr(at, end == std::string::npos ? end : end - at));
            at = end == std::string::npos ? end : line.find_first_not_of('\t', end);
        }
        if (at != std::string::npos) {
            std::string rest = line.substr(at);
            rest.erase(rest.find_last_not_of('\t') + 1);
            parts.push_back(rest);
        }
        if (parts.size() == 7) {
            tasks.push_back({parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]});
        }
    }
    return tasks;
}

std::string foldAtBlanks(std::string_view text, std::size_t width) {
    std::string out;
    std::string line;
    std::size_t column = 0;
    const auto advance = [](std::size_t at, char c) -> std::size_t {
        switch (c) {
        case '\b': return at > 0 ? at - 1 : 0;
        case '\r': return 0;
        case '\t': return at + 8 - at % 8;
        default: return at + 1;
        }
    };
    for (const char c : text) {
        if (c == '\n') {
            out += line + '\n';
            line.clear();
            column = 0;
            continue;
        }
        while (true) {
            const std::size_t next = advance(column, c);
            if (next <= width) {
                column = next;
                line += c;
                break;
            }
            const std::size_t blank = line.find_last_of(" \t");
            if (blank != std::string::npos) {
                out += line.substr(0, blank + 1) + '\n';
                line.erase(0, blank + 1);
                column = 0;
                for (const char kept : line) {
                    column = advance(column, kept);
                }
                continue;  // the character again, on the line that the rest began
            }
            if (line.empty()) {
                line += c;
                column = next;
                break;
            }
            out += line + '\n';
            line.clear();
            column = 0;
        }
    }
    return out + line;
}

std::string inColumn(std::string_view label, std::string_view text) {
    std::istringstream lines(foldAtBlanks(std::string(text) + '\n', 81));
    std::string out;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        out += first ? "  " + padded(label, 16) + " " : std::string(19, ' ');
        out += line + '\n';
        first = false;
    }
    return out;
}

std::string taskListing(const std::vector<Task>& tasks, std::string_view only,
                        const std::function<std::string(const Task&)>& stateOf) {
    std::string out;
    if (!only.empty()) {
        out.append("Tasks with ").append(only).append(" (./run --make ").append(only);
        out += " ID makes one in a copy of your own and checks it):\n";
    } else {
        out +=
            "A task for each program (./run --make NAME lists its words; ./run --make NAME ID\n"
            "makes it in a copy of your own, then checks it):\n";
    }
    bool found = false;
    for (const Task& task : tasks) {
        if (!only.empty() && task.program != only) {
            continue;
        }
        found = true;
        const std::string state = stateOf(task);
        if (!only.empty()) {
            out += inColumn(task.id, task.summary + " (" + state + ")");
        } else {
            out += "  " + padded(task.program, 16) + " " + padded(task.id, 16) + " " + state + "\n";
        }
        if (task.stale != "-") {
            out += inColumn("", "unavailable: " + withoutFinalColon(task.stale));
        }
    }
    if (!found) {
        out += "  (none: tasks come with the programs of the project, which ./run lists)\n";
    }
    return out;
}

TaskOptions readTaskOptions(const std::vector<std::string>& options) {
    TaskOptions read;
    for (const std::string& option : options) {
        if (option == "--watch" || option == "--hint" || option == "--solution" ||
            option == "--reset") {
            read.action = option;
        } else if (option == "--full") {
            read.full = true;
        } else if (option == "--yes") {
            read.yes = true;
        } else {
            throw std::runtime_error("no option '" + option +
                                     "' for a task; ./run --help tells them");
        }
    }
    return read;
}

bool staleStops(const Task& task, std::string_view action, bool copyThere) {
    return task.stale != "-" && action != "--hint" &&
           (!copyThere || action == "--solution" || action == "--reset");
}

Hints nextHint(std::string_view hints, int seenBefore) {
    const int count = static_cast<int>(std::count(hints.begin(), hints.end(), '\n'));
    Hints shown;
    shown.seen = seenBefore < count ? seenBefore + 1 : seenBefore;
    std::istringstream lines{std::string(hints)};
    int n = 0;
    for (std::string hint; n < shown.seen && std::getline(lines, hint) && !lines.eof();) {
        ++n;
        shown.text += foldAtBlanks(
            "Hint " + std::to_string(n) + " of " + std::to_string(count) + ": " + hint + "\n", 100);
    }
    shown.words = shown.seen >= count ? "that is every hint; --solution shows our solution."
                                      : "--hint again for the next one.";
    return shown;
}

std::string taskAtTop(std::string_view copy) {
    std::istringstream lines{std::string(copy)};
    std::string out;
    int rules = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line == "//") {
            if (++rules == 2) {
                break;
            }
            continue;
        }
        if (rules == 1) {
            out += line + '\n';
        }
    }
    return out;
}

std::string keptCopyName(std::string_view copy, std::string_view time) {
    std::string_view stem = copy;
    if (stem.size() >= 4 && stem.substr(stem.size() - 4) == ".cpp") {
        stem.remove_suffix(4);
    }
    return std::string(stem) + ".old-" + std::string(time) + ".cpp";
}

}  // namespace lessons
