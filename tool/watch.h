// ./run --make NAME ID --watch: the check again each time the copy is saved, or Enter pressed,
// until q or Ctrl-C. A save is found by polling the copy's size, time and contents: change
// notifications miss saves on some file systems (a folder shared with a virtual machine, say),
// and a time alone misses a second save within the same tick of a coarse clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tool/keys.h"

namespace lessons {

// What the watcher knows of the copy at one moment.
struct FileState {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    std::string contents;
};
FileState fileState(const std::filesystem::path& file);

// What to do after one wait: end (q), check now (Enter), check after a save (the copy is not as
// it was when the last check began), or wait on.
enum class WatchStep { end, checkNow, checkSaved, wait };
WatchStep nextStep(const FileState& seen, const FileState& now, Key key);

// Whether the screen is cleared before each check, so that the check stands alone on it: where
// the output is a terminal that can be cleared, which TERM=dumb (Emacs' shell, say) says it
// cannot. `term` is TERM's value, null where it is not set.
bool clearsScreen(bool atTerminal, const char* term);

// What ./run says as each check begins, at once: a check takes a few seconds.
std::string checkingWords(const std::string& shown);

// Runs `check` on the copy, then again at each save or Enter; shows `shown` (the copy as the
// learner names it) in its words between checks. Ends with status 0, at q or Ctrl-C.
int watchCopy(const std::filesystem::path& copy, const std::string& shown,
              const std::function<void()>& check);

}  // namespace lessons
