# Checks a learner's copy for a task (./run --make NAME ID, or with CMake alone):
#
#   cmake -DNAME=<program> -DID=<task> -P cmake/CheckTask.cmake
#
# after `cmake --preset try` (or ./run --make) has set up build/try. That compiles mine/NAME-ID.cpp
# with the compiler and options of build/try, and AddressSanitizer and UndefinedBehaviorSanitizer
# where they are there, then checks it. ./run and the tests name everything themselves:
#
#   cmake -DTASK=<the task's folder in a build tree> -DCOPY=<the copy>
#         [-DPROGRAM=<the copy, already built> | -DRECIPE=<a build tree's one-file.txt>]
#         [-DSAY=<the word that begins the check's own lines>] [-DFULL=ON] [-DSECONDS=<n>]
#         [-DRESULT=<a file for the verdict's word>] [-DEXPECT=<the verdict a test expects>]
#         [-DEXPECT_SAYS=<a pattern that the check's own words must match, for a test>]
#         [-DEXPECT_SAYS_NOT=<a pattern that they, and the messages it shows, must not match>]
#         [-DREPORT=<a file for a sanitizer's report, which the caller then tells in words>]
#         [-DMISSING=<the compiler's messages on the copy with the drivers, which failed>]
#         -P cmake/CheckTask.cmake
#
# The check: the lines of the copy marked as given are as the task gave them; then, session by
# session, the program is run with what the session types and must write exactly what the session
# expects (or one of the other outputs it lists, where the program draws at random) and end with
# its status. The one liberty taken: a CRLF counts as a line end (a Windows program writes one for
# every '\n'). The first session that fails is shown with the first line that differs and the kind
# of fault, in plain words. The verdict's word (passes, line-missing, line-too-many,
# line-different, blank-or-line-end, status, crashed, sanitizer, leak, still-running,
# too-much-output, does-not-compile, missing, given-changed) goes to RESULT for ./run. A leak,
# memory made with new and never given back, is a fault where the sanitizers have LeakSanitizer
# on: on Linux, not on macOS, where it is off by default.
#
# A task with drivers (see tasks/drivers/driver.h) is compiled as one file, the copy and then the
# drivers, and a DRIVER session runs the program with LESSONS_DRIVER naming its driver. Where
# that file does not compile but the copy alone does, the copy lacks what the task names: the
# verdict is missing, told in the task's words (or those of the drivers' static_assert), never
# with the compiler's messages on our lines, which --full shows. ./run compiles the copy itself
# and passes those messages as MISSING.
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/CompileOne.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Explain.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Visible.cmake)

get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(DEFINED NAME AND DEFINED ID)
    set(TASK "${root}/build/try/tasks/${NAME}/${ID}")
    set(COPY "${root}/mine/${NAME}-${ID}.cpp")
    set(RECIPE "${root}/build/try/one-file.txt")
    if(NOT EXISTS "${TASK}/sessions.txt")
        message(FATAL_ERROR "There is no task ${ID} of ${NAME} in build/try: set the tree up with "
                            "`cmake --preset try`, and see the Make paragraph of ${NAME}'s source.")
    endif()
    if(NOT EXISTS "${COPY}")
        message(FATAL_ERROR "There is no copy mine/${NAME}-${ID}.cpp yet: make it with "
                            "`cmake --build --preset try --target start-${NAME}-${ID}`.")
    endif()
endif()
if(NOT DEFINED SAY)
    set(SAY "check:")
endif()
if(NOT DEFINED SECONDS)
    set(SECONDS 3)
endif()
string(ASCII 1 mark)  # stands in for what a CMake list cannot hold; see lines_of()
set(too_much 1048576)  # bytes of output that no session of ours comes near

# Says its arguments, joined, as one of the check's own lines, folded between words at 100
# columns as ./run folds its own. (ARGV<n>, unlike ARGN, keeps a semicolon in an argument.)
function(say)
    set(text "${SAY} ")
    math(EXPR last "${ARGC} - 1")
    foreach(n RANGE ${last})
        string(APPEND text "${ARGV${n}}")
    endforeach()
    set_property(GLOBAL APPEND_STRING PROPERTY LESSONS_SAID "${text}\n")
    string(LENGTH "${text}" length)
    while(length GREATER 100)
        string(SUBSTRING "${text}" 0 101 head)
        string(FIND "${head}" " " at REVERSE)
        if(at LESS 1)
            break()
        endif()
        string(SUBSTRING "${text}" 0 ${at} head)
        message("${head}")
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${text}" ${at} -1 text)
        string(LENGTH "${text}" length)
    endwhile()
    message("${text}")
