// Text and the files that hold it, with one policy for every job: a file is read whole or not at
// all, written whole beside the old one and then renamed into place (so that nobody ever sees
// half of it, whatever stops the tool), and a failure is one sentence that names the file, says
// why in words and what to do.
#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lessons {

// The lines of `text` without their line ends; with `crlf`, a CR before a line end goes too (as
// a Windows tool writes them). A last line without a line end is a line; an empty text has none.
std::vector<std::string_view> linesOf(std::string_view text, bool crlf = false);
// The lines are views into the text, so a text that is about to go cannot have them.
std::vector<std::string_view> linesOf(std::string&& text, bool crlf = false) = delete;

// The lines of `text` each with its line end where it has one: "a\nb" is "a\n" and "b", so that
// a last line without a line end differs from the same words with one, as diff sees it.
std::vector<std::string_view> linesWithEnds(std::string_view text);
std::vector<std::string_view> linesWithEnds(std::string&& text) = delete;

// What went wrong with a file, and what to do, in words: "the disk is full; make room on it".
std::string troubleWith(const std::error_code& error);

// All that a stream holds from where it stands, read in blocks: a read that fails (a disk's
// error, a file of /proc whose process has ended meanwhile) leaves the stream bad, which the
// caller can tell, where a read through std::istreambuf_iterator throws with libstdc++.
std::string readAll(std::istream& in);

// The whole file, byte for byte. Throws a Failure ("cannot read FILE: why; what to do").
std::string readText(const std::filesystem::path& file);

// The same, or nothing where there is no such file; a file that is there but cannot be read (a
// folder where a file should be, say) is a Failure all the same.
std::optional<std::string> readTextIfThere(const std::filesystem::path& file);

// Writes `text` to a new file beside `file` and renames it into place, making the folder where
// it is missing. Throws a Failure, and leaves the file as it was, where that cannot be done.
void writeTextSafely(const std::filesystem::path& file, std::string_view text);

// Gives `file` the new name `to`, which must not be taken: never replaces a file. False where
// `to` is taken; throws a Failure where the rename fails for another reason.
bool renameWithoutReplacing(const std::filesystem::path& file, const std::filesystem::path& to);

// True where `file` was last written after `than`; false where either is not there.
bool newerThan(const std::filesystem::path& file, const std::filesystem::path& than);

// A folder of a job's own in the build tree, `path` and this run's process number, empty when
// it begins and gone when it ends: a program run there touches nothing of the learner's or the
// tool's, or of another run's, and leaves nothing behind. (Never the system's temporary folder,
// which a learner's TMPDIR may name wrongly.)
class ScratchFolder {
public:
    explicit ScratchFolder(std::filesystem::path path);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A lock on a file: while one lives, no other run of the tool holds a lock on the same file, so
// that two runs at once on the same task take turns instead of spoiling each other's files. Where
// another run holds it, `waiting` is called once, and then the lock is waited for. The system
// lets the lock go when the process ends, however it ends.
class FileLock {
public:
    FileLock(const std::filesystem::path& file, const std::function<void()>& waiting);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};

}  // namespace lessons
