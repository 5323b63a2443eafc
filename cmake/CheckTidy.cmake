# cmake -DRECIPE=<one-file.txt> -DFOLDER=<scratch folder> -DTOOLS=<tools/common.bash>
#       -P CheckTidy.cmake
# Checks how ./run trims the compiler's messages before its plain words (tidy_messages in
# tools/common.bash), on two programs compiled as the build tree compiles a one-file program: a
# `void` function's call written to std::cout, whose second error lists every operator<< as a
# candidate, and a constructor whose parameter shadows a member, which GCC warns of once for
# each constructor it emits (and Clang not at all). The first error must stand whole, the later list must be cut to
# three candidates with the count of the others, and no diagnostic may stand twice.

cmake_policy(VERSION 3.20...3.31)

include(${CMAKE_CURRENT_LIST_DIR}/CompileOne.cmake)

file(WRITE "${FOLDER}/candidates.cpp" [[
#include <iostream>

void twice(int n) {
    return n * 2;
}

int main() {
    std::cout << twice(3) << "\n";
    return 0;
}
]])
file(WRITE "${FOLDER}/repeated.cpp" [[
#include <string>

class Person {
public:
    explicit Person(std::string name) : name(name) {}
    std::string get() const { return name; }

private:
    std::string name;
};

int main() {
    const Person person("Amani");
    return static_cast<int>(person.get().size());
}
]])

function(tidy name out_var all_var)
    lessons_compile_one(RECIPE "${RECIPE}" FOLDER "${FOLDER}" SOURCE "${name}.cpp"
                        PROGRAM "${name}" RESULT status MESSAGES messages)
    file(WRITE "${FOLDER}/${name}.txt" "${messages}")
    execute_process(COMMAND bash -c "source \"$1\" && tidy_messages <\"$2\"" tidy
                            "${TOOLS}" "${FOLDER}/${name}.txt"
                    OUTPUT_VARIABLE tidied RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "tidy_messages failed (${status}) on ${name}.txt")
    endif()
    set(${out_var} "${tidied}" PARENT_SCOPE)
    set(${all_var} "${messages}" PARENT_SCOPE)
endfunction()

set(problems "")
tidy(candidates tidied messages)
# The first error, up to the next diagnostic, as the compiler wrote it.
string(REGEX MATCH "[^\n]*candidates.cpp:4:[0-9]+: error: [^\n]*\n([ 0-9]+\\|[^\n]*\n)*" first
       "${messages}")
string(REGEX MATCHALL ": note: +candidate" all "${messages}")
string(REGEX MATCHALL ": note: +candidate" kept "${tidied}")
list(LENGTH all all)
list(LENGTH kept kept)
math(EXPR more "${all} - 3")
if("${first}" STREQUAL "")
    string(APPEND problems "no first error at candidates.cpp:4 in the messages\n")
else()
    string(FIND "${tidied}" "${first}" at)
    if(at EQUAL -1)
        string(APPEND problems "the first error is not shown whole:\n${first}\n")
    endif()
endif()
if(all LESS 10)
    string(APPEND problems "only ${all} candidates in the messages: no list to cut\n")
elseif(NOT kept EQUAL 3 OR NOT tidied MATCHES "\n\\./run: ${more} more candidates left out")
    string(APPEND problems "${kept} candidates kept of ${all}, and not the line for ${more} more\n")
endif()

tidy(repeated tidied messages)
string(REGEX MATCHALL "[^\n]*: warning: [^\n]*" warnings "${tidied}")
set(seen "")
foreach(warning IN LISTS warnings)
    if(warning IN_LIST seen)
        string(APPEND problems "shown twice: ${warning}\n")
    endif()
    list(APPEND seen "${warning}")
endforeach()
# Clang's -Wshadow leaves a constructor's parameters alone.
lessons_recipe_words("${RECIPE}" compiler family)
if("${seen}" STREQUAL "" AND family STREQUAL "GNU")
    string(APPEND problems "no warning of the shadowed member is shown\n")
endif()

if(NOT problems STREQUAL "")
    message(FATAL_ERROR "${problems}The messages as tidied:\n${tidied}")
endif()