endfunction()

# The verdict: written for ./run, checked for a test, and the end of the check.
function(verdict word)
    if(DEFINED RESULT)
        file(WRITE "${RESULT}" "${word}\n")
    endif()
    if(DEFINED EXPECT AND NOT word STREQUAL EXPECT)
        message(FATAL_ERROR "The check's verdict is ${word}, where ${EXPECT} was expected.")
    endif()
    get_property(said GLOBAL PROPERTY LESSONS_SAID)
    if(DEFINED EXPECT_SAYS AND NOT said MATCHES "${EXPECT_SAYS}")
        message(FATAL_ERROR "The check's words do not match ${EXPECT_SAYS}.")
    endif()
    if(DEFINED EXPECT_SAYS_NOT AND said MATCHES "${EXPECT_SAYS_NOT}")
        message(FATAL_ERROR "The check's words or messages match ${EXPECT_SAYS_NOT}.")
    endif()
    if(NOT DEFINED RESULT AND NOT DEFINED EXPECT AND NOT word STREQUAL "passes")
        message(FATAL_ERROR "The copy does not pass yet (${word}).")
    endif()
endfunction()

# --- What was typed --------------------------------------------------------------------------

# Typed input as a learner would read it: each line in quotes, or "nothing typed".
function(typed input out_var)
    if(input STREQUAL "")
        set(${out_var} "nothing typed" PARENT_SCOPE)
        return()
    endif()
    string(REGEX REPLACE "\n$" "" input "${input}")
    string(REPLACE "\"" "\\\"" input "${input}")
    string(REPLACE "\n" "\", \"" input "${input}")
    set(${out_var} "typed \"${input}\"" PARENT_SCOPE)
endfunction()

# --- Lines ---------------------------------------------------------------------------------

# The lines of <text> as a CMake list, each with its line end, if it has one, as "<mark>n". What
# a list cannot hold as it is (; [ ] \) is held as <mark> and a letter; line_text() gives the
# line back.
function(lines_of text out_var)
    string(REPLACE "${mark}" "" text "${text}")
    string(REPLACE "\\" "${mark}b" text "${text}")
    string(REPLACE ";" "${mark}s" text "${text}")
    string(REPLACE "[" "${mark}l" text "${text}")
    string(REPLACE "]" "${mark}r" text "${text}")
    string(REPLACE "\n" "${mark}n;" text "${text}")
    if(text MATCHES ";$")
        string(REGEX REPLACE ";$" "" text "${text}")
    endif()
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(line_text line out_var)
    string(REPLACE "${mark}n" "\n" line "${line}")
    string(REPLACE "${mark}r" "]" line "${line}")
    string(REPLACE "${mark}l" "[" line "${line}")
    string(REPLACE "${mark}s" ";" line "${line}")
    string(REPLACE "${mark}b" "\\" line "${line}")
    set(${out_var} "${line}" PARENT_SCOPE)
endfunction()

# Prints one line of the output, made visible, after a label of the same width for all.
function(show_line label line)
    line_text("${line}" text)
    lessons_visible("${text}" shown)
    message("  ${label} ${shown}")
endfunction()

function(show_before line)
    if(NOT "${line}" STREQUAL "")
        show_line("before:  " "${line}")
    endif()
endfunction()

