# Experiments: a small change to a program and what it does. Each is made on a copy of the
# program's source in the build tree (the source itself is never touched), as a target of its own
# that the default build leaves out. `./run --try` builds and runs one; where tests are built,
# each experiment is also a test that checks the stated result.

set(LESSONS_EXPERIMENT_CHECK "${CMAKE_CURRENT_LIST_DIR}/CheckExperiment.cmake")

# Writes `content` to `file`, but leaves the file alone when it already holds just that, so that
# nothing is rebuilt for nothing.
function(lessons_write_if_changed file content)
    file(WRITE "${file}.new" "${content}")
    configure_file("${file}.new" "${file}" COPYONLY)
endfunction()

# Replaces the one place where `old` stands in the variable `source_var` with `new`. Stops the
# configure when `old` stands nowhere, or in more than one place.
function(lessons_experiment_edit source_var old new where)
    string(FIND "${${source_var}}" "${old}" first)
    string(FIND "${${source_var}}" "${old}" last REVERSE)
    if(first EQUAL -1)
        message(FATAL_ERROR "${where}: this text no longer stands in the program:\n${old}\n"
                            "Mend the experiment in experiments/CMakeLists.txt, or undo the change "
                            "to the program.")
    endif()
    if(NOT first EQUAL last)
        message(FATAL_ERROR "${where}: this text stands in more than one place in the program, "
                            "so the change would be unclear:\n${old}")
    endif()
    string(REPLACE "${old}" "${new}" changed "${${source_var}}")
    set(${source_var} "${changed}" PARENT_SCOPE)
endfunction()

# lessons_experiment(<program> <id>
#     REPLACE <text> WITH <text> [ALSO_REPLACE <text> ALSO_WITH <text>]
#     [INPUT <what is typed>]
#     OUTPUT <everything the changed program writes> | FAILS <what the compiler's message says>)
# FAILS is a regular expression that the compiler's message must match, so that a change that
# breaks the build for another reason (a typo in the change, say) does not pass. What the
# experiment is, in words, stands in the program's own header comment; see
# lessons_finish_experiments.
function(lessons_experiment program id)
    cmake_parse_arguments(PARSE_ARGV 2 arg ""
        "REPLACE;WITH;ALSO_REPLACE;ALSO_WITH;INPUT;OUTPUT;FAILS" "")
    set(where "Experiment ${id} of ${program}")
    # An empty WITH deletes the text.
    if(NOT DEFINED arg_REPLACE)
        message(FATAL_ERROR "${where}: REPLACE is needed")
    endif()
    if((DEFINED arg_OUTPUT AND DEFINED arg_FAILS) OR NOT (DEFINED arg_OUTPUT OR DEFINED arg_FAILS))
        message(FATAL_ERROR "${where}: give either OUTPUT or FAILS")
    endif()

    get_target_property(folder ${program} SOURCE_DIR)
    set(source "${folder}/${program}.cpp")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(READ "${source}" text)
    lessons_experiment_edit(text "${arg_REPLACE}" "${arg_WITH}" "${where}")
    if(DEFINED arg_ALSO_REPLACE)
        lessons_experiment_edit(text "${arg_ALSO_REPLACE}" "${arg_ALSO_WITH}" "${where}")
    endif()

    # The copy keeps the program's file name, so that the compiler's messages name it.
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${program}/${id}")
    lessons_write_if_changed("${dir}/${program}.cpp" "${text}")
    lessons_write_if_changed("${dir}/input.txt" "${arg_INPUT}")
    set(target "try-${program}-${id}")
    add_executable(${target} EXCLUDE_FROM_ALL "${dir}/${program}.cpp")
    # The project's warnings, but never as errors: an experiment may well earn one.
    target_compile_options(${target} PRIVATE ${lessons_warning_flags})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${program}
        RUNTIME_OUTPUT_DIRECTORY "${dir}")

    file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${source}")
    set_property(GLOBAL PROPERTY LESSONS_EXPERIMENT_${program}_${id}
        "${program}\t${id}\t${target}\t${shown}\t${dir}/${program}.cpp")
    set_property(GLOBAL APPEND PROPERTY LESSONS_EXPERIMENTS_OF_${program} ${id})

    # A cross-built experiment can be checked only where something can run it.
    if(NOT LESSONS_BUILD_TESTS OR (CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR))
        return()
    endif()
    if(DEFINED arg_OUTPUT)
        lessons_write_if_changed("${dir}/expected.txt" "${arg_OUTPUT}")
        set(check -DEXPECTED=${dir}/expected.txt)
    else()
        lessons_write_if_changed("${dir}/fails.txt" "${arg_FAILS}")
        set(check -DFAILS=${dir}/fails.txt)
    endif()
    add_test(NAME Experiment.${program}.${id}
        COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DTARGET=${target}
                -DPROGRAM=$<TARGET_FILE:${target}> -DINPUT=${dir}/input.txt ${check}
                -P "${LESSONS_EXPERIMENT_CHECK}")
    # The tests build in the one build tree, which two builds at once would upset; and they read
    # the compiler's message in plain English.
    set_tests_properties(Experiment.${program}.${id} PROPERTIES
        RESOURCE_LOCK lessons_build_tree TIMEOUT 300 ENVIRONMENT LC_ALL=C)
