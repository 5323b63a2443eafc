# Tasks: for each program, something new for a learner to make in a copy of their own, and the
# check that says whether it works (./run --make). The table is tasks/CMakeLists.txt; the words a
# learner reads, what to make and a sample session, stand in the program's header comment, in a
# paragraph headed "Make".
#
# For each task the configure writes, in tasks/<program>/<id>/ of the build tree:
#   start.cpp     the learner's copy as ./run --make makes it: the task at its top, then the
#                 program with the task's starting edits made and its given lines marked
#   solved.cpp    start.cpp with our solution's edits made; ./run --make shows the difference
#   given.txt     the given lines, which the check needs unchanged (empty for none)
#   hints.txt     the hints, one a line
#   sessions.txt  a line a session: its number, the status it must end with, its name, and the
#                 driver it runs (nothing for the copy's own main); what is typed and what must
#                 be written stand in session-<n>.input and .output, and any other output that
#                 passes as well in session-<n>.others, each of them followed by the byte 0x1E
#                 (a program that draws at random may write one of several)
#   drivers.h     where the task has drivers (tasks/drivers/<program>-<id>.h): the header that
#                 the check includes after the copy, which includes them (see below)
#   needs.txt     what the task names, in its words (lessons_task_needs), for a copy without it
#   problems.txt  what is wrong with the task itself (its words or sample, say), for the tests
# and tasks.txt, a line a task, for ./run. Where tests are built, each task's solution is built
# with everything else and checked by a test, and so is each of the checker's verdicts
# (lessons_task_verdict).
#
# A task's drivers are functions of ours that use what the task asks for (a class, a function)
# with data of their own; tasks/drivers/driver.h tells their form. The check compiles one file,
# the copy and then the drivers, and runs a DRIVER session with LESSONS_DRIVER naming its driver.
# For a learner's check, drivers.h includes them as a system header: the compiler then keeps its
# warnings about our lines to itself, though not its errors. The test build includes the drivers
# themselves, so that a warning in them fails it as one in our solution does.

include(${CMAKE_CURRENT_LIST_DIR}/Sanitizers.cmake)
set(lessons_check_tasks ${lessons_check_experiments})  # where tests can run what is built

# The marks around the given lines in a learner's copy; the check (tool/compare.cpp) looks for
# them.
set(lessons_given_begin "// given: ./run --make checks that these lines stay as they are")
set(lessons_given_end "// end given")

# lessons_task(<program> <id>)
# A task. The lessons_task_* calls that follow, up to the next lessons_task, belong to it.
function(lessons_task program id)
    if(NOT TARGET ${program})
        message(FATAL_ERROR "Task ${id}: there is no program called ${program}")
    endif()
    set_property(GLOBAL PROPERTY LESSONS_TASK_CURRENT "${program}_${id}")
    set_property(GLOBAL APPEND PROPERTY LESSONS_TASKS "${program}/${id}")
    set_property(GLOBAL APPEND PROPERTY LESSONS_TASKS_OF_${program} ${id})
endfunction()

# Makes room for the next item of the kind <what> (an edit, a session, a hint) of the current
# task, and sets `item` to the name under which its parts are kept.
function(lessons_task_item what)
    get_property(task GLOBAL PROPERTY LESSONS_TASK_CURRENT)
    get_property(count GLOBAL PROPERTY LESSONS_TASK_${task}_${what})
    if(NOT count)
        set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY LESSONS_TASK_${task}_${what} ${count})
    set(item "LESSONS_TASK_${task}_${what}_${count}" PARENT_SCOPE)
endfunction()

# lessons_task_start(REPLACE <text> WITH <text>)
# An edit that makes the learner's starting point, where the program as it stands is not one
# (the given lines need something to use, say).
# lessons_task_solution(REPLACE <text> WITH <text>)
# An edit of our solution, made on the learner's starting copy.
function(lessons_task_start)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "REPLACE;WITH" "")
    lessons_task_edit(START "${arg_REPLACE}" "${arg_WITH}")
endfunction()
function(lessons_task_solution)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "REPLACE;WITH" "")
    lessons_task_edit(SOLUTION "${arg_REPLACE}" "${arg_WITH}")