# Compares what was expected with what was written and says where and how they first differ:
# the line before (which both have), then the first line that differs, expected above written.
function(show_difference expected written)
    lines_of("${expected}" wanted)
    lines_of("${written}" came)
    list(LENGTH wanted wanted_count)
    list(LENGTH came came_count)
    set(k 0)
    while(k LESS wanted_count AND k LESS came_count)
        list(GET wanted ${k} e)
        list(GET came ${k} w)
        if(NOT e STREQUAL w)
            break()
        endif()
        math(EXPR k "${k} + 1")
    endwhile()
    math(EXPR number "${k} + 1")
    math(EXPR next "${k} + 1")
    # The line before, which both have, for a place to start from.
    set(before "")
    if(k GREATER 0)
        math(EXPR previous "${k} - 1")
        list(GET wanted ${previous} before)
    endif()

    if(k EQUAL came_count)
        math(EXPR missing "${wanted_count} - ${came_count}")
        set(after "stopped after line ${k}")
        if(k EQUAL 0)
            set(after "wrote nothing")
        endif()
        if(missing EQUAL 1)
            say("a line missing at the end: the program ${after}, and line ${number} was "
                "expected:")
        else()
            say("lines missing at the end: the program ${after}, and ${missing} more lines were "
                "expected. The first of them, line ${number}:")
        endif()
        show_before("${before}")
        list(GET wanted ${k} e)
        show_line("expected:" "${e}")
        message("  written:  nothing more")
        set(kind line-missing)
    elseif(k EQUAL wanted_count)
        say("a line too many: every expected line was written, and then more, from line "
            "${number} on:")
        show_before("${before}")
        list(GET came ${k} w)
        message("  expected: nothing more")
        show_line("written: " "${w}")
        set(kind line-too-many)
    else()
        list(GET wanted ${k} e)
        list(GET came ${k} w)
        set(e_next "")
        set(w_next "")
        if(next LESS wanted_count)
            list(GET wanted ${next} e_next)
        endif()
        if(next LESS came_count)
            list(GET came ${next} w_next)
        endif()
        string(REGEX REPLACE "[ \t]|${mark}n" "" e_words "${e}")
        string(REGEX REPLACE "[ \t]|${mark}n" "" w_words "${w}")
        if(e_words STREQUAL w_words)
            set(kind blank-or-line-end)
            say("only a blank or a line end different, on line ${number}: the words are right, "
                "but not the blanks (·) or the line end (\\n) around them:")
        elseif(w STREQUAL e_next)
            set(kind line-missing)
            say("a line missing: line ${number} was not written; the program went on with the "
                "line that should come after it:")
        elseif(e STREQUAL w_next)
            set(kind line-too-many)
            say("a line too many: line ${number} is one that should not be there; the expected "
                "line comes after it:")
        else()
            set(kind line-different)
            say("a line different: line ${number} is not the expected one:")
        endif()
        show_before("${before}")
        line_text("${e}" e_text)
        line_text("${w}" w_text)
        lessons_visible("${e_text}" e_shown)
        lessons_visible("${w_text}" w_shown)
        message("  expected: ${e_shown}")
        message("  written:  ${w_shown}")
        # The mark: under the first byte that differs.
        lessons_same_start("${e_text}" "${w_text}" at)
        list(GET w_shown_columns ${at} column)
        string(REPEAT " " ${column} pad)
        message("            ${pad}^")
    endif()
    set(kind ${kind} PARENT_SCOPE)
endfunction()

# The whole of what was expected and what was written, a line each, for --full.
function(show_whole expected written)
    foreach(which IN ITEMS expected written)
        lines_of("${${which}}" lines)
        say("${which}, in full:")
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            line_text("${line}" text)
            lessons_visible("${text}" shown)
            string(LENGTH "${number}" width)
            math(EXPR width "4 - ${width}")
            string(REPEAT " " ${width} pad)
            message("${pad}${number}  ${shown}")
        endforeach()
        if(number EQUAL 0)
            message("     (nothing)")
        endif()
    endforeach()
endfunction()

