/*
 * Takes a snapshot of a file, weighs a later one and a key press against it, and repeats a check
 * accordingly. After each check the loop polls until the step is no longer to wait, then either
 * returns or starts over with a fresh snapshot.
 */
#include "tool/watch.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string_view>
#include <thread>

#include "tool/say.h"
#include "tool/text.h"

namespace lessons {

namespace fs = std::filesystem;

// A file that cannot be read or opened gives a state with `exists` false and size 0, so its
// vanishing or return counts as a change.
FileState fileState(const fs::path& file) {
    FileState state;
    std::error_code error;
    state.time = fs::last_write_time(file, error);
    if (error) {
        return state;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return state;
    }
    state.exists = true;
    state.contents = readAll(in);
    state.size = state.contents.size();
    return state;
}

// Keys come first: q ends even when a save arrives in the same round.
WatchStep nextStep(const FileState& seen, const FileState& now, Key key) {
    if (key == Key::quit) {
        return WatchStep::end;
    }
    if (key == Key::enter) {
        return WatchStep::checkNow;
    }
    // Saved again with the same bytes is a save too: the learner asked for a check by saving.
    const bool saved = now.exists != seen.exists || now.size != seen.size ||
                       now.time != seen.time || now.contents != seen.contents;
    return saved ? WatchStep::checkSaved : WatchStep::wait;
}

// The null test must precede the string_view, which cannot be built from null.
bool clearsScreen(bool atTerminal, const char* term) {
    return atTerminal && (term == nullptr || std::string_view(term) != "dumb");
}

std::string checkingWords(const std::string& shown) {
    return said("checking " + shown + "...");
}

int watchCopy(const fs::path& copy, const std::string& shown, const std::function<void()>& check) {
    using namespace std::chrono_literals;
    endQuietlyOnInterrupt();
    const bool clear = clearsScreen(outputIsTerminal(), std::getenv("TERM"));
    while (true) {
        if (clear) {
            // Flushed before the words go to cerr, or a late clear could wipe them.
            std::cout << "\033[H\033[2J" << std::flush;
        }
        std::cerr << checkingWords(shown) << std::flush;
        // Taken before the check, so that an edit made while it runs differs from `seen` and
        // starts another.
        const FileState seen = fileState(copy);
        try {
            check();
        } catch (const std::exception& error) {
            // What ends a check (a compiler that cannot start, say) ends only that check.
            std::cerr << said(error.what());
        }
        std::cerr << said("watching " + shown +
                          ": each save checks it again; Enter checks it now, q (or Ctrl-C) ends.");
        KeyReader keys;
        for (WatchStep step = WatchStep::wait; step == WatchStep::wait;) {
            // The copy may be read before or after the wait; a save missed now is found next
            // round, since `seen` stays fixed.
            step = nextStep(seen, fileState(copy), keys.wait(500ms));
            if (step == WatchStep::end) {
                return 0;
            }
            if (step == WatchStep::checkSaved) {
                std::this_thread::sleep_for(200ms);  // let the editor finish writing
            }
        }
    }
}

}  // namespace lessons
