// ./run --help, what to say of an option it does not have, and the keys that end what a
// program reads, which differ between systems.
#pragma once

#include <string>
#include <string_view>

namespace lessons {

// The whole of ./run --help.
std::string_view usage();

// That there is no such option as `option`, the first argument given, and where to look; for
// an option of a task's (--hint, say), where it goes.
std::string noSuchOption(const std::string& option);

// That --help (or -h, as `help` was typed) takes nothing after it, such as `extra`.
std::string helpTakesNothing(const std::string& help, const std::string& extra);

// The keys that end a program's input at this system's terminal: Ctrl-D, or on a Windows
// console Ctrl-Z and then Enter.
std::string_view endOfInputKeys();

}  // namespace lessons