# How far a session got before it stopped: how many of its lines reached the output, whether
# they were right so far, and the last of them. What a program writes waits in the stream's
# buffer until it is flushed (by std::endl, a read from std::cin, or the end of main), and a
# program that is stopped loses what is still waiting there: so these are the lines that got
# out, which may be fewer than it wrote.
function(show_how_far written expected)
    set(lost "anything it wrote that was still waiting in the stream's buffer was lost with it "
             "(std::endl, or a read from std::cin, sends the buffer on)")
    string(JOIN "" lost ${lost})
    if(written STREQUAL "")
        say("no line reached the output before it stopped: ${lost}.")
        return()
    endif()
    lines_of("${written}" lines)
    list(LENGTH lines count)
    list(GET lines -1 last)
    string(LENGTH "${written}" length)
    lessons_same_start("${expected}" "${written}" same)
    set(lines "${count} lines")
    set(right "not all of them as expected (--full shows them)")
    if(count EQUAL 1)
        set(lines "a line")
        set(right "not as expected")
    endif()
    if(same EQUAL length)
        set(right "as expected so far")
    endif()
    say("${lines} reached the output before it stopped, ${right}; after that, ${lost}. The last "
        "that got out:")
    show_line("written: " "${last}")
endfunction()

# --- The given lines -----------------------------------------------------------------------

# Text without its comments and empty lines, with each run of blanks made one blank and the
# blanks at the ends of lines dropped, so that a comment added or an editor's reindenting is no
# change. (A "//" in a string is taken for a comment too, in the given lines and in the copy
# alike.)
function(squeezed text out_var)
    string(REGEX REPLACE "/[*][^*]*[*]+([^/*][^*]*[*]+)*/" " " text "${text}")
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "[ \t\r]+" " " text "${text}")
    string(REGEX REPLACE " ?\n ?" "\n" text "${text}")
    string(REGEX REPLACE "\n\n+" "\n" text "${text}")
    string(STRIP "${text}" text)
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(check_given)
    file(READ "${TASK}/given.txt" given)
    if(given STREQUAL "")
        return()
    endif()
    file(READ "${COPY}" copy)
    string(FIND "${copy}" "// given:" begin)
    string(FIND "${copy}" "// end given" end)
    set(problem "")
    if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
        set(problem "the comments that mark the given lines (\"// given:\" and \"// end given\") "
                    "are gone, so the check cannot find them.")
    else()
        string(SUBSTRING "${copy}" ${begin} -1 rest)
        string(FIND "${rest}" "\n" line_end)
        math(EXPR length "${end} - ${begin} - ${line_end}")
        math(EXPR begin "${begin} + ${line_end}")
        string(SUBSTRING "${copy}" ${begin} ${length} marked)
        string(REGEX REPLACE "\n[ \t]*$" "\n" marked "${marked}")
        squeezed("${marked}" marked)
        squeezed("${given}" wanted)
        if(NOT marked STREQUAL wanted)
            set(problem "the lines marked as given have changed.")
        endif()
    endif()
    if(problem STREQUAL "")
        return()
    endif()
    string(JOIN "" problem ${problem})
    say("${problem} The check needs them as they were: they use what the task is about, and "
        "the program must reach its output through them. They were:")
    string(REGEX REPLACE "\n$" "" given "${given}")
    message("${given}")
    say("Put them back between the two marks, and make the rest of the program fit them.")
    verdict(given-changed)
    set(failed TRUE PARENT_SCOPE)
endfunction()

# --- Building the copy (with CMake alone) --------------------------------------------------

# The compiler's messages and what lessons says of them (see Explain.cmake), as ./run shows them.
function(show_messages messages family)
    if(NOT messages STREQUAL "")
        message("${messages}")
        lessons_explain_messages("${messages}" "${family}" "${root}" found words)
        if(NOT words STREQUAL "")
            message("${words}")
        endif()
        set_property(GLOBAL APPEND_STRING PROPERTY LESSONS_SAID "${messages}\n${words}\n")
    endif()
endfunction()

# The messages on the copy compiled with the drivers (<checked>, which includes it by its full
# path), named as the learner names the copy: without the line that says where it was included.
function(checked_messages messages checked out_var)
    string(REPLACE "In file included from ${checked}:1:\n" "" messages "${messages}")
    string(REPLACE "${root}/" "" messages "${messages}")
    set(${out_var} "${messages}" PARENT_SCOPE)
endfunction()

