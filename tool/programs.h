// ./run alone: the list of programs, in the order to take them, with how far the learner is
// with each (the task of their own passed or begun, the experiments tried).
#pragma once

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

// How far the learner is, gathered from mine/: the tasks' progress, the experiments tried, and
// the names of the copies there ("<name>-<id>.cpp"). As ./run --make counts it, a task is begun
// where its copy is, and passed once a check of it has passed, whatever changed after.
struct Progress {
    std::vector<TaskProgress> tasks;
    std::vector<Tried> tried;
    std::vector<std::string> copies;
};

// The lines that ./run alone prints, each within 100 columns.
std::vector<std::string> programListing(const std::vector<Program>& programs,
                                        const Progress& progress);

}  // namespace lessons
