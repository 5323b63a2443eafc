# Build settings shared by every program, and lessons_add_program(), which each folder's
# CMakeLists.txt calls once per program.

# Warnings for our own code, in each compiler family's own words: cl (and clang-cl, which takes
# cl's options) has its own, and GCC-style options would only confuse it. They become errors only
# where LESSONS_WARNINGS_AS_ERRORS is on (the developer and CI presets), so that a learner's newer
# compiler is never blocked.
if(MSVC)
    set(lessons_warning_flags /W4 /permissive-)
    set(lessons_error_flag /WX)
else()
    set(lessons_warning_flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    set(lessons_error_flag -Werror)
endif()
add_library(lessons_warnings INTERFACE)
target_compile_options(lessons_warnings INTERFACE
    ${lessons_warning_flags}
    $<$<BOOL:${LESSONS_WARNINGS_AS_ERRORS}>:${lessons_error_flag}>)

if(LESSONS_SANITIZE)
    if(MSVC)
        message(FATAL_ERROR "LESSONS_SANITIZE is for GCC and Clang")
    endif()
    # Applied to everything, GoogleTest included, so that all objects agree on the runtime.
    # -fno-sanitize-recover=all turns every report into a failed run, and so a failed test.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Static linking, in the form each toolchain has. A fully static program skips the dynamic
# loading of the C++ runtime, which is most of what a program this small costs to start, and a
# MinGW program needs it to run outside the MinGW shell: Windows does not know where the MinGW
# DLLs are. So MinGW links statically unless told otherwise.
set(lessons_static_link_options "")
if(LESSONS_STATIC_RUNTIME)
    if(LESSONS_SANITIZE)
        message(FATAL_ERROR "LESSONS_STATIC_RUNTIME and LESSONS_SANITIZE do not go together")
    endif()
    if(MSVC)
        # cl's own static runtime (/MT), set on every target created from here on.
        set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
    elseif(APPLE)
        # Apple's linker has neither -static nor -static-libstdc++, and the C++ runtime is part of
        # the system there: nothing to do.
    elseif(MINGW)
        set(lessons_static_link_options -static)
    else()
        include(CheckCXXSourceCompiles)
        set(CMAKE_REQUIRED_LINK_OPTIONS -static)
        check_cxx_source_compiles("#include <iostream>\nint main() { std::cout << 1; }"
                                  LESSONS_CAN_LINK_STATIC)
        unset(CMAKE_REQUIRED_LINK_OPTIONS)
        # Where the C library cannot be linked statically, the C++ runtime alone still can.
        if(LESSONS_CAN_LINK_STATIC)
            set(lessons_static_link_options -static)
        else()
            set(lessons_static_link_options -static-libstdc++ -static-libgcc)
        endif()
    endif()
endif()

if(LESSONS_CLANG_TIDY)
    find_program(LESSONS_CLANG_TIDY_EXE NAMES clang-tidy clang-tidy-14 REQUIRED)
endif()

# lessons_add_program(<name> <summary>)
# One program: <name>.cpp in the calling folder becomes the executable <name>. The summary is the
# line that `./run` prints for it.
function(lessons_add_program name summary)
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE lessons_warnings)
    target_link_options(${name} PRIVATE ${lessons_static_link_options})
    if(LESSONS_CLANG_TIDY)
        set_target_properties(${name} PROPERTIES
            CXX_CLANG_TIDY "${LESSONS_CLANG_TIDY_EXE};--warnings-as-errors=*")
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION bin)
    set_property(GLOBAL APPEND PROPERTY LESSONS_PROGRAMS "${name}")
    set_property(GLOBAL PROPERTY LESSONS_SUMMARY_${name} "${summary}")
endfunction()

# Writes one line per program, "<name><TAB><source file><TAB><summary>", for `./run` to list and
# check names against, in the order in which the programs were added.
function(lessons_write_program_list file)
    get_property(programs GLOBAL PROPERTY LESSONS_PROGRAMS)
    set(lines "")
    foreach(name IN LISTS programs)
        get_property(summary GLOBAL PROPERTY LESSONS_SUMMARY_${name})
        get_target_property(folder ${name} SOURCE_DIR)
        file(RELATIVE_PATH source "${PROJECT_SOURCE_DIR}" "${folder}/${name}.cpp")
        string(APPEND lines "${name}\t${source}\t${summary}\n")
    endforeach()
    file(WRITE "${file}" "${lines}")
endfunction()

# lessons_header_paragraph(<text> <heading> <out_var>)
# The paragraph of a program's header comment that begins with the line "// <heading>", up to the
# empty comment line that ends it (or the end of the header); empty where there is none. The
# header is the run of comment lines at the top of the file. Used for the "Try" and "Make"
# paragraphs, which `./run --try` and `./run --make` read.
function(lessons_header_paragraph text heading out_var)
    string(REGEX MATCH "^(//[^\n]*\n)+" header "${text}")
    string(FIND "${header}" "\n// ${heading}" at)
    set(paragraph "")
    if(NOT at EQUAL -1)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${header}" ${at} -1 paragraph)
        string(FIND "${paragraph}" "\n//\n" end)
        if(NOT end EQUAL -1)
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${paragraph}" 0 ${end} paragraph)
        endif()
    endif()
    set(${out_var} "${paragraph}" PARENT_SCOPE)
endfunction()

# lessons_replace_once(<text_var> <old> <new> <problem_var>)
# Replaces the one place where <old> stands in the variable <text_var> with <new>. Where <old>
# stands nowhere, or in more than one place, the text is left as it is and <problem_var> says so.
function(lessons_replace_once text_var old new problem_var)
    string(FIND "${${text_var}}" "${old}" first)
    string(FIND "${${text_var}}" "${old}" last REVERSE)
    if(first EQUAL -1)
        set(${problem_var} "no longer stands in" PARENT_SCOPE)
    elseif(NOT first EQUAL last)
        set(${problem_var} "stands in more than one place in" PARENT_SCOPE)
    else()
        string(LENGTH "${old}" length)
        string(SUBSTRING "${${text_var}}" 0 ${first} before)
        math(EXPR after "${first} + ${length}")
        string(SUBSTRING "${${text_var}}" ${after} -1 rest)
        set(${text_var} "${before}${new}${rest}" PARENT_SCOPE)
    endif()
endfunction()

# Writes <content> to <file>, but leaves the file alone when it already holds just that, so that
# nothing is rebuilt for nothing.
function(lessons_write_if_changed file content)
    file(WRITE "${file}.new" "${content}")
    configure_file("${file}.new" "${file}" COPYONLY)
endfunction()

# lessons_read_program(<program> <text_var> <shown_var>)
# The source of one of the programs, for the tables that change it (experiments, tasks): its text,
# and its path from the project's folder. The build tree is set up again when it changes.
function(lessons_read_program program text_var shown_var)
    get_target_property(folder ${program} SOURCE_DIR)
    set(source "${folder}/${program}.cpp")
    file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${source}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(READ "${source}" text)
    set(${text_var} "${text}" PARENT_SCOPE)
    set(${shown_var} "${shown}" PARENT_SCOPE)
endfunction()