endfunction()

# The words of an experiment are in its program's header comment, in a paragraph headed "Try":
#
#     // Try (...):
#     //   <id>: <what to change>. <what it does>
#     //     <more of it, on lines indented further>
#
# Checks that every program has experiments and lists exactly those, in the same order, and
# writes the list that `./run --try` reads, with the first sentence of each as its few words.
function(lessons_finish_experiments list_file)
    get_property(programs GLOBAL PROPERTY LESSONS_PROGRAMS)
    set(list_text "")
    foreach(program IN LISTS programs)
        get_property(ids GLOBAL PROPERTY LESSONS_EXPERIMENTS_OF_${program})
        if(NOT ids)
            message(FATAL_ERROR "${program} has no experiments: every program has one at least")
        endif()
        get_target_property(folder ${program} SOURCE_DIR)
        file(READ "${folder}/${program}.cpp" text)
        string(REGEX MATCH "^(//[^\n]*\n)+" header "${text}")
        string(FIND "${header}" "\n// Try" at)
        set(paragraph "")
        if(NOT at EQUAL -1)
            string(SUBSTRING "${header}" ${at} -1 paragraph)
        endif()
        string(REGEX MATCHALL "\n//   [a-z0-9-]+:" lines "${paragraph}")
        set(listed "")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "\n//   ([a-z0-9-]+):" "\\1" listed_id "${line}")
            list(APPEND listed ${listed_id})
        endforeach()
        if(NOT listed STREQUAL ids)
            string(REPLACE ";" ", " listed "${listed}")
            string(REPLACE ";" ", " ids "${ids}")
            message(FATAL_ERROR "${program}.cpp: the Try paragraph of its header comment lists "
                                "(${listed}), but its experiments are (${ids}), in that order.")
        endif()
        foreach(id IN LISTS ids)
            string(REGEX MATCH "\n//   ${id}: [^\n]*(\n//     [^\n]*)*" words "${paragraph}")
            string(REGEX REPLACE "\n//  +" " " words "${words}")
            string(REGEX REPLACE "^ ${id}: " "" words "${words}")
            string(FIND "${words}" ". " end)
            string(SUBSTRING "${words}" 0 ${end} words)
            string(REGEX REPLACE "\\.$" "" words "${words}")
            get_property(line GLOBAL PROPERTY LESSONS_EXPERIMENT_${program}_${id})
            string(APPEND list_text "${line}\t${words}\n")
        endforeach()
    endforeach()
    file(WRITE "${list_file}" "${list_text}")
endfunction()
