# Compiling a one-file program by itself, in a CMake script, as a build tree's one-file.txt says
# (see OneFile.cmake): the proof of a mend before it is said (Explain.cmake) and the tests of the
# explanations (CheckExplanation.cmake) use it; ./run does the same in bash (compile_one), and
# the check of a task in C++ (tool/check.cpp).

# lessons_recipe_words(<recipe> <setting> <out_var>): the words of one setting, as a list.
function(lessons_recipe_words recipe setting out_var)
    file(STRINGS "${recipe}" lines REGEX "^${setting}\t")
    string(REGEX REPLACE "^${setting}\t?" "" words "${lines}")
    string(REPLACE "\t" ";" words "${words}")
    set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

# lessons_compile_one(RECIPE <one-file.txt> FOLDER <folder> SOURCE <file> PROGRAM <file>
#                     [SANITIZE] [EXTRA <option>...] RESULT <var> MESSAGES <var>)
# Compiles SOURCE into PROGRAM, both named as from FOLDER, where the compiler runs, so that its
# messages name the source as SOURCE does; with the sanitizers, where the recipe has them, and
# any EXTRA options. Sets RESULT to the compiler's status and MESSAGES to what it said, in the C
# locale.
function(lessons_compile_one)
    cmake_parse_arguments(PARSE_ARGV 0 arg "SANITIZE" "RECIPE;FOLDER;SOURCE;PROGRAM;RESULT;MESSAGES"
                          "EXTRA")
    lessons_recipe_words("${arg_RECIPE}" command command)
    set(extra ${arg_EXTRA})
    if(arg_SANITIZE)
        lessons_recipe_words("${arg_RECIPE}" sanitize sanitize)
        list(APPEND extra ${sanitize})
    endif()
    set(words "")
    foreach(word IN LISTS command)
        if(word STREQUAL "@SOURCE@")
            list(APPEND words "${arg_SOURCE}")
        elseif(word STREQUAL "@OUTPUT@")
            list(APPEND words "${arg_PROGRAM}")
        elseif(word STREQUAL "@EXTRA@")
            list(APPEND words ${extra})
        else()
            list(APPEND words "${word}")
        endif()
    endforeach()
    set(ENV{LC_ALL} C)
    execute_process(COMMAND ${words} WORKING_DIRECTORY "${arg_FOLDER}" RESULT_VARIABLE status
                    OUTPUT_VARIABLE messages ERROR_VARIABLE messages)
    set(${arg_RESULT} "${status}" PARENT_SCOPE)
    set(${arg_MESSAGES} "${messages}" PARENT_SCOPE)
endfunction()
