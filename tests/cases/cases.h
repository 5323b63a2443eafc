// What the tables' cases share (tests/cases): where the project and its build are, and a test
// made of each case, as gtest's own TEST would make it, but from a table.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace cases {

inline const std::filesystem::path root = LESSONS_SOURCE_DIR;
inline const std::filesystem::path tree = LESSONS_BINARY_DIR;

// A test's name has `_` where an id has `-`, which a test filter would read as "all but".
inline std::string testName(std::string name) {
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// A folder of the test's own in the build tree, empty at its start.
inline std::filesystem::path workFolder(const std::string& name) {
    const std::filesystem::path folder = tree / "tests" / "cases" / "work" / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

template <typename Body>
void addTest(const std::string& suite, const std::string& name, const char* file, int line,
             Body body) {
    class Case : public ::testing::Test {
    public:
        explicit Case(Body run) : run_(std::move(run)) {}
        void TestBody() override { run_(); }

    private:
        Body run_;
    };
    ::testing::RegisterTest(suite.c_str(), testName(name).c_str(), nullptr, nullptr, file, line,
                            [body]() -> ::testing::Test* { return new Case(body); });
}

// The cases of the programs' tables, and of the catalogue of plain words.
void addProgramTables();
void addCatalogue();

}  // namespace cases
