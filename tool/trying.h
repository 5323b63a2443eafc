// ./run --try: a program's experiments (tables/<program>.toml), each made in a copy of the
// program in the build tree, compiled and run there.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/tables.h"

namespace lessons {

// An experiment as ./run --try NAME lists it: its id, the first sentence of its words, what kind
// it is ("does not compile", "undefined behaviour", or nothing), and why it cannot be made as the
// program now stands ("" where it can).
struct ExperimentItem {
    std::string id;
    std::string summary;
    std::string note;
    std::string stale;
};
std::vector<ExperimentItem> experimentItems(const std::vector<Experiment>& experiments,
                                            std::string_view program, const std::string& shown);

// The lines that ./run --try NAME writes. `advice` tells how to make a stale experiment again.
std::vector<std::string> experimentListing(const std::string& name,
                                           const std::vector<ExperimentItem>& experiments,
                                           const std::string& advice);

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

}  // namespace lessons
