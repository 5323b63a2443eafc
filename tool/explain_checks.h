// The test build's hidden options of lessons for the plain words and the tidying of the
// compiler's messages: each compiles a program with the build tree's recipe, as ./run would,
// and checks what the very code that learners run says of it.
#pragma once

#include <string>
#include <vector>

namespace lessons {

// --explain MESSAGES COMPILER FOLDER RECIPE prints what explainMessages says of the messages in
// the file MESSAGES. --check-explanation RECIPE=.. SOURCE=.. ENTRY=.. LINE=.. OR_NONE=ON|OFF
// UNPROVEN=ON|OFF checks one entry of the catalogue, or a near miss, or an unknown fault (see
// explain/CMakeLists.txt), and --check-tidy RECIPE=.. FOLDER=.. how ./run trims the messages.
// Each returns the status to exit with.
int explainCommand(const std::vector<std::string>& arguments);
int checkExplanation(const std::vector<std::string>& arguments);
int checkTidy(const std::vector<std::string>& arguments);

}  // namespace lessons
