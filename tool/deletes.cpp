/*
 * Finds deletes through a base pointer in three separate steps on text, with no state kept between
 * them. The places that warnedDeletes reads from the compiler's messages go to withCheckedDeletes,
 * which rewrites the copy at them. Once the rewritten copy has been built and run, its standard
 * error goes to deletedThroughBase.
 */
#include "deletes.h"

#include "diagnostics.h"
#include "sanitizer.h"
#include "source.h"
#include "text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace lessons {
namespace {

bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the word `delete` of a delete of one object (not delete[]) stands at `at`.
bool deletesOneAt(std::string_view text, std::size_t at) {
    // `at` may equal the text's size, which gives an empty word and so false, but beyond it substr
    // throws. The bytes on both sides are tested so that a name such as `deleted` or `undelete`
    // doesn't count.
    const std::string_view word = "delete";
    if (text.substr(at, word.size()) != word || (at > 0 && isWordByte(text[at - 1]))) {
        return false;
    }
    const std::size_t after = at + word.size();
    if (after < text.size() && isWordByte(text[after])) {
        return false;
    }
    const std::size_t next = text.find_first_not_of(" \t", after);
    return next == std::string_view::npos || text[next] != '[';
}

// The number after the last colon of "mine/x.cpp:57", or 0.
long lineAfterColon(std::string_view place) {
    // The last colon is the one that counts, so a drive's colon, as in "C:/x.cpp:57", does no
    // harm. strtol gives 0 where no digits follow.
    const std::size_t colon = place.rfind(':');
    return colon == std::string_view::npos
               ? 0
               : std::strtol(std::string(place.substr(colon + 1)).c_str(), nullptr, 10);
}

// "size of the allocated type:   64 bytes;" -> 64, or 0.
long sizeAfter(std::string_view report, std::string_view label) {
    const std::size_t at = report.find(label);
    if (at == std::string_view::npos) {
        return 0;
    }
    // strtol needs a terminated string, so a short piece is copied, not the whole rest of the
    // report; 20 bytes hold any size a long can.
    const std::size_t digits = report.find_first_not_of(' ', at + label.size());
    return digits == std::string_view::npos
               ? 0
               : std::strtol(std::string(report.substr(digits, 20)).c_str(), nullptr, 10);
}

}  // namespace

std::vector<Place> warnedDeletes(std::string_view messages, std::string_view copy) {
    const std::string_view flags[] = {"[-Wdelete-non-virtual-dtor]",
                                      "[-Wdelete-non-abstract-non-virtual-dtor]",
                                      "[-Wdelete-abstract-non-virtual-dtor]"};
    std::vector<Place> places;
    for (const Diagnostic& diagnostic : diagnosticsOf(messages)) {
        const bool through =
            std::any_of(std::begin(flags), std::end(flags), [&](std::string_view flag) {
                return diagnostic.message.find(flag) != std::string::npos;
            });
        // A search through the list, not a set, keeps the places in the order of the messages.
        const bool seen = std::any_of(places.begin(), places.end(), [&](const Place& place) {
            return place.line == diagnostic.line && place.column == diagnostic.column;
        });
        if (!diagnostic.error && through && diagnostic.file == copy && !seen) {
            places.push_back({diagnostic.line, diagnostic.column});
        }
    }
    return places;
}

std::optional<std::string> withCheckedDeletes(std::string_view copy,
                                              const std::vector<Place>& places, bool gcc) {
    // Line n starts at lineStarts[n - 1]: "ab\ncd" gives 0 and 3.
    std::vector<std::size_t> lineStarts = {0};
    for (std::size_t at = copy.find('\n'); at != std::string_view::npos;
         at = copy.find('\n', at + 1)) {
        lineStarts.push_back(at + 1);
    }
    std::vector<std::size_t> starts;
    for (const Place& place : places) {
        if (place.line < 1 || static_cast<std::size_t>(place.line) > lineStarts.size()) {
            continue;
        }
        const std::size_t begin = lineStarts[static_cast<std::size_t>(place.line) - 1];
        // On a last line without a line end, find gives npos, the largest size, so min picks the
        // copy's end.
        const std::size_t end = std::min(copy.find('\n', begin), copy.size());
        const std::size_t at = begin + byteAt(copy.substr(begin, end - begin), place.column, gcc);
        if (deletesOneAt(copy, at)) {
            starts.push_back(at);
        }
    }
    if (starts.empty()) {
        return std::nullopt;
    }
    // From the last on, so that each place still stands where it was found.
    std::sort(starts.begin(), starts.end(), std::greater<>());
    // Two places may lead to the same `delete`; a second replacement there would overwrite the
    // start of the text just put in. unique drops only neighbours, so it relies on the sort.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::string checked(copy);
    for (const std::size_t at : starts) {
        // 6 is the length of `delete`. What it deleted becomes the right operand: `delete p;` ends
        // as `->* p;`.
        checked.replace(at, 6, "::lessons_check::Deleting{__FILE__, __LINE__} ->*");
    }
    return checked;
}

std::optional<DeletedThroughBase> deletedThroughBase(std::string_view errors,
                                                     std::string_view name) {
    const std::string_view mark = "lessons-check: delete-through-base\t";
    for (std::string_view line : linesOf(errors)) {
        if (line.substr(0, mark.size()) != mark) {
            continue;
        }
        line.remove_prefix(mark.size());
        // After the mark come object, base and place, a tab between each: in
        // "Manager\tEmployee\tmine/x.cpp:57" the tabs are at 7 and 16, so the base is the 8 bytes
        // from 8.
        const std::size_t first = line.find('\t');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find('\t', first + 1);
        if (second == std::string_view::npos) {
            continue;
        }
        DeletedThroughBase found;
        found.object = std::string(line.substr(0, first));
        found.base = std::string(line.substr(first + 1, second - first - 1));
        found.line = lineAfterColon(line.substr(second + 1));
        return found;
    }
    // Reached only where no complete marked line was found, so the check's own report, which names
    // the classes, comes before AddressSanitizer's sizes.
    if (errors.find("AddressSanitizer: new-delete-type-mismatch") == std::string_view::npos) {
        return std::nullopt;
    }
    DeletedThroughBase found;
    found.made = sizeAfter(errors, "size of the allocated type:");
    found.deleted = sizeAfter(errors, "size of the deallocated type:");
    found.line = lineAfterColon(reportPlace(errors, name));
    return found;
}

}  // namespace lessons
