// The hidden drivers of the tasks' checks: small functions of ours that use what a task asks
// for (a class, a constructor, a function) with data that its sample does not show, so that only
// the real thing passes, not the sample's output typed in by hand.
//
// The check compiles one file: the learner's copy, whole and unchanged, then the task's drivers
// (tables/drivers/NAME-ID.h): a table of drivers in namespace lessons_check, then the line
//
//     [[maybe_unused]] const bool started = runDriver(drivers);
//
// That line runs before main: the standard lets a compiler put such an initialiser off until
// something else of its file is first used, but GCC, Clang and MSVC run each one before main
// starts, which the check relies on. Where the environment variable LESSONS_DRIVER names one of
// the drivers, it runs that driver and ends the process, so the copy's own main never starts;
// otherwise it does nothing and the copy runs as it is. The copy is compiled once for its
// sessions and its drivers alike, and its main needs no renaming.
//
// A task's file includes what it uses itself, and checks the form of what the task names with a
// static_assert for each form that its drivers rely on, whose message begins "the task asks for"
// and then says what the copy has instead (": yours ..."): where the copy compiles alone but not
// with the drivers, the check tells the learner the first such message that failed, or else the
// task's `needs` words (tables/NAME.toml). Each asks what the copy can do, as the drivers use it,
// not how it is spelt: whether a call compiles, with text as a const char* (which std::string,
// const std::string&, std::string_view and const char* parameters all accept), rather than what
// type a function has. For a learner's check the file is included as a system header (see
// tool/check.cpp), so that a warning about its lines never reaches the learner; the tests include
// it as it is, and fail on any warning.
#ifndef LESSONS_TASKS_DRIVER_H
#define LESSONS_TASKS_DRIVER_H

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace lessons_check {

// A driver that reads data drawn at random (a [[task.generated]] entry with its name) gets it on
// standard input, a value a line, as the entry's input writes it: more() tells whether any is
// left, and text(), integer() and number() read the next one as a string, an int, a double.
// Where it makes a list of the learner's objects, a function that makes one object and calls
// itself for the next (staff_roster-manager.h) keeps every object alive, and in place, until the
// last is read, and costs the check's compile far less than a container of each class would.
inline bool more() {
    return std::cin.peek() != std::char_traits<char>::eof();
}
inline std::string text() {
    std::string line;
    std::getline(std::cin, line);
    return line;
}
inline int integer() {
    return std::stoi(text());
}
inline double number() {
    return std::stod(text());
}
// A list of values, a line each: "|" stands after the ones that its count counts, "." at its
// end. Puts `most` of them at the most into `values`, and the count into `count`; gives how many
// it put there.
inline std::size_t listed(std::string* values, std::size_t most, int& count) {
    std::size_t size = 0;
    count = 0;
    for (std::string line = text(); std::cin && line != "."; line = text()) {
        if (line == "|") {
            count = static_cast<int>(size);
        } else if (size < most) {
            values[size++] = line;
        }
    }
    return size;
}

struct Driver {
    const char* name;
    void (*run)();
};

template <std::size_t count>
bool runDriver(const Driver (&drivers)[count]) {
    const char* wanted = std::getenv("LESSONS_DRIVER");
    if (wanted == nullptr) {
        return false;
    }
    for (const Driver& driver : drivers) {
        if (std::strcmp(driver.name, wanted) == 0) {
            driver.run();
            std::cout.flush();
            std::exit(0);  // runs the atexit handlers, LeakSanitizer's check among them
        }
    }
    std::cerr << "no driver named " << wanted << '\n';
    std::exit(2);
}

}  // namespace lessons_check

#endif
