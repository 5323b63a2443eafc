# How this build tree compiles a one-file program by itself, outside the build, with the same
# compiler and options as its own programs. ./run uses it for a program file that is not one of the
# project's, for an experiment's copy and a learner's copy for a task, and to prove a mend before
# it names it; the tests use the test build's. Written to one-file.txt in the build tree, a
# setting a line, its words separated by tabs, for lessons (tool/build.cpp) to read:
#   compiler     the compiler's family (CMAKE_CXX_COMPILER_ID: GNU, Clang, AppleClang, MSVC)
#   command      the compiler and its options as the tree builds its programs (optimised and
#                linked statically in the release tree); @SOURCE@ and @OUTPUT@ stand for the file
#                and the program, and @EXTRA@ for any options of the caller's
#   debug        the same as a debug build compiles, for the copies of experiments and tasks,
#                which the sanitizers and a debugger read best unoptimised
#   optimise     what makes that an optimised build, for an experiment's unchecked run
#   no-warnings  what keeps the compiler quiet, for a copy whose warnings were shown already
#   sanitize     the options that add AddressSanitizer and UndefinedBehaviorSanitizer, if any
#   missing      why this compiler has no sanitizers; nothing where it has them
#   fill         what fills each automatic variable that the program gives no value with a
#                pattern, for a checked build, where the compiler can (cmake/PatternFill.cmake)
#   wipe         what runs a checked build's main through tool/runtime/wipe_after_main.cpp, for
#                LeakSanitizer, where the sanitizers and the linker can (cmake/Sanitizers.cmake)
#   runtime      a checksum of tool/runtime/, the code of ours that a check builds into the
#                learner's program, which no one reads: a change to that code changes this file,
#                and so every copy built before it is built again
#   suffix       what a program's file name ends in (.exe on Windows)
#   project      the project's folder, where the tables are (the catalogue of plain words)
include(${CMAKE_CURRENT_LIST_DIR}/Sanitizers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PatternFill.cmake)

function(lessons_write_one_file_recipe file)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    set(standard "${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}")
    set(commands "")
    foreach(kind IN ITEMS command debug)
        if(kind STREQUAL "debug")
            set(config DEBUG)
            set(static "")
        else()
            set(static ${lessons_static_link_options})
        endif()
        separate_arguments(flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
        separate_arguments(link NATIVE_COMMAND
            "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")
        if(APPLE AND CMAKE_OSX_SYSROOT)
            list(APPEND flags -isysroot "${CMAKE_OSX_SYSROOT}")
        endif()
        if(MSVC)
            set(${kind} "${CMAKE_CXX_COMPILER}" /nologo ${flags} ${standard}
                        ${lessons_warning_flags} @EXTRA@ @SOURCE@ /Fe:@OUTPUT@ /Fo:@OUTPUT@.obj
                        /link ${link})
        else()
            set(${kind} "${CMAKE_CXX_COMPILER}" ${flags} ${standard} ${lessons_warning_flags}
                        @EXTRA@ @SOURCE@ -o @OUTPUT@ ${link} ${static})
        endif()
        string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    endforeach()
    separate_arguments(optimise NATIVE_COMMAND "${CMAKE_CXX_FLAGS_RELEASE}")
    if(MSVC)
        set(no_warnings /w)
    else()
        set(no_warnings -w)
    endif()
    set(sanitize "")
    if(lessons_sanitizers_missing STREQUAL "")
        set(sanitize ${lessons_sanitizer_flags})
    endif()
    set(fill ${lessons_fill_options})
    set(wipe ${lessons_wipe_options})
    # Named one by one, not globbed: a glob with CONFIGURE_DEPENDS has every run of the build
    # tool run CMake to look at the folder again, which ./run would wait for at each check.
    set(runtime_files "${PROJECT_SOURCE_DIR}/tool/runtime/checked_delete.h"
                      "${PROJECT_SOURCE_DIR}/tool/runtime/wipe_after_main.cpp")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${runtime_files})
    set(runtime_text "")
    foreach(runtime_file IN LISTS runtime_files)
        file(READ "${runtime_file}" one)
        get_filename_component(name "${runtime_file}" NAME)
        string(APPEND runtime_text "${name}\n${one}")
    endforeach()
    string(SHA256 runtime "${runtime_text}")
    set(text "")
    foreach(setting IN ITEMS compiler command debug optimise no-warnings sanitize missing fill
                             wipe runtime suffix project)
        set(words "")
        if(setting STREQUAL "compiler")
            set(words "${CMAKE_CXX_COMPILER_ID}")
        elseif(setting STREQUAL "missing")
            set(words "${lessons_sanitizers_missing}")
        elseif(setting STREQUAL "suffix")
            set(words "${CMAKE_EXECUTABLE_SUFFIX}")
        elseif(setting STREQUAL "project")
            set(words "${PROJECT_SOURCE_DIR}")
        else()
            string(REPLACE "-" "_" variable "${setting}")
            set(words ${${variable}})
        endif()
        list(REMOVE_ITEM words "")
        list(JOIN words "\t" words)
        string(APPEND text "${setting}\t${words}\n")
    endforeach()
    # Written whole beside it and then moved into place (configure_file copies only a change).
    file(WRITE "${file}.new" "${text}")
    configure_file("${file}.new" "${file}" COPYONLY)
endfunction()
