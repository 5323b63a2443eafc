# cmake -DBUILD_DIR=... -DTARGET=... -DPROGRAM=... -DINPUT=... (-DEXPECTED=... | -DFAILS=...)
#       -P CheckExperiment.cmake
# Builds one experiment and checks what it was said to do: with EXPECTED, the changed program
# writes exactly that file's bytes when INPUT is its standard input, and ends with status 0;
# with FAILS, the build fails with a compiler message that matches that file's regular expression.

# Bytes made visible for a failure message: blanks as middle dots, line ends as \n.
function(visible text out_var)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE " " "·" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    set(${out_var} "\"${text}\"" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
                OUTPUT_VARIABLE build_log ERROR_VARIABLE build_log RESULT_VARIABLE build_status)

if(DEFINED FAILS)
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

if(NOT build_status EQUAL 0)
    message(FATAL_ERROR "${TARGET} does not compile:\n${build_log}")
endif()
file(READ "${EXPECTED}" expected)
file(READ "${INPUT}" input)
execute_process(COMMAND "${PROGRAM}" INPUT_FILE "${INPUT}" TIMEOUT 20
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(CMAKE_HOST_WIN32)
    string(REPLACE "\r\n" "\n" output "${output}")  # a Windows program's text mode
endif()
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    visible("${input}" input)
    visible("${expected}" expected)
    visible("${output}" output)
    message(FATAL_ERROR "${TARGET}\n  input:    ${input}\n  ended:    ${status}\n"
                        "  expected: ${expected}\n  actual:   ${output}")
endif()
