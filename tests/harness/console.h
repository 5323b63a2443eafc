// Stand-ins for the console, for tests that call a program's functions directly: CoutCapture
// records what is written to std::cout and where it was flushed; CinFeed makes std::cin read
// from a given text. Both put the real streams back when they go out of scope.
#pragma once

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace harness {

class CoutCapture {
public:
    CoutCapture() : previous(std::cout.rdbuf(&buffer)) {}
    ~CoutCapture() { std::cout.rdbuf(previous); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;

    std::string text() const { return buffer.str(); }
    // The length of the output at each flush: std::endl shows up here, '\n' does not.
    const std::vector<std::size_t>& flushes() const { return buffer.flushes; }

private:
    struct RecordingBuffer : std::stringbuf {
        std::vector<std::size_t> flushes;
        int sync() override {
            flushes.push_back(str().size());
            return 0;
        }
    };
    RecordingBuffer buffer;
    std::streambuf* previous;
};

class CinFeed {
public:
    explicit CinFeed(std::string text)
        : buffer(std::move(text)), previous(std::cin.rdbuf(&buffer)) {
        std::cin.clear();
    }
    ~CinFeed() {
        std::cin.rdbuf(previous);
        std::cin.clear();
    }
    CinFeed(const CinFeed&) = delete;
    CinFeed& operator=(const CinFeed&) = delete;

    // What the reads have left unread.
    std::string rest() {
        std::string left;
        std::getline(std::cin, left, '\0');
        return left;
    }

private:
    std::stringbuf buffer;
    std::streambuf* previous;
};

}  // namespace harness
