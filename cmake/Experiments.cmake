# Experiments: a small change to a program and what it does. Each is made on a copy of the
# program's source in the build tree (the source itself is never touched), as a target of its
# own. `./run --try` builds and runs one; where tests are built, each experiment is also a test
# that checks the stated result.
#
# A learner's own edit may remove the text that an experiment changes. That makes that one
# experiment unavailable, never the whole configure: `./run --try` lists it as such and says
# why, every other experiment still works, and in the test build its test fails and names the
# missing text, so that an experiment and its program cannot drift apart unseen.

# Tests check the experiments where tests are built and something can run what is built.
if(LESSONS_BUILD_TESTS AND NOT (CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR))
    set(lessons_check_experiments TRUE)
else()
    set(lessons_check_experiments FALSE)
endif()

# An experiment with undefined behaviour is built with the sanitizers where this compiler has them.
include(${CMAKE_CURRENT_LIST_DIR}/Sanitizers.cmake)

# The test build compiles the changed copies without warnings: see lessons_experiment.
if(MSVC)
    set(lessons_no_warnings_flag /w)
else()
    set(lessons_no_warnings_flag -w)
endif()

# lessons_experiment(<program> <id>
#     REPLACE <text> WITH <text> [ALSO_REPLACE <text> ALSO_WITH <text>]
#     [INPUT <what is typed>]
#     OUTPUT <everything the changed program writes>
#   | FAILS <what the compiler's message says>
#   | WARNS <what the compiler's warning says>
#   | UNDEFINED <what the sanitizer's report says>)
# FAILS, WARNS and UNDEFINED are regular expressions that the compiler's message or the
# sanitizer's report must match, so that a change that breaks for another reason (a typo in the
# change, say) does not pass. WARNS is for undefined behaviour that no sanitizer here catches
# but the compilers warn of: the copy must compile, with a warning that matches and that ./run
# explains in plain words. What it then does is anyone's guess, so no test runs it. What the experiment is, in words, stands in the program's own header comment;
# see lessons_finish_experiments.
function(lessons_experiment program id)
    cmake_parse_arguments(PARSE_ARGV 2 arg ""
        "REPLACE;WITH;ALSO_REPLACE;ALSO_WITH;INPUT;OUTPUT;FAILS;WARNS;UNDEFINED" "")
    set(where "Experiment ${id} of ${program}")
    if("${arg_REPLACE}" STREQUAL "")
        message(FATAL_ERROR "${where}: REPLACE needs the text to change")
    endif()
    set(kinds "")
    foreach(kind IN ITEMS OUTPUT FAILS WARNS UNDEFINED)
        if(DEFINED arg_${kind})
            list(APPEND kinds ${kind})
        endif()
    endforeach()
    list(LENGTH kinds count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${where}: give one of OUTPUT, FAILS, WARNS and UNDEFINED")
    endif()
    string(TOLOWER "${kinds}" kind)

    lessons_read_program(${program} text shown)
    set(stale "")
    unset(problem)
    foreach(pair IN ITEMS "REPLACE;WITH" "ALSO_REPLACE;ALSO_WITH")
        list(GET pair 0 old)
        list(GET pair 1 new)
        if(DEFINED arg_${old} AND stale STREQUAL "")
            lessons_replace_once(text "${arg_${old}}" "${arg_${new}}" problem)
            if(DEFINED problem)
                set(stale "the text it changes ${problem} ${shown}")
                set(missing "${arg_${old}}")
            endif()
        endif()
    endforeach()

    # The copy keeps the program's file name, so that the compiler's messages name it.
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${program}/${id}")
    set(target "try-${program}-${id}")
    # For ./run, the pattern of FAILS on one line of the table, its line ends and tabs written
    # as \n and \t, which lessons' patterns read as they are (tool/pattern.h).
    set(pattern "-")
    if(kind STREQUAL "fails")
        string(REPLACE "\n" "\\n" pattern "${arg_FAILS}")
        string(REPLACE "\t" "\\t" pattern "${pattern}")
    endif()
    set(sanitized "-")
    if(kind STREQUAL "undefined")
        if(lessons_sanitizers_missing STREQUAL "")
            set(sanitized "yes")
        else()
            set(sanitized "no")
        endif()
    endif()
    set_property(GLOBAL APPEND PROPERTY LESSONS_EXPERIMENTS_OF_${program} ${id})
    string(CONCAT line "${program}\t${id}\t${kind}\t${target}\t${shown}\t"
                       "${dir}/${program}.cpp\t${sanitized}\t${pattern}")
    set_property(GLOBAL PROPERTY LESSONS_EXPERIMENT_${program}_${id} "${line}")
    set_property(GLOBAL PROPERTY LESSONS_EXPERIMENT_STALE_${program}_${id} "${stale}")
    if(NOT stale STREQUAL "")
        lessons_write_if_changed("${dir}/missing.txt" "${missing}")
        # For the test: the whole story, with the text that is missing.
        string(CONCAT story "${where}: ${stale}:\n${missing}\nEither the program was "
            "changed there (undo the change) or the experiment no longer fits it (mend it in "
            "experiments/CMakeLists.txt).")
        set_property(GLOBAL PROPERTY LESSONS_EXPERIMENT_PROBLEM_${program}_${id} "${story}")
        if(lessons_check_experiments)
            add_test(NAME Experiment.${program}.${id}
                COMMAND lessons --check-experiment ${dir}/problems.txt)
        endif()
        return()
    endif()

    lessons_write_if_changed("${dir}/${program}.cpp" "${text}")
    lessons_write_if_changed("${dir}/input.txt" "${arg_INPUT}")
    # Where tests check the experiments, a change that compiles is built with everything else,
    # in parallel, and its test only runs it; one that does not compile, or whose warning is its
    # lesson, is built by its test. The test build shows no warnings for the others, some of
    # which earn one on purpose; for ./run --try they are built one at a time, and with the
    # warnings a learner should see.
    if(lessons_check_experiments AND NOT kind MATCHES "^(fails|warns)$")
        add_executable(${target} "${dir}/${program}.cpp")
        target_compile_options(${target} PRIVATE ${lessons_no_warnings_flag})
    else()
        add_executable(${target} EXCLUDE_FROM_ALL "${dir}/${program}.cpp")
        target_compile_options(${target} PRIVATE ${lessons_warning_flags})
    endif()
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${program}
        RUNTIME_OUTPUT_DIRECTORY "${dir}")
    if(sanitized STREQUAL "yes")
        target_compile_options(${target} PRIVATE ${lessons_sanitizer_flags})
        target_link_options(${target} PRIVATE ${lessons_sanitizer_flags})
        # For ./run --try, which runs it first as ./run builds the programs, optimised, but
        # unchecked (and without warnings: those of the copy above are the ones shown). What it
        # then does is anyone's guess, so no test runs it, and the test build leaves it out.
        separate_arguments(optimised NATIVE_COMMAND "${CMAKE_CXX_FLAGS_RELEASE}")
        add_executable(${target}-unchecked EXCLUDE_FROM_ALL "${dir}/${program}.cpp")
        target_compile_options(${target}-unchecked PRIVATE ${lessons_no_warnings_flag} ${optimised})
        set_target_properties(${target}-unchecked PROPERTIES
            OUTPUT_NAME ${program}
            RUNTIME_OUTPUT_DIRECTORY "${dir}/unchecked")
    endif()

    if(NOT lessons_check_experiments)
        return()
    endif()
    set(test Experiment.${program}.${id})
    if(sanitized STREQUAL "no")
        add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -E echo
                 "Skipped: ${lessons_sanitizers_missing}, which this experiment needs")
        set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "Skipped: ")
        return()
    endif()
    string(TOUPPER "${kind}" KIND)
    lessons_write_if_changed("${dir}/${kind}.txt" "${arg_${KIND}}")
    # The check is lessons' own (tool/trying.cpp): lessons --check-experiment PROBLEMS BUILD_DIR
    # TARGET PROGRAM INPUT KIND FILE.
    add_test(NAME ${test}
        COMMAND lessons --check-experiment ${dir}/problems.txt ${PROJECT_BINARY_DIR} ${target}
                $<TARGET_FILE:${target}> ${dir}/input.txt ${kind} ${dir}/${kind}.txt)
    # The compiler's messages and the sanitizers' reports are read in plain English.
    set_tests_properties(${test} PROPERTIES ENVIRONMENT LC_ALL=C TIMEOUT 120)
    if(kind STREQUAL "fails")
        # Two builds at once would upset the one build tree.
        set_tests_properties(${test} PROPERTIES RESOURCE_LOCK lessons_build_tree TIMEOUT 300)
    endif()
