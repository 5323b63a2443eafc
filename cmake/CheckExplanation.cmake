# cmake -DRECIPE=<one-file.txt> -DSOURCE=<program.cpp> -DENTRY=<id> -DLINE=<line>
#       -P CheckExplanation.cmake
# Checks one entry of the catalogue of explanations (explain/CMakeLists.txt): compiled as the
# build tree compiles a one-file program (its one-file.txt), the entry's tiny program must get
# that entry's explanation, at that line of the program, and no other. With ENTRY empty, the
# program has a fault that the catalogue does not know, and must get no explanation at all.
# With OR_NONE on, the program is a near miss, and must get one of the entries in ENTRY (a list
# with commas) or none; with UNPROVEN on too, without the entry's mend.
# Run in the C locale, as ./run compiles.

include(${CMAKE_CURRENT_LIST_DIR}/Explain.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/CompileOne.cmake)

lessons_recipe_words("${RECIPE}" compiler family)
lessons_recipe_words("${RECIPE}" suffix suffix)
get_filename_component(folder "${SOURCE}" DIRECTORY)
get_filename_component(file "${SOURCE}" NAME)
get_filename_component(program "${SOURCE}" NAME_WE)
lessons_compile_one(RECIPE "${RECIPE}" FOLDER "${folder}" SOURCE "${file}"
                    PROGRAM "${program}${suffix}" RESULT status MESSAGES messages)
lessons_explain_messages("${messages}" "${family}" "${folder}" found text)

set(expected "")
string(REPLACE "," ";" entries "${ENTRY}")
foreach(entry IN LISTS entries)
    if(found STREQUAL "${entry} ${file}:${LINE}" OR expected STREQUAL "")
        set(expected "${entry} ${file}:${LINE}")
        set(ENTRY ${entry})
    endif()
endforeach()
# An entry whose mend is an edit (PROVE) states that mend only where the edit, made in a scratch
# copy and compiled, mends the fault: its own program must get it.
if(NOT ENTRY STREQUAL "" AND NOT OR_NONE AND found STREQUAL expected)
    get_property(edit GLOBAL PROPERTY LESSONS_EXPLAIN_${ENTRY}_PROVE)
    if(NOT "${edit}" STREQUAL "" AND NOT text MATCHES "\n\./run: the usual mend: ")
        message(FATAL_ERROR "${file}, compiled by ${family}: the mend of ${ENTRY} (${edit}) "
                            "did not mend it, so it was not stated.\n"
                            "The compiler's messages:\n${messages}\nThe explanation:\n${text}")
    endif()
endif()
if(UNPROVEN AND found STREQUAL expected AND text MATCHES "\n\./run: the usual mend: ")
    message(FATAL_ERROR "${file}, compiled by ${family}: the mend of ${ENTRY} was said, but it "
                        "does not mend this program.\nThe compiler's messages:\n${messages}\n"
                        "The explanation:\n${text}")
endif()
if(OR_NONE AND found STREQUAL "")
    set(expected "")
endif()
if(NOT found STREQUAL expected)
    if(expected STREQUAL "")
        set(expected "no explanation")
    endif()
    if(found STREQUAL "")
        set(found "none")
    endif()
    string(REPLACE ";" ", " found "${found}")
    message(FATAL_ERROR "${file}, compiled by ${family}: expected ${expected}, "
                        "but the explanations were: ${found}\n"
                        "The compiler's messages:\n${messages}\n"
                        "The explanation:\n${text}")
endif()