endfunction()
function(lessons_task_edit what old new)
    lessons_task_item(${what})
    set_property(GLOBAL PROPERTY ${item}_OLD "${old}")
    set_property(GLOBAL PROPERTY ${item}_NEW "${new}")
endfunction()

# lessons_task_given(<lines>)
# Lines of the program, whole, that the learner's copy must keep as they are: the part of main
# that uses the idea the task is about, so that only that idea passes. They are marked in the copy.
function(lessons_task_given lines)
    get_property(task GLOBAL PROPERTY LESSONS_TASK_CURRENT)
    set_property(GLOBAL PROPERTY LESSONS_TASK_${task}_GIVEN "${lines}")
endfunction()

# lessons_task_session(<name> [SAMPLE] [INPUT <what is typed>] OUTPUT <all that is written>
#                      [OR <another output>...] [STATUS <status>])
# lessons_task_session(<name> DRIVER <driver> OUTPUT <all that is written> [STATUS <status>])
# A run of the copy: what is typed, and everything it must write, byte for byte, and the status it
# must end with (0 unless given). Where the program draws at random (the game's computer), OR
# lists the other outputs that pass as well. The SAMPLE is the session that the Make paragraph
# shows; the others are not shown there. A DRIVER session types nothing: it runs one of the task's
# drivers instead of the copy's main, and its name says so to the learner ("a check of ours
# that ...").
function(lessons_task_session name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "SAMPLE" "INPUT;OUTPUT;STATUS;DRIVER" "OR")
    if(NOT DEFINED arg_OUTPUT)
        message(FATAL_ERROR "Session \"${name}\": OUTPUT is missing")
    endif()
    if(DEFINED arg_DRIVER AND (arg_SAMPLE OR DEFINED arg_INPUT))
        message(FATAL_ERROR "Session \"${name}\": a DRIVER session is not the SAMPLE, and types "
                            "nothing")
    endif()
    if(NOT DEFINED arg_STATUS)
        set(arg_STATUS 0)
    endif()
    lessons_task_item(SESSION)
    set_property(GLOBAL PROPERTY ${item}_NAME "${name}")
    set_property(GLOBAL PROPERTY ${item}_SAMPLE ${arg_SAMPLE})
    set_property(GLOBAL PROPERTY ${item}_INPUT "${arg_INPUT}")
    set_property(GLOBAL PROPERTY ${item}_OUTPUT "${arg_OUTPUT}")
    string(ASCII 30 end)  # ends each of the other outputs in session-<n>.others
    set(others "")
    foreach(other IN LISTS arg_OR)
        string(APPEND others "${other}${end}")
    endforeach()
    set_property(GLOBAL PROPERTY ${item}_OTHERS "${others}")
    set_property(GLOBAL PROPERTY ${item}_STATUS "${arg_STATUS}")
    set_property(GLOBAL PROPERTY ${item}_DRIVER "${arg_DRIVER}")
endfunction()

# lessons_task_needs(<words>)
# What the task names, in its words and in the form its drivers use it: "a class `Manager`
# derived from `Employee`, made as `Manager(first, last, department, team size)`". A copy that
# compiles by itself but not with the drivers is told that the task asks for it.
function(lessons_task_needs words)
    get_property(task GLOBAL PROPERTY LESSONS_TASK_CURRENT)
    set_property(GLOBAL PROPERTY LESSONS_TASK_${task}_NEEDS "${words}")
endfunction()

# lessons_task_hint(<text>)
# A hint, on one line; ./run --make NAME ID --hint shows one more each time it is asked.
function(lessons_task_hint text)
    if(text MATCHES "\n")
        message(FATAL_ERROR "A hint is one line: ${text}")
    endif()
    lessons_task_item(HINT)
    set_property(GLOBAL PROPERTY ${item} "${text}")
endfunction()

