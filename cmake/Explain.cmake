# The compiler's messages in plain words: the catalogue in explain/CMakeLists.txt, which a
# teacher writes with the functions here, written for lessons, the tool in C++ (tool/explain.cpp
# matches it), and, in the test build, each entry's tiny program made a test.
#
# Configuring writes the catalogue to explain.txt in the build tree (lessons_explain_write_table),
# an entry a line, where lessons reads it at run time:
#
#   lessons --explain <messages file> <CMAKE_CXX_COMPILER_ID> <folder> <tree>/one-file.txt
#
# prints, on standard error, lines beginning "./run: " that explain the messages, as GCC or
# Clang wrote them in the C locale, with the file names in them relative to <folder>.

# The kinds of place an entry may point to; see explain/CMakeLists.txt.
set(lessons_explain_places error semicolon unclosed-brace extra-brace initializer-list)
# The edits that an entry's mend may be proven by (PROVE) are lessons' own (tool/catalogue.h):
# it reads each when it reads the catalogue, and an edit it does not know fails every Explain
# test with the entry's name.

# lessons_explain(<id> [ANY_ERROR] [GCC <pattern>] [CLANG <pattern>] MEANS <words>
#                 [WHERE <place>] [PROVE <edit> [GUESS]] MEND <words> EXAMPLE <program>)
# One entry of the catalogue; explain/CMakeLists.txt tells what each part is.
function(lessons_explain id)
    cmake_parse_arguments(PARSE_ARGV 1 arg "ANY_ERROR;GUESS"
                          "GCC;CLANG;MEANS;WHERE;PROVE;MEND;EXAMPLE" "")
    set_property(GLOBAL APPEND PROPERTY LESSONS_EXPLAIN_IDS ${id})
    if(NOT DEFINED arg_WHERE)
        set(arg_WHERE error)
    endif()
    foreach(part IN ITEMS ANY_ERROR GUESS GCC CLANG MEANS WHERE PROVE MEND EXAMPLE)
        set_property(GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_${part} "${arg_${part}}")
    endforeach()
    set_property(GLOBAL PROPERTY LESSONS_EXPLAIN_UNPARSED_${id} "${arg_UNPARSED_ARGUMENTS}")
endfunction()

