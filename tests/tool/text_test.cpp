// Text and its files as every job reads and writes them: lines, and files written whole or not
// at all, with a sentence for what went wrong.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/paths.h"
#include "tool/say.h"
#include "tool/text.h"

namespace {

namespace fs = std::filesystem;

// Checks how text is split into lines, and how files are written, read and renamed, on real files.
// The splitting needs no disk. The file tests share a fixture that gives each of them an empty
// folder of its own before it starts and removes it afterwards, so they can run in any order.
// Failures arrive as exceptions whose words are checked in part.
TEST(ToolText, SplitsLines) {
    struct Case {
        std::string text;
        bool crlf;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not open another: "\n" is one empty line, and "a\nb" has
    // two lines with or without an end after b. The CR of a CR LF stays in the line unless crlf is
    // set.
    const std::vector<Case> cases = {
        {"", false, {}},
        {"\n", false, {""}},
        {"a\nb", false, {"a", "b"}},
        {"a\n\nb\n", false, {"a", "", "b"}},
        {"a\r\nb\r\n", false, {"a\r", "b\r"}},
        {"a\r\nb\r\n", true, {"a", "b"}},
        {"a\rb\r", true, {"a\rb\r"}},  // a CR alone, or at the very end, is not a line end
    };
    for (const Case& one : cases) {
        const auto lines = lessons::linesOf(one.text, one.crlf);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), one.lines)
            << "text: \"" << one.text << "\", crlf " << one.crlf;
    }
}

class ToolTextFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder's name, which keeps the tests of this
        // fixture apart.
        folder = fs::temp_directory_path() /
                 ("lessons-text-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left; a folder that is not there
        // is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(ToolTextFiles, WritesWholeAndLeavesNothingBeside) {
    // SetUp does not make "deep", so the first write has to create it. The second replaces the
    // whole content.
    const fs::path file = folder / "deep" / "progress.txt";
    lessons::writeTextSafely(file, "one\n");
    lessons::writeTextSafely(file, "two\n");
    EXPECT_EQ(lessons::readText(file), "two\n");
    // The one entry is progress.txt itself, so no helper file of either write remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(ToolTextFiles, NamesTheFileAndTheTroubleInOneSentence) {
    fs::create_directories(folder / "progress.txt");  // a folder where a file should be
    // Runs a job and returns its Failure's words. A job that does not fail gives a text in which
    // none of the searches below finds its words.
    const auto sentence = [](const auto& job) {
        try {
            job();
        } catch (const lessons::Failure& failure) {
            return std::string(failure.what());
        }
        return std::string("(no failure)");
    };
    const std::string written =
        sentence([&] { lessons::writeTextSafely(folder / "progress.txt", "x"); });
    EXPECT_NE(written.find("cannot write " + lessons::utf8(folder / "progress.txt")),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("a folder where a file should be"), std::string::npos) << written;
    const std::string read = sentence([&] { lessons::readText(folder / "progress.txt"); });
    EXPECT_NE(read.find("a folder where a file should be"), std::string::npos) << read;
    const std::string missing = sentence([&] { lessons::readText(folder / "nothing.txt"); });
    EXPECT_NE(missing.find("nothing.txt: it is not there"), std::string::npos) << missing;
    // Here a missing file is an empty result, where readText throws.
    EXPECT_FALSE(lessons::readTextIfThere(folder / "nothing.txt"));
}

TEST_F(ToolTextFiles, RenamesOnlyToANameNotTaken) {
    lessons::writeTextSafely(folder / "copy.cpp", "mine");
    lessons::writeTextSafely(folder / "kept.cpp", "kept before");
    EXPECT_FALSE(lessons::renameWithoutReplacing(folder / "copy.cpp", folder / "kept.cpp"));
    EXPECT_EQ(lessons::readText(folder / "kept.cpp"), "kept before");
    // The same source is renamed again, which works only because the refused rename left copy.cpp
    // where it was.
    EXPECT_TRUE(lessons::renameWithoutReplacing(folder / "copy.cpp", folder / "kept-2.cpp"));
    EXPECT_EQ(lessons::readText(folder / "kept-2.cpp"), "mine");
    EXPECT_FALSE(fs::exists(folder / "copy.cpp"));
}

}  // namespace