# Makes the edits of the kind <what> (START or SOLUTION) of <task> on the variable <text_var>;
# sets <problem_var> where one cannot be made.
function(lessons_task_make_edits task what text_var problem_var where)
    get_property(count GLOBAL PROPERTY LESSONS_TASK_${task}_${what})
    if(NOT count)
        return()
    endif()
    set(text "${${text_var}}")
    foreach(n RANGE 1 ${count})
        get_property(old GLOBAL PROPERTY LESSONS_TASK_${task}_${what}_${n}_OLD)
        get_property(new GLOBAL PROPERTY LESSONS_TASK_${task}_${what}_${n}_NEW)
        unset(problem)
        lessons_replace_once(text "${old}" "${new}" problem)
        if(DEFINED problem)
            string(TOLOWER "${what}" kind)
            set(${problem_var} "the text of its ${kind} edit ${n} ${problem} ${where}:\n${old}"
                PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# The lines of a Make paragraph's entry: "//   <id>: ..." and the lines indented further that
# follow it.
function(lessons_task_entry paragraph id out_var)
    string(REGEX MATCH "(^|\n)//   ${id}: [^\n]*(\n//    +[^\n]*)*" entry "${paragraph}")
    string(REGEX REPLACE "^\n" "" entry "${entry}")
    set(${out_var} "${entry}" PARENT_SCOPE)
endfunction()

# Whether the sample that an entry shows (its lines indented by seven blanks: "> " before what is
# typed, "..." for lines left out) agrees with the session <input> and <output>; sets
# <problem_var> where it does not. Blanks at the ends of lines are not compared, as a comment
# cannot show them.
function(lessons_task_sample_problem entry input output problem_var)
    string(REGEX MATCHALL "\n//       [^\n]*" lines "\n${entry}")
    set(typed "")
    set(shown "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^\n//       " "" line "${line}")
        if(line MATCHES "^> (.*)")
            string(APPEND typed "${CMAKE_MATCH_1}\n")
        else()
            string(APPEND shown "${line}\n")
        endif()
    endforeach()
    if(NOT typed STREQUAL input)
        set(${problem_var} "its sample types other lines than the sample session" PARENT_SCOPE)
        return()
    endif()
    # The sample's runs of lines between "..." must stand in the output in that order, whole
    # lines, the first at the start and the last at the end unless "..." stands before or after.
    string(REGEX REPLACE "[ \t]+\n" "\n" written "\n${output}\n")
    string(REGEX REPLACE "\n+$" "\n" written "${written}")
    string(REGEX REPLACE "[ \t]+\n" "\n" shown "\n${shown}")
    string(REPLACE "\n...\n" "\n\t" runs "${shown}")
    string(REPLACE ";" "\\;" runs "${runs}")
    string(REPLACE "\t" ";" runs "${runs}")
    list(LENGTH runs count)
    set(from 0)
    set(at_start TRUE)
    set(index 0)
    foreach(run IN LISTS runs)
        math(EXPR index "${index} + 1")
        if(run STREQUAL "" OR run STREQUAL "\n")
            set(at_start FALSE)
            continue()
        endif()
        if(NOT run MATCHES "^\n")
            set(run "\n${run}")
        endif()
        string(SUBSTRING "${written}" ${from} -1 rest)
        string(FIND "${rest}" "${run}" found)
        set(wrong FALSE)
        if(found EQUAL -1 OR (at_start AND NOT found EQUAL 0))
            set(wrong TRUE)
        endif()
        string(LENGTH "${run}" length)
        math(EXPR from "${from} + ${found} + ${length} - 1")
        string(LENGTH "${written}" end)
        math(EXPR end "${end} - 1")
        if(index EQUAL count AND NOT from EQUAL end)
            set(wrong TRUE)
        endif()
        if(wrong)
            string(CONCAT problem "its sample shows lines that the sample session does not "
                                  "write, or not in that place:${run}")
            set(${problem_var} "${problem}" PARENT_SCOPE)
            return()
        endif()
        set(at_start FALSE)
    endforeach()
endfunction()

# lessons_finish_tasks(<list file>)
# Reads the Make paragraph of every program with tasks, and writes each task's files and the
# list that ./run reads: a line a task, with its program, id, source, the learner's copy, the
# first sentence of its words, its number of hints, and why it cannot be made as the program
# now stands ("-" where it can).
function(lessons_finish_tasks list_file)
    get_property(tasks GLOBAL PROPERTY LESSONS_TASKS)
    # A driver file added or taken away sets the tree up again, as one changed does: the folder's
    # date changes with what it holds. (A glob with CONFIGURE_DEPENDS would do it too, but at the
    # cost of a CMake script run on every build, which every ./run --make pays.)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${PROJECT_SOURCE_DIR}/tasks/drivers")
    set(list_text "")
    foreach(task IN LISTS tasks)
        string(REPLACE "/" ";" parts "${task}")
        list(GET parts 0 program)
        list(GET parts 1 id)
        set(key "${program}_${id}")
        set(dir "${CMAKE_CURRENT_BINARY_DIR}/${program}/${id}")
        lessons_read_program(${program} text shown)
        set(problems "")
        set(stale "")

        # The words: the program's Make paragraph, which lists its tasks in the table's order.
        lessons_header_paragraph("${text}" "Make" paragraph)
        string(REGEX MATCHALL "(^|\n)//   [a-z0-9-]+:" listed "${paragraph}")
        string(REGEX REPLACE "(^|\n)//   ([a-z0-9-]+):" "\\2" listed "${listed}")
        get_property(ids GLOBAL PROPERTY LESSONS_TASKS_OF_${program})
        if(NOT listed STREQUAL ids)
            string(APPEND problems "${shown}: the Make paragraph of its header lists (${listed}), "
                                   "but its tasks are (${ids}), in that order.\n")
        endif()
        lessons_task_entry("${paragraph}" "${id}" entry)
        set(summary "-")
        if(NOT entry STREQUAL "")
            # Its first sentence, without the sample (the lines indented further).
            string(REGEX REPLACE "\n//       [^\n]*" "" words "${entry}")
            string(REGEX REPLACE "\n//  +" " " words "${words}")
            string(REGEX REPLACE "^//   ${id}: " "" words "${words}")
            string(FIND "${words}" ". " end)
            string(SUBSTRING "${words}" 0 ${end} summary)
            string(REGEX REPLACE "[.:]$" "" summary "${summary}")
        endif()

        # The copy: the starting edits, the given lines marked, and the task at its top.
        unset(problem)
        lessons_task_make_edits(${key} START text problem "${shown}")
        get_property(given GLOBAL PROPERTY LESSONS_TASK_${key}_GIVEN)
        if(NOT DEFINED problem AND NOT "${given}" STREQUAL "")
            string(REGEX MATCH "^[ ]*" indent "${given}")
            lessons_replace_once(text "${given}" "${indent}${lessons_given_begin}\n${given}\
${indent}${lessons_given_end}\n" problem)
            if(DEFINED problem)
                set(problem "the text of its given lines ${problem} ${shown}:\n${given}")
            endif()
        endif()
        if(DEFINED problem)
            set(stale "${problem}")
        endif()
        string(CONCAT copy "// Your task (./run --make ${program} ${id} checks this file; --hint "
            "gives a hint, and\n// --watch checks it again each time you save it). In its "
            "sample, \"> \" marks what is typed,\n// and \"...\" lines left out.\n//\n"
            "${entry}\n//\n${text}")
        unset(problem)
        set(solved "${copy}")
        lessons_task_make_edits(${key} SOLUTION solved problem "the copy")
        if(DEFINED problem AND stale STREQUAL "")
            string(APPEND problems "Task ${id} of ${program}: ${problem}\n")
        endif()

        # The drivers, where the task has them, and what they need of the copy.
        set(drivers_file "${PROJECT_SOURCE_DIR}/tasks/drivers/${program}-${id}.h")
        file(RELATIVE_PATH drivers_shown "${PROJECT_SOURCE_DIR}" "${drivers_file}")
        get_property(needs GLOBAL PROPERTY LESSONS_TASK_${key}_NEEDS)
        set(driver_names "")
        if(EXISTS "${drivers_file}")
            set_property(GLOBAL PROPERTY LESSONS_TASK_${key}_DRIVERS "${drivers_file}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${drivers_file}")
            file(READ "${drivers_file}" drivers_text)
            string(REGEX MATCHALL "[{]\"[^\"]+\"," driver_names "${drivers_text}")
            string(REGEX REPLACE "[{]\"([^\"]+)\"," "\\1" driver_names "${driver_names}")
            string(CONCAT wrapper
                "// The drivers of task ${id} of ${program}, as the check of a learner's copy "
                "includes them\n// (written by cmake/Tasks.cmake): as a system header, so that "
                "the compiler keeps its\n// warnings about our lines to itself. Their errors it "
                "still reports.\n"
                "#if defined(__GNUC__)\n#pragma GCC system_header\n"
                "#elif defined(_MSC_VER)\n#pragma warning(push, 0)\n#endif\n"
                "#include \"${drivers_file}\"\n"
                "#if defined(_MSC_VER)\n#pragma warning(pop)\n#endif\n")
            lessons_write_if_changed("${dir}/drivers.h" "${wrapper}")
            if(needs STREQUAL "")
                string(APPEND problems "Task ${id} of ${program}: it has drivers, so it needs "
                                       "lessons_task_needs, the words for a copy without what "
                                       "they use.\n")
            endif()
        else()
            file(REMOVE "${dir}/drivers.h")
        endif()
        lessons_write_if_changed("${dir}/needs.txt" "${needs}")

        # The sessions, and the sample that the words show.
        get_property(count GLOBAL PROPERTY LESSONS_TASK_${key}_SESSION)
        set(sessions "")
        set(samples 0)
        set(drivers_run "")
        foreach(n RANGE 1 ${count})
            set(item "LESSONS_TASK_${key}_SESSION_${n}")
            get_property(name GLOBAL PROPERTY ${item}_NAME)
            get_property(sample GLOBAL PROPERTY ${item}_SAMPLE)
            get_property(input GLOBAL PROPERTY ${item}_INPUT)
            get_property(output GLOBAL PROPERTY ${item}_OUTPUT)
            get_property(status GLOBAL PROPERTY ${item}_STATUS)
            get_property(driver GLOBAL PROPERTY ${item}_DRIVER)
            get_property(others GLOBAL PROPERTY ${item}_OTHERS)
            string(APPEND sessions "${n}\t${status}\t${name}\t${driver}\n")
            if(NOT driver STREQUAL "")
                list(APPEND drivers_run "${driver}")
                if(NOT driver IN_LIST driver_names)
                    string(APPEND problems "Task ${id} of ${program}: its session ${n} runs the "
                                           "driver ${driver}, which ${drivers_shown} does not "
                                           "have.\n")
                endif()
            endif()
            lessons_write_if_changed("${dir}/session-${n}.input" "${input}")
            lessons_write_if_changed("${dir}/session-${n}.output" "${output}")
            lessons_write_if_changed("${dir}/session-${n}.others" "${others}")
            if(sample)
                math(EXPR samples "${samples} + 1")
                unset(problem)
                lessons_task_sample_problem("${entry}" "${input}" "${output}" problem)
                if(DEFINED problem)
                    string(APPEND problems "Task ${id} of ${program}: ${problem}\n")
                endif()
            endif()
        endforeach()
        if(NOT samples EQUAL 1 OR count LESS 2)
            string(APPEND problems "Task ${id} of ${program}: it needs one SAMPLE session, the "
                                   "one its words show, and one at least that they do not.\n")
        endif()
        foreach(driver IN LISTS driver_names)
            if(NOT driver IN_LIST drivers_run)
                string(APPEND problems "Task ${id} of ${program}: the driver ${driver} of "
                                       "${drivers_shown} runs in none of its sessions.\n")
            endif()
        endforeach()

        get_property(count GLOBAL PROPERTY LESSONS_TASK_${key}_HINT)
        set(hints "")
        if(count)
            foreach(n RANGE 1 ${count})
                get_property(hint GLOBAL PROPERTY LESSONS_TASK_${key}_HINT_${n})
                string(APPEND hints "${hint}\n")
            endforeach()
        else()
            set(count 0)
        endif()

        lessons_write_if_changed("${dir}/start.cpp" "${copy}")
        lessons_write_if_changed("${dir}/solved.cpp" "${solved}")
        lessons_write_if_changed("${dir}/given.txt" "${given}")
        lessons_write_if_changed("${dir}/hints.txt" "${hints}")
        lessons_write_if_changed("${dir}/sessions.txt" "${sessions}")
        lessons_write_if_changed("${dir}/problems.txt" "${problems}")
        if(stale STREQUAL "")
            set(stale "-")
        else()
            string(REGEX REPLACE "\n.*" "" stale "${stale}")  # the reason, without the text
        endif()
        string(APPEND list_text "${program}\t${id}\t${shown}\tmine/${program}-${id}.cpp\t"
                                "${summary}\t${count}\t${stale}\n")

        if(NOT lessons_check_tasks)
            continue()
        elseif(problems STREQUAL "")
            lessons_task_test(Task.${program}.${id} ${program} ${id} "${solved}" passes FALSE)
        else()
            # The task itself is wrong: its test fails with what is wrong.
            add_test(NAME Task.${program}.${id}
                     COMMAND lessons --check-experiment ${dir}/problems.txt)
        endif()
    endforeach()
    file(WRITE "${list_file}" "${list_text}")
endfunction()

# lessons_task_test(<test> <program> <id> <copy text> <verdict> <sanitize> [<pattern>
#                   [<pattern not> [<by check>]]])
# A test that checks <copy text> as a learner's copy for the task, and expects <verdict> (and,
# where <pattern> is given, words of the check that match it, and none, nor the compiler's
# messages it shows, that match <pattern not>). A copy
# that compiles (with the task's drivers, where it has them) is built with everything else, in
# parallel; one that must not compile is compiled by its test.
function(lessons_task_test test program id text verdict sanitize)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${program}/${id}")
    string(REPLACE "." "-" target "${test}")
    string(TOLOWER "${target}" target)
    set(copy_dir "${CMAKE_CURRENT_BINARY_DIR}/checked/${target}")
    set(copy "${copy_dir}/${program}-${id}.cpp")
    lessons_write_if_changed("${copy}" "${text}")
    set(check $<TARGET_FILE:lessons> --check-task --task ${dir} --copy ${copy} --say check:
              --expect ${verdict} --result ${copy_dir}/verdict.txt)
    if(NOT "${ARGV6}" STREQUAL "")
        list(APPEND check --says "${ARGV6}")
    endif()
    if(NOT "${ARGV7}" STREQUAL "")
        list(APPEND check --says-not "${ARGV7}")
    endif()
    # With drivers, the copy and then the drivers themselves (not drivers.h), in one file.
    set(source "${copy}")
    get_property(drivers_file GLOBAL PROPERTY LESSONS_TASK_${program}_${id}_DRIVERS)
    if(NOT "${drivers_file}" STREQUAL "")
        set(source "${copy_dir}/check.cpp")
        lessons_write_if_changed("${source}" "#include \"${copy}\"\n#include \"${drivers_file}\"\n")
    endif()
    if(verdict MATCHES "^(does-not-compile|missing)$" OR "${ARGV8}")
        add_test(NAME ${test} COMMAND ${check} --recipe ${PROJECT_BINARY_DIR}/one-file.txt)
    else()
        add_executable(${target} "${source}")
        set_target_properties(${target} PROPERTIES OUTPUT_NAME ${program}-${id}
                                                   RUNTIME_OUTPUT_DIRECTORY "${copy_dir}")
        if(verdict STREQUAL "passes")
            target_link_libraries(${target} PRIVATE lessons_warnings)  # ours: no warnings
        else()
            target_compile_options(${target} PRIVATE ${lessons_no_warnings_flag})
        endif()
        if(sanitize)
            target_compile_options(${target} PRIVATE ${lessons_sanitizer_flags})
            target_link_options(${target} PRIVATE ${lessons_sanitizer_flags})
        endif()
        add_test(NAME ${test} COMMAND ${check} --program $<TARGET_FILE:${target}>)
    endif()
    set_tests_properties(${test} PROPERTIES ENVIRONMENT LC_ALL=C TIMEOUT 120)
endfunction()

# lessons_task_verdict(<program> <id> <verdict> [CASE <name>] [FROM START|SOLVED] [BY_CHECK]
#                      [SAYS <pattern>] [SAYS_NOT <pattern>]
#                      [REPLACE <text> WITH <text> [ALSO_REPLACE <text> ALSO_WITH <text>]])
# For the tests: a copy of a learner's, made from the task's starting copy or (by default) our
# solution with these edits, and the verdict the check must give it, with words that match
# SAYS and that do not match SAYS_NOT, which the compiler's messages that it shows must not
# match either. BY_CHECK has the check compile the copy, as for a learner, instead of the build.
# The test is Checker.<verdict>.<program>, then .<name> where a CASE names it, or a number for a
# second copy with the same verdict. A copy that must pass, leak or be stopped by a sanitizer is
# built with the sanitizers, as ./run --make builds a learner's.
function(lessons_task_verdict program id verdict)
    cmake_parse_arguments(PARSE_ARGV 3 arg "BY_CHECK"
                          "CASE;FROM;SAYS;SAYS_NOT;REPLACE;WITH;ALSO_REPLACE;ALSO_WITH" "")
    if(NOT lessons_check_tasks)
        return()
    endif()
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${program}/${id}")
    set(file "solved.cpp")
    if(arg_FROM STREQUAL "START")
        set(file "start.cpp")
    endif()
    set(test Checker.${verdict}.${program})
    if(DEFINED arg_CASE)
        string(APPEND test ".${arg_CASE}")
    else()
        # A second copy with the same verdict for the same program, unnamed, is numbered:
        # ...staff_roster.2.
        get_property(count GLOBAL PROPERTY LESSONS_VERDICTS_${verdict}_${program})
        if(count)
            math(EXPR count "${count} + 1")
            string(APPEND test ".${count}")
        else()
            set(count 1)
        endif()
        set_property(GLOBAL PROPERTY LESSONS_VERDICTS_${verdict}_${program} ${count})
    endif()
    file(READ "${dir}/${file}" text)
    foreach(pair IN ITEMS "REPLACE;WITH" "ALSO_REPLACE;ALSO_WITH")
        list(GET pair 0 old)
        list(GET pair 1 new)
        if(DEFINED arg_${old})
            unset(problem)
            lessons_replace_once(text "${arg_${old}}" "${arg_${new}}" problem)
            if(DEFINED problem)
                # As for a task whose program has changed under it: its test fails, and says
                # why, while the tree is still set up (a learner's edit of the program, say).
                string(REPLACE "." "-" problems "${test}")
                set(problems "${dir}/${problems}.problems.txt")
                lessons_write_if_changed("${problems}" "Verdict ${verdict} for ${program} ${id}: \
the text of its edit ${problem} ${file}:\n${arg_${old}}\n")
                add_test(NAME ${test} COMMAND lessons --check-experiment ${problems})
                return()
            endif()
        endif()
    endforeach()
    set(sanitize FALSE)
    set(missing "")
    if(verdict MATCHES "^(sanitizer|leak)$")
        set(missing "${lessons_sanitizers_missing}")
    endif()
    # LeakSanitizer, which AddressSanitizer runs as a program ends, is on by default on Linux
    # only: it is off on macOS, and cl's AddressSanitizer has none.
    if(verdict STREQUAL "leak" AND missing STREQUAL "" AND NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        set(missing "LeakSanitizer is on by default on Linux only")
    endif()
    if(NOT missing STREQUAL "")
        add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -E echo
                 "Skipped: ${missing}, which this verdict needs")
        set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "Skipped: ")
        return()
    endif()
    if(verdict MATCHES "^(sanitizer|leak|passes)$" AND lessons_sanitizers_missing STREQUAL "")
        set(sanitize TRUE)
    endif()
    lessons_task_test(${test} ${program} ${id} "${text}" ${verdict} ${sanitize} "${arg_SAYS}"
                      "${arg_SAYS_NOT}" "${arg_BY_CHECK}")
endfunction()
