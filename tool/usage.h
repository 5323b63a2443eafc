// ./run --help, and what to say of a job that the tool does not do yet.
#pragma once

#include <string>
#include <string_view>

namespace lessons {

// The whole of ./run --help.
std::string_view usage();

// For a job that bash still does (--try, --make): that it needs ./run in bash today, and how to
// do it with CMake alone; for any other option, that there is no such option. `job` is the first
// argument given, an option.
std::string notHereYet(const std::string& job);

}  // namespace lessons
