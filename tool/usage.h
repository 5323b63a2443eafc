// ./run --help, and what to say of an option it does not have.
#pragma once

#include <string>
#include <string_view>

namespace lessons {

// The whole of ./run --help.
std::string_view usage();

// That there is no such option as `option`, the first argument given, and where to look.
std::string noSuchOption(const std::string& option);

}  // namespace lessons
