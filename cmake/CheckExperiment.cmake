# cmake -DPROBLEMS=... [-DBUILD_DIR=... -DTARGET=... -DPROGRAM=... -DINPUT=...
#        (-DOUTPUT=... | -DFAILS=... | -DUNDEFINED=...)] -P CheckExperiment.cmake
# Checks that one experiment does what it says. PROBLEMS names what the configure found wrong
# with it (its text gone from the program, say); any such problem fails the check. Then, with
# OUTPUT, the changed program (built with everything else) writes exactly that file's bytes when
# INPUT is its standard input, and ends with status 0; with FAILS, building it fails with a
# compiler message that matches that file's regular expression; with UNDEFINED, the program,
# built with the sanitizers, is stopped by them with a report that matches that file's regular
# expression.

file(READ "${PROBLEMS}" problems)
string(STRIP "${problems}" problems)
if(NOT problems STREQUAL "")
    message(FATAL_ERROR "${problems}")
endif()
if(NOT DEFINED TARGET)
    return()  # a check of the table alone
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Visible.cmake)

# Where `actual` first differs from `expected`: the line and column in `expected`, and the two
# bytes found there; and, in `line_var`, that line's number.
function(first_difference expected actual out_var line_var)
    string(LENGTH "${expected}" expected_length)
    string(LENGTH "${actual}" actual_length)
    lessons_same_start("${expected}" "${actual}" at)
    string(SUBSTRING "${expected}" 0 ${at} same)
    string(REGEX MATCHALL "\n" line_ends "${same}")
    list(LENGTH line_ends line)
    math(EXPR line "${line} + 1")
    string(REGEX REPLACE ".*\n" "" last_line "${same}")
    string(LENGTH "${last_line}" column)
    math(EXPR column "${column} + 1")
    set(wanted "the end")
    set(came "the end")
    if(at LESS expected_length)
        string(SUBSTRING "${expected}" ${at} 1 wanted)
        lessons_visible("${wanted}" wanted)
    endif()
    if(at LESS actual_length)
        string(SUBSTRING "${actual}" ${at} 1 came)
        lessons_visible("${came}" came)
    endif()
    set(${out_var} "line ${line}, column ${column}: expected ${wanted}, came ${came}" PARENT_SCOPE)
    set(${line_var} ${line} PARENT_SCOPE)
endfunction()

# Lines `first` to `last` of `text`, counted from 1, as far as it has them: each whole, made
# visible and numbered, under a heading that says whose they are.
function(excerpt whose text first last out_var)
    set(lines "")
    set(line 1)
    set(shown_last 0)
    while(NOT text STREQUAL "" AND line LESS_EQUAL last)
        string(FIND "${text}" "\n" end)
        if(end EQUAL -1)
            set(this "${text}")
            set(text "")
        else()
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${text}" 0 ${end} this)
            string(SUBSTRING "${text}" ${end} -1 text)
        endif()
        if(line GREATER_EQUAL first)
            lessons_visible("${this}" this)
            string(LENGTH "${line}" digits)
            math(EXPR blanks "6 - ${digits}")
            string(REPEAT " " ${blanks} pad)
            string(APPEND lines "\n${pad}${line}  ${this}")
            set(shown_last ${line})
        endif()
        math(EXPR line "${line} + 1")
    endwhile()
    if(shown_last EQUAL 0)
        set(${out_var} "\n  ${whose}: nothing from line ${first} on" PARENT_SCOPE)
    else()
        set(${out_var} "\n  ${whose}, lines ${first} to ${shown_last}:${lines}" PARENT_SCOPE)
    endif()
endfunction()

if(DEFINED FAILS)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
                    OUTPUT_VARIABLE build_log ERROR_VARIABLE build_log
                    RESULT_VARIABLE build_status)
    file(READ "${FAILS}" reason)
    if(build_status EQUAL 0)
        message(FATAL_ERROR "${TARGET} compiled, but this experiment is one that does not")
    endif()
    if(NOT build_log MATCHES "${reason}")
        message(FATAL_ERROR "${TARGET} did not compile, but not for the stated reason: nothing in "
                            "the compiler's message matches\n  ${reason}\n${build_log}")
    endif()
    return()
endif()

if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "${PROGRAM} is missing: build the tests first")
endif()
file(READ "${INPUT}" input)
execute_process(COMMAND "${PROGRAM}" INPUT_FILE "${INPUT}" TIMEOUT 60
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
lessons_visible("${input}" shown_input)

if(DEFINED UNDEFINED)
    file(READ "${UNDEFINED}" reason)
    if(status EQUAL 0)
        message(FATAL_ERROR "${TARGET} ran to its end (status 0) with input ${shown_input}, but "
                            "the sanitizers should have stopped it with a report matching\n"
                            "  ${reason}\n${errors}")
    endif()
    if(NOT errors MATCHES "${reason}")
        message(FATAL_ERROR "${TARGET} stopped (${status}) with input ${shown_input}, but not "
                            "for the stated reason: nothing in what it wrote to standard error "
                            "matches\n  ${reason}\n${errors}")
    endif()
    return()
endif()

file(READ "${OUTPUT}" expected)
if(CMAKE_HOST_WIN32)
    string(REPLACE "\r\n" "\n" output "${output}")  # a Windows program's text mode
endif()
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    set(report "${TARGET} with input ${shown_input} ended with status ${status}")
    if(NOT output STREQUAL expected)
        first_difference("${expected}" "${output}" where line)
        string(APPEND report " and did not write what the experiment says.")
        lessons_visible("${expected}" shown_expected)
        lessons_visible("${output}" shown_output)
        string(LENGTH "${shown_expected}" expected_length)
        string(LENGTH "${shown_output}" output_length)
        if(expected_length LESS_EQUAL 86 AND output_length LESS_EQUAL 86)
            string(APPEND report "\n  expected: ${shown_expected}\n  came:     ${shown_output}\n"
                                 "  first difference at ${where}")
        else()
            # Long: the lines around the first difference, which are the same lines in both.
            math(EXPR first "${line} - 2")
            if(first LESS 1)
                set(first 1)
            endif()
            math(EXPR last "${line} + 2")
            excerpt("expected" "${expected}" ${first} ${last} expected_lines)
            excerpt("came" "${output}" ${first} ${last} output_lines)
            string(APPEND report "\n  first difference at ${where}${expected_lines}"
                                 "${output_lines}")
        endif()
        string(APPEND report "\n  (within the quotes, · is a blank and \\n a line end)")
    endif()
    if(NOT errors STREQUAL "")
        string(APPEND report "\n  standard error:\n${errors}")
    endif()
    message(FATAL_ERROR "${report}")
endif()
