// The compiler's messages read into diagnostics: the one reader of what GCC and Clang write, for
// ./run's tidying of the messages (tool/messages.h) and for the plain words (tool/explain.h),
// and the messages taken out of a build log in the first place.
// By hand, byte by byte, without recursion: a message that names a template, or quotes a long
// line of a learner's code, can be a megabyte on one line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lessons {

// The lines of the messages without their line ends, and without the CR before one (as a
// Windows compiler writes them) or at the very end; a last line without a line end is a line.
std::vector<std::string_view> messageLines(std::string_view messages);

// The compiler's own messages in a build log, without the build tool's progress lines, command
// lines and summaries, and with `prefix` cut from the file names (and the linker's object files,
// which live in the build tree, cut from its messages, as withoutTemporaryObjects cuts the
// compiler's). Each line ends with a line end.
std::string compilerMessages(std::string_view log, std::string_view prefix);

// The messages without the compiler's temporary object files, which the linker names where a
// one-file program is compiled and linked in one command: GCC's "/tmp/ccAb12Cd.o: " and Clang's
// "/tmp/card-1a2b3c.o: ", each with a name of its own on every run, so that the learner would
// never see the same messages twice. "/usr/bin/ld: /tmp/ccAb12Cd.o: in function `main':" becomes
// "/usr/bin/ld: in function `main':", as compilerMessages makes it of CMake's object file.
std::string withoutTemporaryObjects(std::string_view messages);

// A line "<file>:<line>:<column>: <kind>: <message>", where kind is one of these.
enum class Severity { note, warning, error, fatalError };

struct Located {
    std::string file;
    long line = 0;
    long column = 0;
    Severity severity = Severity::note;
    std::string message;  // all after "<kind>: ", as written (GCC indents a continuation)
};

// The line read as such, the file as long as it can be (a file name may hold a colon, and a
// message may quote "x:1:2: error: " too): what CMake's "^(.+):([0-9]+):([0-9]+): (fatal
// error|error|warning|note): (.*)$" reads. Nothing for a line that begins with a blank (the
// compilers' own lines never do; the code they quote may). A number too long for a long reads
// as the largest.
std::optional<Located> readLocated(std::string_view line);

// GCC's "<file>: In function 'int main()':" (or "In member function", "In constructor", "In
// instantiation of ..."), or "<file>: At global scope:", the line before a diagnostic that says
// where it stands.
bool isScope(std::string_view line);

// A part of the messages, as ./run shows and counts them: an error or warning with all the lines
// after it up to the next (its notes, the code quoted, "In file included from" lines), and GCC's
// scope line before it. The lines before the first diagnostic are a part of their own, without
// a head; so is a scope line with no diagnostic after it. A continuation of GCC's (a warning
// whose message begins with blanks, as -Wreorder's "warning:   'int A::b'") is a part too.
struct MessagePart {
    std::vector<std::string_view> lines;  // as written, within the messages read
    bool scoped = false;                  // lines[0] is a scope line
    std::optional<Located> head;          // the error or warning
    std::size_t headAt = 0;               // its place in lines
};
std::vector<MessagePart> messageParts(std::string_view messages);

// A diagnostic as the explainer reads it: an error or warning, with its notes and GCC's
// continuations of it; or an error of the linker's.
struct Diagnostic {
    bool error = false;  // an error or a fatal error, else a warning
    std::string file;
    long line = 0;
    long column = 0;
    std::string message;  // as the head's Located::message
    // As the compiler wrote it: GCC's scope line before it, if any, its first line, and each of
    // its notes and continuations, one a line, without the code quoted.
    std::string text;
    std::vector<Located> notes;  // its notes and continuations, in order
    long last = 0;  // the line of its last note or continuation in its own file, else `line`
    // The linker's: what it names ("helper()", "vtable for Shape", "main"), and for a multiple
    // definition, the place of the first, as a note "first defined here".
    bool linker = false;
    std::string symbol;
};

// An error of GNU ld's (as GCC and Clang run it on Linux, and MinGW's): "<place>: undefined
// reference to `<symbol>'", or "<place>: multiple definition of `<symbol>'; <place>: first
// defined here", a place being "<file>:(<section>+0x<offset>)", "(<section>+0x<offset>)" where
// it names no file, or "<file>:<line>" where the program has its debugging information. The
// file is as the linker names it: the source's name alone, or its whole path; "" for none. The
// text is the line alone; nothing for a line that is not such an error.
std::optional<Diagnostic> readLinkerError(std::string_view line);

// The diagnostics of the messages, in their order: the compiler's errors and warnings, and the
// linker's errors, each with the linker's line before it that names the function it is in
// ("/usr/bin/ld: in function `main':") in its text.
std::vector<Diagnostic> diagnosticsOf(std::string_view messages);

// The first line of the first error as the compiler (or the linker) wrote it, without GCC's
// scope line before it; "" where there is no error.
std::string firstErrorLine(std::string_view messages);

}  // namespace lessons
