# Whether this compiler can fill each automatic variable (a local, a member of a local object)
# with a pattern where the program gives it no value: -ftrivial-auto-var-init=pattern, which GCC
# has from 12 on and Clang from 8 on. A check's build (and ./run --try's sanitized one) fills, so
# that an int never set reads as an odd number (-16843010 with GCC, which fills with the byte
# 0xFE; -1431655766 with Clang, 0xAA) and shows in the output, where an unfilled one often reads
# 0 and passes. Sets lessons_fill_options: the option, or nothing where the compiler lacks it.
include_guard(GLOBAL)

set(lessons_fill_options "")
if(NOT MSVC)
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-ftrivial-auto-var-init=pattern LESSONS_CAN_FILL_WITH_A_PATTERN)
    if(LESSONS_CAN_FILL_WITH_A_PATTERN)
        set(lessons_fill_options -ftrivial-auto-var-init=pattern)
    endif()
endif()
