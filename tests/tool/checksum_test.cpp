// The checksum of a task's copy, as POSIX cksum gives it (the values below are cksum's own).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool/checksum.h"

namespace {

TEST(ToolChecksum, AgreesWithPosixCksum) {
    struct Case {
        std::string bytes;
        std::string sum;
    };
    const std::vector<Case> cases = {
        {"", "4294967295-0"},
        {"a", "1220704766-1"},
        {"hello world\n", "3733384285-12"},
        {std::string(300, 'x'), "3786917833-300"},  // a length of two bytes
    };
    for (const Case& one : cases) {
        EXPECT_EQ(lessons::cksum(one.bytes), one.sum) << one.bytes.size();
    }
}

}  // namespace