# lessons_explain_unknown(<name> EXAMPLE <program>)
# A program with a fault that the catalogue does not know: it must get no explanation at all.
function(lessons_explain_unknown name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXAMPLE" "")
    set_property(GLOBAL APPEND PROPERTY LESSONS_EXPLAIN_UNKNOWN ${name})
    set_property(GLOBAL PROPERTY LESSONS_EXPLAIN_UNKNOWN_${name} "${arg_EXAMPLE}")
endfunction()

# lessons_explain_near(<name> [RIGHT <id>... [UNPROVEN]] EXAMPLE <program>)
# A near miss: a program with another fault than an entry's, whose message is the same or
# alike. It must get one of the entries <id>, at its line marked "// <- here", or no
# explanation; without RIGHT, none. Its mend, where the entry proves it, may go unsaid; with
# UNPROVEN, it must: the entry's edit does not mend this program.
function(lessons_explain_near name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "UNPROVEN" "EXAMPLE" "RIGHT")
    set_property(GLOBAL PROPERTY LESSONS_EXPLAIN_UNPROVEN_${name} "${arg_UNPROVEN}")
    set_property(GLOBAL APPEND PROPERTY LESSONS_EXPLAIN_UNKNOWN ${name})
    set_property(GLOBAL PROPERTY LESSONS_EXPLAIN_UNKNOWN_${name} "${arg_EXAMPLE}")
    set_property(GLOBAL PROPERTY LESSONS_EXPLAIN_RIGHT_${name} "${arg_RIGHT}")
    set_property(GLOBAL PROPERTY LESSONS_EXPLAIN_UNPARSED_${name} "${arg_UNPARSED_ARGUMENTS}")
endfunction()

# Text split into a list of its lines. A CMake list cannot hold a `;` or an unbalanced bracket
# as it stands, and C++ holds both, so they are stood in for by control characters.
string(ASCII 1 lessons_explain_open)
string(ASCII 2 lessons_explain_close)
string(ASCII 3 lessons_explain_backslash)
function(lessons_explain_split text out_var)
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\\" "${lessons_explain_backslash}" text "${text}")
    string(REPLACE "[" "${lessons_explain_open}" text "${text}")
    string(REPLACE "]" "${lessons_explain_close}" text "${text}")
    string(REPLACE ";" "\\;" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# lessons_explain_write_table(<file>): the catalogue, as lessons reads it (tool/catalogue.h): an
# entry a line, in the catalogue's order, its parts apart by tabs (id, ANY_ERROR and GUESS as 1
# or 0, WHERE, PROVE, GCC, CLANG, MEANS, MEND), with \\, \t and \n for a backslash, a tab and
# a line end within them. Rewritten only when it changes.
function(lessons_explain_write_table path)
    get_property(ids GLOBAL PROPERTY LESSONS_EXPLAIN_IDS)
    set(table "")
    foreach(id IN LISTS ids)
        set(line "${id}")
        foreach(part IN ITEMS ANY_ERROR GUESS WHERE PROVE GCC CLANG MEANS MEND)
            get_property(value GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_${part})
            if(part MATCHES "^(ANY_ERROR|GUESS)$")
                if(value)
                    set(value 1)
                else()
                    set(value 0)
                endif()
            endif()
            string(REPLACE "\\" "\\\\" value "${value}")
            string(REPLACE "\t" "\\t" value "${value}")
            string(REPLACE "\n" "\\n" value "${value}")
            string(APPEND line "\t${value}")
        endforeach()
        string(APPEND table "${line}\n")
    endforeach()
    set(old "")
    if(EXISTS "${path}")
        file(READ "${path}" old)
    endif()
    if(NOT old STREQUAL table)
        file(WRITE "${path}" "${table}")
    endif()
endfunction()

# In the test build: each entry's program, and each unknown one, becomes a test,
# Explain.<id>, checked by lessons --check-explanation with the compiler of the build (see
# explain/CMakeLists.txt). A malformed entry stops the configure. Does nothing without the tests.
function(lessons_explain_tests)
    if(NOT LESSONS_BUILD_TESTS OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
        return()
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(compiler GCC)
        set(name GCC)
    else()
        set(compiler CLANG)
        set(name Clang)
    endif()
    get_property(ids GLOBAL PROPERTY LESSONS_EXPLAIN_IDS)
    get_property(unknown GLOBAL PROPERTY LESSONS_EXPLAIN_UNKNOWN)
    set(seen "")
    foreach(id IN LISTS ids unknown)
        set(where "Explanation ${id}")
        if(NOT id MATCHES "^[a-z][a-z0-9-]*$")
            message(FATAL_ERROR "${where}: a name is lower-case letters, digits and dashes")
        elseif(id IN_LIST seen)
            message(FATAL_ERROR "${where}: the name is used twice")
        endif()
        list(APPEND seen ${id})
        set(or_none OFF)
        set(unproven OFF)
        if(id IN_LIST unknown)
            get_property(unproven GLOBAL PROPERTY LESSONS_EXPLAIN_UNPROVEN_${id})
            get_property(example GLOBAL PROPERTY LESSONS_EXPLAIN_UNKNOWN_${id})
            get_property(expect GLOBAL PROPERTY LESSONS_EXPLAIN_RIGHT_${id})
            get_property(unparsed GLOBAL PROPERTY LESSONS_EXPLAIN_UNPARSED_${id})
            if(NOT "${unparsed}" STREQUAL "")
                message(FATAL_ERROR "${where}: unknown words: ${unparsed}")
            endif()
            foreach(right IN LISTS expect)
                if(NOT right IN_LIST ids)
                    message(FATAL_ERROR "${where}: there is no entry ${right}")
                endif()
                set(or_none ON)
            endforeach()
        else()
            get_property(unparsed GLOBAL PROPERTY LESSONS_EXPLAIN_UNPARSED_${id})
            get_property(place GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_WHERE)
            get_property(example GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_EXAMPLE)
            if(NOT "${unparsed}" STREQUAL "")
                message(FATAL_ERROR "${where}: unknown words: ${unparsed}")
            elseif(NOT place IN_LIST lessons_explain_places)
                message(FATAL_ERROR "${where}: WHERE is one of ${lessons_explain_places}")
            endif()
            get_property(edit GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_PROVE)
            get_property(guess GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_GUESS)
            if(guess AND "${edit}" STREQUAL "")
                message(FATAL_ERROR "${where}: GUESS goes with PROVE")
            endif()
            foreach(part IN ITEMS MEANS MEND)
                get_property(words GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_${part})
                if("${words}" STREQUAL "")
                    message(FATAL_ERROR "${where}: ${part} is missing")
                endif()
            endforeach()
            get_property(gcc GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_GCC)
            get_property(clang GLOBAL PROPERTY LESSONS_EXPLAIN_${id}_CLANG)
            if("${gcc}" STREQUAL "" AND "${clang}" STREQUAL "")
                message(FATAL_ERROR "${where}: give a pattern for GCC, for Clang or for both")
            endif()
            set(expect ${id})
        endif()
        # The line to point at is the one marked "// <- here".
        lessons_explain_split("${example}" example_lines)
        set(marked "")
        set(number 0)
        foreach(line IN LISTS example_lines)
            math(EXPR number "${number} + 1")
            if(line MATCHES "// <- here")
                list(APPEND marked ${number})
            endif()
        endforeach()
        list(LENGTH marked marks)
        if("${example}" STREQUAL "")
            message(FATAL_ERROR "${where}: EXAMPLE is missing")
        elseif("${expect}" STREQUAL "" AND NOT marks EQUAL 0)
            message(FATAL_ERROR "${where}: a program that gets no explanation marks no line")
        elseif(NOT "${expect}" STREQUAL "" AND NOT marks EQUAL 1)
            message(FATAL_ERROR "${where}: mark one line of the EXAMPLE with // <- here")
        endif()

        set(test Explain.${id})
        set(source "${CMAKE_CURRENT_BINARY_DIR}/${id}/${id}.cpp")
        file(WRITE "${source}" "${example}")
        if(or_none)
            # Only the entries with a pattern for this compiler can speak here.
            set(right "${expect}")
            set(expect "")
            foreach(one IN LISTS right)
                get_property(pattern GLOBAL PROPERTY LESSONS_EXPLAIN_${one}_${compiler})
                if(NOT "${pattern}" STREQUAL "")
                    list(APPEND expect ${one})
                endif()
            endforeach()
            string(REPLACE ";" "," expect "${expect}")
        elseif(NOT "${expect}" STREQUAL "")
            get_property(pattern GLOBAL PROPERTY LESSONS_EXPLAIN_${expect}_${compiler})
            if("${pattern}" STREQUAL "")
                # The reason stands in the test's name, since ctest's summary shows a skipped
                # test's name and not what it wrote.
                set(test "Explain.${id}.skipped-no-${name}-pattern")
                add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -E echo
                         "Skipped: this entry has no pattern for ${name}")
                set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "Skipped: ")
                continue()
            endif()
        endif()
        add_test(NAME ${test}
            COMMAND $<TARGET_FILE:lessons> --check-explanation
                    RECIPE=${PROJECT_BINARY_DIR}/one-file.txt SOURCE=${source}
                    "ENTRY=${expect}" "LINE=${marked}" OR_NONE=${or_none} UNPROVEN=${unproven})
        # The messages are matched as the C locale writes them, as ./run reads them.
        set_tests_properties(${test} PROPERTIES ENVIRONMENT LC_ALL=C TIMEOUT 120)
    endforeach()

    # How ./run trims the messages before its plain words.
    add_test(NAME Explain.messages-tidied
        COMMAND $<TARGET_FILE:lessons> --check-tidy RECIPE=${PROJECT_BINARY_DIR}/one-file.txt
                FOLDER=${CMAKE_CURRENT_BINARY_DIR}/tidy)
    set_tests_properties(Explain.messages-tidied PROPERTIES ENVIRONMENT LC_ALL=C TIMEOUT 120)
endfunction()