# Builds the copy with the recipe of a build tree, from the project's folder, so that the
# compiler names it as the learner does (mine/...), and explains its messages as ./run does.
# Where the task has drivers, the program is the copy and the drivers compiled as one file; if
# that fails, the copy is compiled alone, to tell a copy that does not compile from one that
# lacks what the task names.
function(build_copy)
    lessons_recipe_words("${RECIPE}" suffix suffix)
    lessons_recipe_words("${RECIPE}" compiler family)
    get_filename_component(name "${COPY}" NAME_WE)
    set(program "${TASK}/mine/${name}${suffix}")
    file(MAKE_DIRECTORY "${TASK}/mine")
    file(RELATIVE_PATH source "${root}" "${COPY}")
    if(EXISTS "${TASK}/drivers.h")
        set(checked "${runs}/check.cpp")
        set(program "${runs}/${name}${suffix}")
        file(WRITE "${checked}" "#include \"${COPY}\"\n#include \"${TASK}/drivers.h\"\n")
        lessons_compile_one(RECIPE "${RECIPE}" FOLDER "${root}" SOURCE "${checked}" SANITIZE
                            PROGRAM "${program}" RESULT status MESSAGES messages)
        checked_messages("${messages}" "${checked}" messages)
        if(status EQUAL 0)
            show_messages("${messages}" "${family}")
            set(PROGRAM "${program}" PARENT_SCOPE)
            return()
        endif()
        set(with_drivers "${messages}")
        set(program "${runs}/${name}-alone${suffix}")
        lessons_compile_one(RECIPE "${RECIPE}" FOLDER "${root}" SOURCE "${source}"
                            PROGRAM "${program}" RESULT status MESSAGES messages)
        if(status EQUAL 0)
            show_messages("${messages}" "${family}")
            missing("${with_drivers}")
            set(failed TRUE PARENT_SCOPE)
            return()
        endif()
    else()
        lessons_compile_one(RECIPE "${RECIPE}" FOLDER "${root}" SOURCE "${source}" SANITIZE
                            PROGRAM "${program}" RESULT status MESSAGES messages)
    endif()
    show_messages("${messages}" "${family}")
    if(NOT status EQUAL 0)
        say("it does not compile: the compiler's messages above say why, starting with the "
            "first error.")
        verdict(does-not-compile)
        set(failed TRUE PARENT_SCOPE)
        return()
    endif()
    set(PROGRAM "${program}" PARENT_SCOPE)
endfunction()

# The copy compiles by itself, but not with the drivers: it lacks what the task names, or has it
# in another form. Said in the words of the drivers' own static_assert where one failed (its
# message begins "the task asks for"), else in the task's; the compiler's messages on our lines
# would only puzzle, so only --full shows them.
function(missing messages)
    file(READ "${TASK}/needs.txt" needs)
    string(STRIP "${needs}" needs)
    set(words "the task asks for ${needs}; your copy has none, or not in that form")
    if(messages MATCHES "error[^\n]*(the task asks for [^\n\"]*)")
        string(REGEX REPLACE "['.]$" "" words "${CMAKE_MATCH_1}")
    endif()
    say("not yet: ${words}. Your copy compiles by itself, but not with the check's own code, "
        "which uses what the task names with data of its own.")
    if(FULL)
        say("the compiler's messages on your copy with the check's code:")
        string(REGEX REPLACE "\n+$" "" messages "${messages}")
        message("${messages}")
    else()
        say("--full shows the compiler's messages on your copy with the check's code.")
    endif()
    verdict(missing)
endfunction()

# --- Running a session ---------------------------------------------------------------------

# What a crash's signal means, for a learner.
function(crash_words status out_var)
    if(status MATCHES "Segmentation|SEGV")
        set(words "a segmentation fault: it read or wrote memory that is not its own (through a "
                  "bad pointer or past the end of an array, say)")
    elseif(status MATCHES "abort|ABRT")
        set(words "it was aborted: most often an exception that nothing caught, or a check of "
                  "the library that failed")
    elseif(status MATCHES "Floating")
        set(words "an arithmetic fault: an integer divided by zero, most likely")
    elseif(status MATCHES "Bus")
        set(words "a bus error: it read or wrote memory that is not its own")
    elseif(status MATCHES "Illegal")
        set(words "an illegal instruction: often a function that returns a value but reached its "
                  "end without a return")
    else()
        set(words "${status}")
    endif()
    string(JOIN "" words ${words})
    set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

