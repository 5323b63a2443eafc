// ./run --try: a program's experiments, each made in a copy of the program (in the build tree)
// and run there; and, for the test build, the check that an experiment does what it says.
#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// One line of the experiments list that the configure writes (build/try/experiments.txt, see
// cmake/Experiments.cmake), fields split at tabs; "-" stands for an empty field.
struct Experiment {
    std::string program;
    std::string id;
    std::string kind;  // output, fails or undefined
    std::string target;
    std::string source;     // the program's file, from the project's folder
    std::string copy;       // the changed copy, in the build tree
    std::string sanitized;  // for undefined: yes where the compiler has the sanitizers, else no
    std::string pattern;    // for fails: what the compiler's messages must match
    std::string summary;    // the first sentence of its entry in the Try paragraph
    std::string lesson;     // the rest of it
    std::string stale;      // why it cannot be made as the source stands
};
std::vector<Experiment> readExperiments(std::istream& in);

// The lines that ./run --try NAME writes. `staleAdvice` tells how to make a stale experiment
// again, given the program's source.
std::vector<std::string> experimentListing(
    const std::string& name, const std::vector<Experiment>& experiments,
    const std::function<std::string(const std::string&)>& staleAdvice);

// True when a program's source reads standard input, as far as its text tells: it names cin,
// stdin, scanf or getchar as a word of its own.
bool readsInput(std::string_view source);

// The lines of an experiment's input, quoted, for a learner to type: "1990", "x".
std::string typedLines(std::string_view input);

// The closing part of --try's output, the lesson in plain words, set off from what came before
// by a blank line (or by ending a last line that has no line end).
std::string why(std::string_view lesson);

// mine/tried.txt with "NAME ID" added, where it is not there yet.
std::string withTried(std::string_view tried, const std::string& name, const std::string& id);

// ./run --try NAME [ID [--full] [ARGS...]]: the status that ./run ends with.
int tryExperiment(const std::filesystem::path& root, const std::vector<std::string>& arguments);

// lessons --check-experiment PROBLEMS [BUILD_DIR TARGET PROGRAM INPUT
// (output|fails|warns|undefined) FILE]: the test of one experiment (see
// cmake/Experiments.cmake). PROBLEMS names what the configure found wrong with it, any of which
// fails the check. Then, for output, the changed program (built with everything else) writes
// exactly FILE's bytes with INPUT as its standard input and ends with status 0; for fails,
// building TARGET in BUILD_DIR fails with a compiler message that matches FILE's regular
// expression; for warns, it succeeds with a message that matches, which ./run explains in plain
// words (what the program then does is undefined, so it is not run); for undefined, the
// program, built with the sanitizers, is stopped by them with a report that matches FILE's
// regular expression. 0 where it does; else 1, with what went wrong on standard error.
int checkExperiment(const std::vector<std::string>& arguments);

// The report of a program that did not write what an experiment says: where the two first
// differ, and the two texts, whole where they are short, else the lines around the difference.
std::string outputMismatch(std::string_view expected, std::string_view written);

}  // namespace lessons
