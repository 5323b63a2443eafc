// ./run alone: the list of programs, in the order to take them, with how far the learner is
// with each (the state of the task of their own, the experiments tried); and ./run --try alone.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace lessons {

// One line of the program list that the build writes (build/<preset>/programs.txt, see
// cmake/Lessons.cmake): "<name>\t<source file>\t<summary>".
struct Program {
    std::string name;
    std::string source;
    std::string summary;
};
std::vector<Program> readProgramList(std::istream& in);

// The programs in the order in which each builds on ideas met before; any the order does not
// name (a teacher's new program) follow in the order given.
std::vector<Program> inLearningOrder(std::vector<Program> programs);

// What mine/progress.txt keeps of one task: "<name> <id> hints=<n> passed=<checksum or ->",
// read by key, so that fields added later and lines it does not know are passed over.
struct TaskProgress {
    std::string program;
    std::string id;
    std::string passed;  // the checksum of the copy as it last passed; "-" where none ever has
};
std::vector<TaskProgress> readTaskProgress(std::istream& in);

// What mine/tried.txt keeps: "<name> <id>", an experiment that ./run --try has made.
struct Tried {
    std::string program;
    std::string id;
};
std::vector<Tried> readTried(std::istream& in);

// A file in mine/: its name ("<name>-<id>.cpp" for a task's copy) and its checksum as
// mine/progress.txt keeps a copy's (tool/progress.h).
struct Copy {
    std::string file;
    std::string checksum;
};

// How far the learner is, gathered from mine/: the tasks' progress, the experiments tried, and
// the copies there. Each task's state is the one ./run --make shows (taskState).
struct Progress {
    std::vector<TaskProgress> tasks;
    std::vector<Tried> tried;
    std::vector<Copy> copies;
};

// The lines that ./run alone prints, each within 100 columns.
std::vector<std::string> programListing(const std::vector<Program>& programs,
                                        const Progress& progress);

// The lines that ./run --try alone prints: the programs with experiments, in the order to take
// them, with how many each has (`counts`, by program) and how many of them were tried.
struct ExperimentCount {
    std::string program;
    std::size_t count = 0;
};
std::vector<std::string> experimentsListing(const std::vector<Program>& programs,
                                            const std::vector<ExperimentCount>& counts,
                                            const std::vector<Tried>& tried);

}  // namespace lessons
