#include "programs.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "tool/progress.h"

namespace lessons {
namespace {

// Records first, as each adds one idea to a Person: setters, a constructor, inheritance, a
// virtual function. Then hierarchies, which build on inheritance: a chain, two bases, an
// abstract base. Then pointers and counts. The programs that read what is typed come last, the
// two that read one number first, then those whose input loops are the hardest reading. The
// heading of ./run's list names these groups.
constexpr std::array<const char*, 14> learningOrder = {
    "person_setters", "person_card",    "employee_card", "staff_roster", "family_heritage",
    "skills_card",    "blueprint_demo", "number_order",  "price_total",  "age_gate",
    "born_when",      "quiz",           "game",          "teller_menu"};

constexpr std::size_t lineWidth = 100;

std::vector<std::string> fields(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> all;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        all.push_back(word);
    }
    return all;
}

// Whether `id` can be a task's: small letters, digits and -. A copy that --reset kept
// ("x-y.old-20261215-230501.cpp") is not a task's copy.
bool isTaskId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// The state of the program `name`'s task, as ./run --make shows it; where it has several, the
// state of the one furthest on. Nothing for one not started, so that the list stays quiet.
std::string taskWords(const std::string& name, const Progress& progress) {
    // Each task of the program that mine/ knows of, with its pass and its copy's checksum.
    std::map<std::string, std::pair<std::string, std::optional<std::string>>> tasks;
    for (const TaskProgress& task : progress.tasks) {
        if (task.program == name) {
            tasks[task.id].first = task.passed;
        }
    }
    const std::string prefix = name + "-";
    const std::string suffix = ".cpp";
    for (const Copy& copy : progress.copies) {
        const std::string& file = copy.file;
        if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string id =
            file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        if (isTaskId(id)) {
            tasks[id].second = copy.checksum;
        }
    }
    const std::array<const char*, 3> furthestFirst = {"passes", "passed, changed", "started"};
    std::size_t best = furthestFirst.size();
    for (const auto& [id, task] : tasks) {
        const std::string state = taskState(task.first.empty() ? "-" : task.first, task.second);
        for (std::size_t i = 0; i < best; ++i) {
            if (state == furthestFirst[i]) {
                best = i;
            }
        }
    }
    return best < furthestFirst.size() ? furthestFirst[best] : "";
}

std::string triedWords(const std::string& name, const Progress& progress) {
    std::set<std::string> ids;
    for (const Tried& tried : progress.tried) {
        if (tried.program == name) {
            ids.insert(tried.id);
        }
    }
    return ids.empty() ? "" : std::to_string(ids.size());
}

// One line of the table; a summary too long for the line is cut, so that each program keeps
// to one line of a terminal.
std::string row(const std::string& name, const std::string& task, const std::string& tried,
                const std::string& summary) {
    std::ostringstream line;
    line << "  " << std::left << std::setw(16) << name << ' ' << std::setw(16) << task
         << std::setw(6) << tried << summary;
    std::string text = line.str();
    if (text.size() > lineWidth) {
        text = text.substr(0, lineWidth - 3) + "...";
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::vector<Program> readProgramList(std::istream& in) {
    std::vector<Program> programs;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> parts = fields(line, '\t');
        if (parts.size() >= 3) {
            programs.push_back({parts[0], parts[1], parts[2]});
        }
    }
    return programs;
}

std::vector<Program> inLearningOrder(std::vector<Program> programs) {
    const auto rank = [](const Program& program) {
        const auto* const found =
            std::find_if(learningOrder.begin(), learningOrder.end(),
                         [&program](const char* name) { return program.name == name; });
        return static_cast<std::size_t>(found - learningOrder.begin());
    };
    // Stable, so that the programs the order does not know keep their own order at the end.
    std::stable_sort(programs.begin(), programs.end(),
                     [&rank](const Program& a, const Program& b) { return rank(a) < rank(b); });
    return programs;
}

std::vector<TaskProgress> readTaskProgress(std::istream& in) {
    std::vector<TaskProgress> tasks;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> parts = words(line);
        if (parts.size() < 2 || parts[0].front() == '#') {
            continue;
        }
        TaskProgress task{parts[0], parts[1], "-"};
        for (std::size_t i = 2; i < parts.size(); ++i) {
            const std::size_t equals = parts[i].find('=');
            if (equals != std::string::npos && parts[i].substr(0, equals) == "passed") {
                task.passed = parts[i].substr(equals + 1);
            }
        }
        tasks.push_back(task);
    }
    return tasks;
}

std::vector<Tried> readTried(std::istream& in) {
    std::vector<Tried> tried;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> parts = words(line);
        if (parts.size() >= 2 && parts[0].front() != '#') {
            tried.push_back({parts[0], parts[1]});
        }
    }
    return tried;
}

std::vector<std::string> programListing(const std::vector<Program>& programs,
                                        const Progress& progress) {
    std::vector<std::string> lines = {
        "Usage: ./run NAME [ARGS...] runs a program (./run --help tells more). The programs, in",
        "an order that builds each idea on the ones before: records, hierarchies, pointers and",
        "counts, then the programs that read what you type:",
        row("program", "task", "tried", "what it shows")};
    for (const Program& program : inLearningOrder(programs)) {
        lines.push_back(row(program.name, taskWords(program.name, progress),
                            triedWords(program.name, progress), program.summary));
    }
    lines.emplace_back(
        "task: your own (./run --make NAME): started, passes, or passed, changed (it");
    lines.emplace_back(
        "passed, and your copy has changed since); tried: how many of its experiments");
    lines.emplace_back("you have made (./run --try NAME lists them).");
    return lines;
}

std::vector<std::string> experimentsListing(const std::vector<Program>& programs,
                                            const std::vector<ExperimentCount>& counts,
                                            const std::vector<Tried>& tried) {
    std::vector<std::string> lines = {
        "Programs with experiments (./run --try NAME lists a program's; ./run --try NAME ID",
        "makes one in a copy and runs it):"};
    Progress progress;
    progress.tried = tried;
    for (const Program& program : inLearningOrder(programs)) {
        const auto found = std::find_if(
            counts.begin(), counts.end(),
            [&program](const ExperimentCount& one) { return one.program == program.name; });
        if (found == counts.end() || found->count == 0) {
            continue;
        }
        std::string made = triedWords(program.name, progress);
        std::string line = "  " + program.name;
        line.append(program.name.size() < 16 ? 16 - program.name.size() : 0, ' ');
        line += " " + std::to_string(found->count) +
                (found->count == 1 ? " experiment" : " experiments") +
                (made.empty() ? "" : ", " + made + " tried");
        lines.push_back(line);
    }
    if (lines.size() == 2) {
        lines.emplace_back("  (none: experiments come with the programs of the project)");
    }
    return lines;
}

}  // namespace lessons
