# Build settings shared by every program, and lessons_add_program(), which each folder's
# CMakeLists.txt calls once per program.

# Warnings for our own code. They become errors only where LESSONS_WARNINGS_AS_ERRORS is on
# (the developer and CI presets), so that a learner's newer compiler is never blocked.
add_library(lessons_warnings INTERFACE)
target_compile_options(lessons_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    $<$<BOOL:${LESSONS_WARNINGS_AS_ERRORS}>:-Werror>)

if(LESSONS_SANITIZE)
    # Applied to everything, GoogleTest included, so that all objects agree on the runtime.
    # -fno-sanitize-recover=all turns every report into a failed run, and so a failed test.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# A fully static program skips the dynamic loading of the C++ runtime, which is most of what a
# program this small costs to start. Where the toolchain cannot link statically, linking just
# the C++ runtime statically is the next best thing.
set(lessons_static_link_options "")
if(LESSONS_STATIC_RUNTIME)
    if(LESSONS_SANITIZE)
        message(FATAL_ERROR "LESSONS_STATIC_RUNTIME and LESSONS_SANITIZE do not go together")
    endif()
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static)
    check_cxx_source_compiles("#include <iostream>\nint main() { std::cout << 1; }"
                              LESSONS_CAN_LINK_STATIC)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(LESSONS_CAN_LINK_STATIC)
        set(lessons_static_link_options -static)
    else()
        set(lessons_static_link_options -static-libstdc++ -static-libgcc)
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

# Writes one line per program, "<name><TAB><summary>", for `./run` to list and check names against.
function(lessons_write_program_list file)
    get_property(programs GLOBAL PROPERTY LESSONS_PROGRAMS)
    set(lines "")
    foreach(name IN LISTS programs)
        get_property(summary GLOBAL PROPERTY LESSONS_SUMMARY_${name})
        string(APPEND lines "${name}\t${summary}\n")
    endforeach()
    file(WRITE "${file}" "${lines}")
endfunction()