# Of the outputs that pass (<expected>, and <others>, each ended by the byte 0x1E), the one
# that starts as <written> does for longest: <written> itself where it is one of them.
function(closest_output written expected others out_var)
    string(ASCII 30 end)
    set(best "${expected}")
    set(${out_var} "${expected}" PARENT_SCOPE)
    if(others STREQUAL "" OR written STREQUAL expected)
        return()
    endif()
    lessons_same_start("${expected}" "${written}" best_same)
    while(NOT others STREQUAL "")
        string(FIND "${others}" "${end}" at)
        string(SUBSTRING "${others}" 0 ${at} other)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${others}" ${at} -1 others)
        if(other STREQUAL written)
            set(best "${other}")
            break()
        endif()
        lessons_same_start("${other}" "${written}" same)
        if(same GREATER best_same)
            set(best "${other}")
            set(best_same ${same})
        endif()
    endwhile()
    set(${out_var} "${best}" PARENT_SCOPE)
endfunction()

# Runs session <n>, with the copy's main or, where <driver> names one, with that driver of ours;
# sets `kind` to its verdict (passes or a fault), and says what went wrong.
function(run_session n status_expected name driver)
    set(input_file "${TASK}/session-${n}.input")
    file(READ "${input_file}" input)
    file(READ "${TASK}/session-${n}.output" expected)
    set(others "")
    if(EXISTS "${TASK}/session-${n}.others")
        file(READ "${TASK}/session-${n}.others" others)
    endif()
    set(out "${runs}/session-${n}.out")
    set(err "${runs}/session-${n}.err")
    # A program that writes without end is stopped at a size no session comes near, where the
    # shell can set such a limit (ulimit -f counts blocks of 512 bytes, or 1024 in bash).
    set(command "${PROGRAM}")
    if(CMAKE_HOST_UNIX)
        math(EXPR blocks "${too_much} / 512")
        # (A line end, not a semicolon, between the two: a CMake list would split at one.)
        set(command sh -c "ulimit -f ${blocks} 2>/dev/null\nexec \"$0\"" "${PROGRAM}")
    endif()
    # LeakSanitizer is left at each system's default: on for Linux, off for macOS (Apple's).
    set(ENV{ASAN_OPTIONS} "print_legend=0:abort_on_error=0")
    # A leak is told by its report, not by the status: with a status of its own, LeakSanitizer
    # ends the program before libc++ has written what std::cout still holds.
    set(ENV{LSAN_OPTIONS} "exitcode=0")
    set(ENV{UBSAN_OPTIONS} "print_stacktrace=1")
    if(driver STREQUAL "")
        unset(ENV{LESSONS_DRIVER})
    else()
        set(ENV{LESSONS_DRIVER} "${driver}")
    endif()
    execute_process(COMMAND ${command} INPUT_FILE "${input_file}" OUTPUT_FILE "${out}"
                    ERROR_FILE "${err}" RESULT_VARIABLE status TIMEOUT ${SECONDS})
    file(SIZE "${out}" size)
    file(READ "${out}" written LIMIT ${too_much})
    file(READ "${err}" errors LIMIT ${too_much})
    string(REPLACE "\r\n" "\n" written "${written}")
    closest_output("${written}" "${expected}" "${others}" expected)

    typed("${input}" typed_words)
    if(NOT driver STREQUAL "")
        set(typed_words "nothing typed; our code runs instead of your main")
    endif()
    set(heading "not yet. Session ${n} of ${session_count}, ${name} (${typed_words})")
    set(kind passes)
    if(status MATCHES "timeout")
        set(kind still-running)
        say("${heading}:")
        say("it was still running ${SECONDS} seconds after its input ran out: most likely a "
            "loop that does not end at the end of input. What do its reads do when nothing "
            "more comes? (A read that fails stores nothing, and fails again at once.)")
    elseif(status MATCHES "SIGXFSZ|File size" OR size GREATER_EQUAL too_much)
        set(kind too-much-output)
        say("${heading}:")
        say("it wrote more than ${too_much} bytes and was stopped: most likely a loop that does "
            "not end, at the end of input, say.")
    elseif(errors MATCHES "ERROR: [A-Za-z]*Sanitizer|runtime error:"
           AND NOT errors MATCHES "ERROR: LeakSanitizer")
        # The sanitizers stop undefined behaviour where it happens, and catch a crash too.
        set(kind sanitizer)
        set(what "a sanitizer stopped it: undefined behaviour, though what was written so far "
                 "may look right")
        if(errors MATCHES "Sanitizer: SEGV")
            set(kind crashed)
            set(what "it crashed, and a sanitizer caught it")
        endif()
        say("${heading}:")
        show_how_far("${written}" "${expected}")
        if(DEFINED REPORT)
            file(WRITE "${REPORT}" "${errors}")  # ./run tells it in words, and trims it
        else()
            string(JOIN "" what ${what})
            say("${what}. Its report:")
            message("${errors}")
        endif()
    elseif(NOT status MATCHES "^[0-9]+$")
        set(kind crashed)
        crash_words("${status}" words)
        say("${heading}:")
        show_how_far("${written}" "${expected}")
        if(errors STREQUAL "")
            say("it crashed: ${words}.")
        else()
            say("it crashed: ${words}. It wrote to standard error:")
            string(REGEX REPLACE "\n$" "" errors "${errors}")
            message("${errors}")
        endif()
    elseif(NOT written STREQUAL expected)
        say("${heading}:")
        show_difference("${expected}" "${written}")
    elseif(errors MATCHES "ERROR: LeakSanitizer")
        # Found as the program ended, after all its output: memory that nothing points to any
        # more, and that was never given back.
        set(kind leak)
        say("${heading}:")
        if(DEFINED REPORT)
            file(WRITE "${REPORT}" "${errors}")  # ./run tells it in words, and trims it
        else()
            get_filename_component(copy_name "${COPY}" NAME)
            string(REGEX MATCH "${copy_name}:[0-9]+" place "${errors}")
            if(NOT place STREQUAL "")
                set(place " at ${place}")
            endif()
            say("it wrote just what was expected, but memory made with `new`${place} is never "
                "given back (a leak): delete it once it is no longer needed, or make the object "
                "without new. LeakSanitizer's report:")
            message("${errors}")
        endif()
    elseif(NOT status EQUAL status_expected)
        set(kind status)
        say("${heading}:")
        say("it wrote just what was expected, but ended with status ${status}, where "
            "${status_expected} was expected (the value main returns is the status).")
    endif()
    if(NOT kind STREQUAL "passes" AND FULL)
        show_whole("${expected}" "${written}")
    endif()
    set(kind ${kind} PARENT_SCOPE)
