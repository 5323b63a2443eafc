// --watch's decision after each wait, fed the copy's states and the key pressed: no files, no
// clock, no terminal.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/watch.h"

namespace {

using lessons::FileState;
using lessons::Key;
using lessons::WatchStep;

TEST(ToolWatch, ChecksAgainAtASaveOrEnterAndEndsAtQ) {
    const auto at = [](int seconds) {
        return std::filesystem::file_time_type{} + std::chrono::seconds(seconds);
    };
    const FileState seen{true, 5, at(10), "int x"};
    struct Case {
        const char* what;
        FileState now;
        Key key;
        WatchStep step;
    };
    const std::vector<Case> cases = {
        {"nothing new", seen, Key::none, WatchStep::wait},
        {"another key", seen, Key::other, WatchStep::wait},
        {"Enter", seen, Key::enter, WatchStep::checkNow},
        {"q", seen, Key::quit, WatchStep::end},
        {"q beside a save", {true, 6, at(11), "int xy"}, Key::quit, WatchStep::end},
        {"a save that grew it", {true, 6, at(11), "int xy"}, Key::none, WatchStep::checkSaved},
        {"a save within the same tick",
         {true, 5, at(10), "int y"},
         Key::none,
         WatchStep::checkSaved},
        {"the same bytes saved again",
         {true, 5, at(12), "int x"},
         Key::none,
         WatchStep::checkSaved},
        {"the copy gone", FileState{}, Key::none, WatchStep::checkSaved},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::nextStep(seen, one.now, one.key), one.step) << one.what;
    }
    EXPECT_EQ(lessons::nextStep(FileState{}, FileState{}, Key::none), WatchStep::wait);
}

TEST(ToolWatch, ClearsTheScreenOnlyWhereATerminalCanBeCleared) {
    EXPECT_TRUE(lessons::clearsScreen(true, "xterm-256color"));
    EXPECT_TRUE(lessons::clearsScreen(true, nullptr));  // a Windows console has no TERM
    EXPECT_FALSE(lessons::clearsScreen(true, "dumb"));  // Emacs' shell, say: escapes as text
    EXPECT_FALSE(lessons::clearsScreen(false, "xterm"));
    // Said at once, since a check takes some seconds.
    EXPECT_EQ(lessons::checkingWords("mine/quiz-fifth.cpp"),
              "./run: checking mine/quiz-fifth.cpp...\n");
}

}  // namespace