endfunction()

# The words of an experiment are in its program's header comment, in a paragraph headed "Try":
#
#     // Try (...):
#     //   <id>: <what to change>. <what it does>
#     //     <more of it, on lines indented further>
#
# Reads that paragraph for every program, writes the list that `./run --try` reads, with the
# first sentence of each entry as its few words and the rest as its lesson, and, for the tests,
# each experiment's problems: its text gone from the program, or a Try paragraph that lists
# other experiments, or lists them in another order.
function(lessons_finish_experiments list_file)
    get_property(programs GLOBAL PROPERTY LESSONS_PROGRAMS)
    set(list_text "")
    foreach(program IN LISTS programs)
        get_property(ids GLOBAL PROPERTY LESSONS_EXPERIMENTS_OF_${program})
        if(NOT ids)
            continue()  # a learner's own program, say; lessons_require_experiments checks ours
        endif()
        lessons_read_program(${program} text shown)
        lessons_header_paragraph("${text}" "Try" paragraph)
        string(PREPEND paragraph "\n")
        string(REGEX MATCHALL "\n//   [a-z0-9-]+:" lines "${paragraph}")
        set(listed "")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "\n//   ([a-z0-9-]+):" "\\1" listed_id "${line}")
            list(APPEND listed ${listed_id})
        endforeach()
        set(mismatch "")
        if(NOT listed STREQUAL ids)
            string(REPLACE ";" ", " listed "${listed}")
            string(REPLACE ";" ", " experiments "${ids}")
            string(CONCAT mismatch "${program}.cpp: the Try paragraph of its header comment "
                "lists (${listed}), but its experiments are (${experiments}), in that order.")
        endif()

        foreach(id IN LISTS ids)
            string(REGEX MATCH "\n//   ${id}: [^\n]*(\n//    +[^\n]*)*" words "${paragraph}")
            string(REGEX REPLACE "\n//  +" " " words "${words}")
            string(REGEX REPLACE "^ ${id}: " "" words "${words}")
            string(FIND "${words}" ". " end)
            if(words STREQUAL "")
                set(summary "-")
                set(lesson "-")
            elseif(end EQUAL -1)
                string(REGEX REPLACE "\\.$" "" summary "${words}")
                set(lesson "-")
            else()
                string(SUBSTRING "${words}" 0 ${end} summary)
                math(EXPR end "${end} + 2")
                string(SUBSTRING "${words}" ${end} -1 lesson)
            endif()
            get_property(line GLOBAL PROPERTY LESSONS_EXPERIMENT_${program}_${id})
            get_property(stale GLOBAL PROPERTY LESSONS_EXPERIMENT_STALE_${program}_${id})
            if(stale STREQUAL "")
                set(stale "-")
            endif()
            string(APPEND list_text "${line}\t${summary}\t${lesson}\t${stale}\n")

            get_property(problems GLOBAL PROPERTY LESSONS_EXPERIMENT_PROBLEM_${program}_${id})
            if(NOT mismatch STREQUAL "")
                string(APPEND problems "\n${mismatch}")
            endif()
            lessons_write_if_changed("${CMAKE_CURRENT_BINARY_DIR}/${program}/${id}/problems.txt"
                                     "${problems}")
        endforeach()
    endforeach()
    file(WRITE "${list_file}" "${list_text}")
endfunction()

# lessons_require_experiments(<program>...)
# For the tests: each of these programs has one experiment at least. A program that is not named
# here (a learner's own) needs none.
function(lessons_require_experiments)
    if(NOT lessons_check_experiments)
        return()
    endif()
    set(problems "")
    foreach(program IN LISTS ARGN)
        get_property(ids GLOBAL PROPERTY LESSONS_EXPERIMENTS_OF_${program})
        if(NOT ids)
            string(APPEND problems "${program} has no experiment; each of ours has one at least\n")
        endif()
    endforeach()
    set(file "${CMAKE_CURRENT_BINARY_DIR}/every-program-has-one.txt")
    lessons_write_if_changed("${file}" "${problems}")
    add_test(NAME Experiments.EveryProgramHasOne COMMAND lessons --check-experiment ${file})
endfunction()