endfunction()

# --- The check -----------------------------------------------------------------------------

# What the sessions write is kept beside the verdict, so that two checks at once (the tests run
# in parallel) never share it.
set(runs "${TASK}/runs")
if(DEFINED RESULT)
    get_filename_component(runs "${RESULT}" DIRECTORY)
    set(runs "${runs}/runs")
endif()
file(MAKE_DIRECTORY "${runs}")

set(failed FALSE)
check_given()
if(NOT failed AND DEFINED MISSING)
    file(READ "${MISSING}" messages)
    missing("${messages}")
    set(failed TRUE)
endif()
if(NOT failed AND NOT DEFINED PROGRAM)
    build_copy()
endif()
if(failed)
    return()
endif()

file(STRINGS "${TASK}/sessions.txt" sessions)
list(LENGTH sessions session_count)
set(checked "")
foreach(line IN LISTS sessions)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 n)
    list(GET fields 1 status_expected)
    list(GET fields 2 name)
    set(driver "")
    list(LENGTH fields field_count)
    if(field_count GREATER 3)
        list(GET fields 3 driver)
    endif()
    run_session(${n} ${status_expected} "${name}" "${driver}")
    if(NOT kind STREQUAL "passes")
        verdict(${kind})
        return()
    endif()
    list(APPEND checked "${n}. ${name}")
endforeach()

list(JOIN checked "; " checked)
file(READ "${TASK}/given.txt" given)
set(given_words "")
if(NOT given STREQUAL "")
    set(given_words " The given lines are as they were given.")
endif()
say("passes: in each of its ${session_count} sessions the program wrote exactly what was "
    "expected and ended as expected (${checked}).${given_words}")
verdict(passes)
