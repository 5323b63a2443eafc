/*
 * Turns what a check of a learner's program finds into words, from plain text alone: nothing here
 * runs a program or touches a file. One part compares outputs: both are cut into lines, the first
 * line that differs is found, and its neighbours decide which kind of fault is told. Another
 * reduces code to lines without comments or extra blanks, so that the given lines can be looked
 * for in a copy whatever its layout. The rest reads compiler messages, exit codes and sanitizer
 * reports by the fixed phrases they hold. The functions share no state, and most take views and
 * return text of their own.
 */
#include "compare.h"

#include "text.h"
#include "visible.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <iterator>

namespace lessons {
namespace {

// The length in bytes of the start that both texts share. The search ends with the shorter text,
// so "abc" and "ab" give 2, which may be one past the last byte of either.
std::size_t sameStart(std::string_view a, std::string_view b) {
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(differ.first - a.begin());
}

// A line of output made visible after a label; every label is as wide as "expected:".
Shown outputLine(const std::string& label, std::string_view line) {
    // The text starts at column 12: two blanks, nine bytes of label, one blank. The caret in
    // compareOutputs counts on this, so a label of another width would put it under the wrong
    // byte.
    return {false, "  " + label + " " + visible(line).text};
}

// A line without its blanks and its line end: what is left are the words, whose order counts.
std::string wordsOnly(std::string_view line) {
    // Blanks are dropped, not squeezed to one, so "a b" and "ab" both become "ab": a blank left
    // out between two words is still a fault of blanks, not of words.
    std::string words;
    std::copy_if(line.begin(), line.end(), std::back_inserter(words),
                 [](char c) { return c != ' ' && c != '\t' && c != '\n'; });
    return words;
}

bool isSpace(char c) {
    // The cast matters: std::isspace is undefined for a negative value, which a byte above 0x7F
    // has where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// Call it only on outputs that differ. With equal ones k reaches the end of both lists, the first
// branch is taken with nothing missing, and wanted[k] would be read past its end.
Compared compareOutputs(std::string_view expected, std::string_view written) {
    const std::vector<std::string_view> wanted = linesWithEnds(expected);
    const std::vector<std::string_view> came = linesWithEnds(written);
    // Counts the equal lines at the start, so k is also the index of the first line that differs,
    // and k + 1 is its number for the reader.
    std::size_t k = 0;
    while (k < wanted.size() && k < came.size() && wanted[k] == came[k]) {
        ++k;
    }
    const std::string number = std::to_string(k + 1);
    Compared compared;
    View& view = compared.view;
    // Gives the last line that was right, for a reader to find the place; where the very first
    // line differs there is none.
    const auto before = [&] {
        if (k > 0) {
            view.push_back(outputLine("before:  ", wanted[k - 1]));
        }
    };

    if (k == came.size()) {
        const std::size_t missing = wanted.size() - came.size();
        const std::string after =
            k == 0 ? "wrote nothing" : "stopped after line " + std::to_string(k);
        if (missing == 1) {
            view.push_back({true, "a line missing at the end: the program " + after +
                                      ", and line " + number + " was expected:"});
        } else {
            view.push_back({true, "lines missing at the end: the program " + after + ", and " +
                                      std::to_string(missing) +
                                      " more lines were expected. The first of them, line " +
                                      number + ":"});
        }
        before();
        view.push_back(outputLine("expected:", wanted[k]));
        view.push_back({false, "  written:  nothing more"});
        compared.kind = "line-missing";
        return compared;
    }
    // The reverse case: the expected lines ran out first. came[k] exists, since the branch above
    // has returned where it does not.
    if (k == wanted.size()) {
        view.push_back({true,
                        "a line too many: every expected line was written, and then more, "
                        "from line " +
                            number + " on:"});
        before();
        view.push_back({false, "  expected: nothing more"});
        view.push_back(outputLine("written: ", came[k]));
        compared.kind = "line-too-many";
        return compared;
    }

    const std::string_view e = wanted[k];
    const std::string_view w = came[k];
    // The line after on each side tells a line left out or put in from one that is merely wrong.
    // An empty view stands for no such line, so that neither list is read past its end.
    const std::string_view eNext = k + 1 < wanted.size() ? wanted[k + 1] : "";
    const std::string_view wNext = k + 1 < came.size() ? came[k + 1] : "";
    if (wordsOnly(e) == wordsOnly(w)) {
        compared.kind = "blank-or-line-end";
        view.push_back({true, "only a blank or a line end different, on line " + number +
                                  ": the words are right, but not the blanks (\xC2\xB7) or the "
                                  "line end (\\n) around them:"});
    } else if (w == eNext) {
        compared.kind = "line-missing";
        view.push_back({true, "a line missing: line " + number +
                                  " was not written; the program went on with the line that "
                                  "should come after it:"});
    } else if (e == wNext) {
        compared.kind = "line-too-many";
        view.push_back({true, "a line too many: line " + number +
                                  " is one that should not be there; the expected line comes "
                                  "after it:"});
    } else {
        compared.kind = "line-different";
        view.push_back({true, "a line different: line " + number + " is not the expected one:"});
    }
    before();
    // Kept whole, as its columns are needed below as well as its text.
    const Visible shownWritten = visible(w);
    view.push_back({false, "  expected: " + visible(e).text});
    view.push_back({false, "  written:  " + shownWritten.text});
    // The caret stands under the first byte that differs, in the written line's visible form.
    const std::size_t column = shownWritten.columns.at(sameStart(e, w));
    // The 12 is where the text starts after the label: a difference in column 3 gets 15 blanks
    // before the caret.
    view.push_back({false, std::string(12 + column, ' ') + "^"});
    return compared;
}

// Shows both texts line by line with numbers, without comparing them.
View wholeOutputs(std::string_view expected, std::string_view written) {
    View view;
    for (const auto& [which, text] : {std::pair{"expected", expected}, {"written", written}}) {
        view.push_back({true, std::string(which) + ", in full:"});
        const std::vector<std::string_view> lines = linesWithEnds(text);
        for (std::size_t n = 1; n <= lines.size(); ++n) {
            const std::string number = std::to_string(n);
            // Numbers are set right in four columns: 7 gets three blanks, 12345 none. The test
            // comes before the subtraction because sizes are unsigned and would wrap round.
            const std::string pad(number.size() < 4 ? 4 - number.size() : 0, ' ');
            view.push_back({false, pad + number + "  " + visible(lines[n - 1]).text});
        }
        if (lines.empty()) {
            view.push_back({false, "     (nothing)"});
        }
    }
    return view;
}

std::string bufferLost() {
    return "anything it wrote that was still waiting in the stream's buffer "
           "was lost with it (std::endl, or a read from std::cin, sends the "
           "buffer on)";
}

View howFar(std::string_view written, std::string_view expected) {
    // What a program writes waits in the stream's buffer until it is flushed, and a program that
    // is stopped loses what still waits there: these are the lines that got out.
    const std::string lost = bufferLost();
    // Returning here also makes sure that lines.back() below has a line to give.
    if (written.empty()) {
        return {{true, "no line reached the output before it stopped: " + lost + "."}};
    }
    const std::vector<std::string_view> lines = linesWithEnds(written);
    std::string count = std::to_string(lines.size()) + " lines";
    std::string right = "not all of them as expected (--full shows them)";
    if (lines.size() == 1) {
        count = "a line";
        right = "not as expected";
    }
    // True when all that was written is a start of what was expected, even if it breaks off in the
    // middle of a line. It replaces either of the wordings set above.
    if (sameStart(expected, written) == written.size()) {
        right = "as expected so far";
    }
    return {{true, count + " reached the output before it stopped, " + right + "; after that, " +
                       lost + ". The last that got out:"},
            outputLine("written: ", lines.back())};
}

// Picks which allowed output to show a difference against: the one that shares the longest start
// with what was written. `others` holds the further outputs one after another, with the byte 0x1E
// between them. If "3\n2\n" was written, "1\n" was expected and the others are "2\n" and "3\n1\n",
// the last shares 2 bytes and is chosen.
std::string closestOutput(std::string_view written, std::string_view expected,
                          std::string_view others) {
    if (others.empty() || written == expected) {
        return std::string(expected);
    }
    std::string_view best = expected;
    std::size_t bestSame = sameStart(expected, written);
    while (!others.empty()) {
        // find gives npos for the last output, which has no separator after it; the two std::min
        // turn that into the end of the text, so the last step empties `others` and the loop ends.
        const std::size_t end = std::min(others.find('\x1E'), others.size());
        const std::string_view other = others.substr(0, end);
        others.remove_prefix(std::min(end + 1, others.size()));
        if (other == written) {
            return std::string(other);
        }
        const std::size_t same = sameStart(other, written);
        // Strictly more, so that on a tie the earlier one stays, and `expected` before all others.
        if (same > bestSame) {
            best = other;
            bestSame = same;
        }
    }
    return std::string(best);
}

// Tells the input as a list of quoted lines: "3\n4\n" becomes typed "3", "4". One line end at the
// very end is dropped, or the list would close with an empty entry; a second one stays and does
// show as "".
std::string typedWords(std::string_view input) {
    if (input.empty()) {
        return "nothing typed";
    }
    if (input.back() == '\n') {
        input.remove_suffix(1);
    }
    std::string words = "typed \"";
    for (const char c : input) {
        if (c == '"') {
            words += "\\\"";
        } else if (c == '\n') {
            words += "\", \"";
        } else {
            words += c;
        }
    }
    return words + "\"";
}

namespace {

// The line end is left out, since codeLines gives it a meaning of its own. The carriage return is
// in, so that code with CRLF line ends gives the same lines as code with LF.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isWordByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Where the string or character literal that opens with the quote at `at` ends: after its
// closing quote, or at the end of its line where it has none (which the compiler refuses). A
// raw string ends only at its `)`, its delimiter and `"`, line ends and all.
std::size_t literalEnd(std::string_view code, std::size_t at, bool raw) {
    if (raw) {
        // The delimiter is what stands between the quote and the parenthesis: R"x(a)x" ends at )x"
        // and at no quote before it. Without a parenthesis it is read below as an ordinary
        // literal.
        const std::size_t open = code.find('(', at + 1);
        if (open != std::string_view::npos) {
            const std::string close = ")" + std::string(code.substr(at + 1, open - at - 1)) + "\"";
            const std::size_t found = code.find(close, open + 1);
            return found == std::string_view::npos ? code.size() : found + close.size();
        }
    }
    const char quote = code[at];
    for (std::size_t i = at + 1; i < code.size(); ++i) {
        if (code[i] == '\\') {
            // Steps over the escaped byte, so \" does not close the literal, and a backslash at
            // the end of a line carries it on to the next.
            ++i;
        } else if (code[i] == quote) {
            return i + 1;
        } else if (code[i] == '\n') {
            // The line end itself is not taken in, so codeLines still sees it and closes the line.
            return i;
        }
    }
    return code.size();
}

// The name that the compiler's first error says is declared nowhere it can see, as GCC and Clang
// say it ("'Manager' was not declared in this scope", "use of undeclared identifier 'Manager'");
// nothing where the first error says something else.
std::string undeclaredName(std::string_view messages) {
    const std::size_t error = messages.find("error: ");
    if (error == std::string_view::npos) {
        return "";
    }
    // The 7 is the length of "error: ". Only the rest of that one line is looked at.
    std::string_view line = messages.substr(error + 7);
    line = line.substr(0, line.find('\n'));
    for (const std::string_view before :
         {"use of undeclared identifier '", "unknown type name '"}) {
        if (line.substr(0, before.size()) == before) {
            const std::string_view name = line.substr(before.size());
            return std::string(name.substr(0, name.find('\'')));
        }
    }
    if (line.substr(0, 1) == "'") {
        const std::size_t close = line.find('\'', 1);
        // Without a closing quote, close is npos and close + 1 wraps to 0, so `after` is the whole
        // line; the test on close in the loop keeps that from counting as a match.
        const std::string_view after = line.substr(std::min(close + 1, line.size()));
        for (const std::string_view words : {" was not declared in this scope",
                                             " does not name a type", " has not been declared"}) {
            if (close != std::string_view::npos && after.substr(0, words.size()) == words) {
                return std::string(line.substr(1, close - 1));
            }
        }
    }
    return "";
}

// Whether `name` stands in `text` as a word of its own.
bool namedIn(std::string_view text, std::string_view name) {
    // A hit inside a longer word does not end the search: "Manager" in "ManagerList, Manager" is
    // passed over first and found at the second place.
    for (std::size_t at = text.find(name); at != std::string_view::npos;
         at = text.find(name, at + 1)) {
        const bool start = at == 0 || !isWordByte(text[at - 1]);
        const std::size_t end = at + name.size();
        if (start && (end == text.size() || !isWordByte(text[end]))) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Reduces code to what counts when two pieces are compared. Runs of blanks and comments become one
// blank, or nothing at either end of a line, and lines left empty are dropped: "  int  x; // n"
// gives "int x;". Whether there is a blank at all still counts, so "a+b" and "a + b" differ.
// Literals are copied byte for byte, so an element can hold a line end where a raw string does.
std::vector<std::string> codeLines(std::string_view code) {
    std::vector<std::string> lines;
    std::string line;
    bool blank = false;  // a blank (or a comment) stands between the line so far and what comes
    // A blank is written only once something follows it on the same line, which is what keeps
    // blanks off both ends.
    const auto put = [&](std::string_view text) {
        if (blank && !line.empty()) {
            line += ' ';
        }
        blank = false;
        line.append(text);
    };
    for (std::size_t at = 0; at < code.size();) {
        const char c = code[at];
        if (c == '\n') {
            // Nothing is kept for a line that was empty or held only a comment, so such lines may
            // stand anywhere among the given ones.
            if (!line.empty()) {
                lines.push_back(line);
            }
            line.clear();
            blank = false;
            ++at;
        } else if (isBlank(c)) {
            blank = true;
            ++at;
        } else if (code.compare(at, 2, "//") == 0) {
            // Stops at the line end without taking it, so that the next round closes the line.
            at = std::min(code.find('\n', at), code.size());
            blank = true;
        } else if (code.compare(at, 2, "/*") == 0) {
            // A comment over several lines is one blank, as the compiler reads it; one that
            // never ends (which it refuses) is left as it stands.
            const std::size_t close = code.find("*/", at + 2);
            if (close == std::string_view::npos) {
                put("/*");
                at += 2;
            } else {
                // The line ends inside the comment are skipped too, so code before and after it
                // joins into one line.
                blank = true;
                at = close + 2;
            }
        } else if (c == '"' || c == '\'') {
            const std::size_t end = literalEnd(code, at, false);
            put(code.substr(at, end - at));
            at = end;
        } else if (isWordByte(c)) {
            // A name, a number (1'000 holds no character literal) or a literal's prefix (R, u8).
            std::size_t end = at + 1;
            // In a number, a dot or a quote before another digit or letter belongs to it. A number
            // cut short, as 1e+5 is at the plus, does no harm: the pieces are put back together
            // without a blank.
            const bool number = std::isdigit(static_cast<unsigned char>(c)) != 0;
            while (end < code.size() &&
                   (isWordByte(code[end]) ||
                    (number && (code[end] == '.' || (code[end] == '\'' && end + 1 < code.size() &&
                                                     isWordByte(code[end + 1])))))) {
                ++end;
            }
            const std::string_view word = code.substr(at, end - at);
            // A word right before a quote is taken together with the literal. The exact list of
            // raw prefixes matters: another name that merely ends in R must not make the literal
            // run on over line ends.
            if (!number && end < code.size() && (code[end] == '"' || code[end] == '\'')) {
                const bool raw =
                    code[end] == '"' && word.back() == 'R' &&
                    (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR");
                end = literalEnd(code, end, raw);
            }
            put(code.substr(at, end - at));
            at = end;
        } else {
            put(code.substr(at, 1));
            ++at;
        }
    }
    // The last line may have no line end to close it.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::string squeezed(std::string_view code) {
    std::string text;
    for (const std::string& line : codeLines(code)) {
        // Lines are never empty, so text is empty only before the first one: line ends stand
        // between lines, none at the end.
        text.append(text.empty() ? "" : "\n").append(line);
    }
    return text;
}

bool givenFound(std::string_view copy, std::string_view given) {
    const std::vector<std::string> wanted = codeLines(given);
    const std::vector<std::string> lines = codeLines(copy);
    // The given lines must stand as whole lines, in order, with no other code between them: "int
    // x;" is not found in a copy that has "int x; int y;".
    return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
}

std::optional<GivenWords> givenProblem(std::string_view copy, std::string_view given) {
    // The marks play no part in whether the lines are right; a copy without them passes if the
    // lines are there. Below, they only choose between "have changed" and "are not in your copy".
    if (given.empty() || givenFound(copy, given)) {
        return std::nullopt;
    }
    const std::string why =
        ": they use what the task is about, and the program must reach its output through them.";
    const std::size_t begin = copy.find("// given:");
    const std::size_t end = copy.find("// end given");
    if (begin != std::string_view::npos && end != std::string_view::npos && begin < end) {
        return GivenWords{
            "the lines marked as given have changed. The check needs them as they "
            "were" +
                why + " They were:",
            "Put them back between the two marks, and make the rest of the "
            "program fit them."};
    }
    return GivenWords{
        "the lines that the task gives are not in your copy. The check needs them "
        "as they are" +
            why + " They are:",
        "Put them in your copy, one after another as they stand (a comment or "
        "another indentation among them is no change), and make the rest of the "
        "program fit them."};
}

std::string missingWords(std::string_view messages, std::string_view needs) {
    // The first line with "error" and, after it, the drivers' words: the last of them on that
    // line, up to its end or a quote.
    const std::string_view phrase = "the task asks for ";
    // An error without the drivers' phrase on its line is passed over, so the copy's own errors
    // may come first.
    for (std::size_t error = messages.find("error"); error != std::string_view::npos;
         error = messages.find("error", error + 1)) {
        const std::size_t lineEnd = std::min(messages.find('\n', error), messages.size());
        const std::string_view rest = messages.substr(error + 5, lineEnd - error - 5);
        const std::size_t at = rest.rfind(phrase);
        if (at == std::string_view::npos) {
            continue;
        }
        // Without a quote the length comes out far too large, and substr cuts it at the end of the
        // line. The phrase itself is in `words`, so back() has a byte to read.
        std::string words(rest.substr(at, rest.find('"', at) - at));
        if (words.back() == '\'' || words.back() == '.') {
            words.pop_back();
        }
        return words;
    }
    // No error carried the drivers' words, so the task's `needs` serves instead, without the
    // blanks around it.
    std::string_view stripped = needs;
    while (!stripped.empty() && isSpace(stripped.front())) {
        stripped.remove_prefix(1);
    }
    while (!stripped.empty() && isSpace(stripped.back())) {
        stripped.remove_suffix(1);
    }
    const std::string asked = "the task asks for " + std::string(stripped);
    // The name is told only if `needs` has it as a word. For needs of "a class Manager", an
    // undeclared Manager explains the failure; an undeclared name from elsewhere in the copy would
    // mislead.
    if (const std::string name = undeclaredName(messages); !name.empty() && namedIn(needs, name)) {
        return asked + "; your copy has no " + name +
               " that the check's code can see (it must stand outside main, as the program's "
               "own classes and functions do)";
    }
    return asked + "; your copy has none, or not in that form";
}

// `code` is an exception code where `windows` is true and a signal number otherwise. Both ways
// lead to the same sentences, so a learner reads the same words for the same fault; an unknown
// code is given as a number.
std::string crashWords(std::uint32_t code, bool windows) {
    const std::string segmentation =
        "a segmentation fault: it read or wrote memory that is not "
        "its own (through a bad pointer or past the end of an "
        "array, say)";
    const std::string aborted =
        "it was aborted: most often an exception that nothing caught, or "
        "a check of the library that failed";
    const std::string arithmetic = "an arithmetic fault: an integer divided by zero, most likely";
    const std::string illegal =
        "an illegal instruction: often a function that returns a value "
        "but reached its end without a return";
    if (windows) {
        switch (code) {
        case 0xC0000005U:  // an access violation
        case 0xC00000FDU:  // a stack overflow, which POSIX reports as a segmentation fault
            return segmentation;
        case 0xC0000409U: return aborted;  // the runtime's fast fail, which abort() uses
        case 0xC0000094U:                  // an integer divided by zero
        case 0xC0000095U:                  // an integer overflow in a division
            return arithmetic;
        case 0xC000001DU: return illegal;
        default: break;
        }
        // "0x", eight digits and the closing zero take 11 bytes, so the text fits.
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
        return std::string("exception ") + hex;
    }
    const int signal = static_cast<int>(code);
    if (signal == SIGSEGV) {
        return segmentation;
    }
    if (signal == SIGABRT) {
        return aborted;
    }
    if (signal == SIGFPE) {
        return arithmetic;
    }
#ifdef SIGBUS
    if (signal == SIGBUS) {
        return "a bus error: it read or wrote memory that is not its own";
    }
#endif
    if (signal == SIGILL) {
        return illegal;
    }
    return "signal " + std::to_string(code);
}

bool sanitizerStopped(std::string_view errors) {
    // Has to come first: a leak is reported once the program has run to its end, so it did not
    // stop it, yet "LeakSanitizer" would match the search below.
    if (leakReported(errors)) {
        return false;
    }
    if (errors.find("runtime error:") != std::string_view::npos) {
        return true;
    }
    // "ERROR: AddressSanitizer", "ERROR: UndefinedBehaviorSanitizer", ...
    for (std::size_t at = errors.find("ERROR: "); at != std::string_view::npos;
         at = errors.find("ERROR: ", at + 1)) {
        // The 7 is the length of "ERROR: ". Only the word right after it is read, so a program's
        // own "ERROR: no file" does not count, and the search goes on to the next.
        std::size_t end = at + 7;
        while (end < errors.size() && std::isalpha(static_cast<unsigned char>(errors[end]))) {
            ++end;
        }
        if (errors.substr(at + 7, end - at - 7).find("Sanitizer") != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool leakReported(std::string_view errors) {
    return errors.find("ERROR: LeakSanitizer") != std::string_view::npos;
}

}  // namespace lessons
