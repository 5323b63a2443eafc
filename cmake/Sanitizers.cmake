# Whether this compiler can build a program with AddressSanitizer and UndefinedBehaviorSanitizer,
# which stop a program at the faulty line with a report. Sets lessons_sanitizer_flags (for compile
# and link alike) and lessons_sanitizers_missing: empty where the sanitizers work, else why not.
#
# GCC sizes every delete; Clang before 19 does so only with -fsized-deallocation, without which a
# delete through the wrong type goes unreported.
include_guard(GLOBAL)

set(lessons_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all
                            -fno-omit-frame-pointer -fsized-deallocation)
if(MSVC)
    set(lessons_sanitizers_missing "cl has no UndefinedBehaviorSanitizer")
else()
    include(CheckCXXSourceCompiles)
    list(JOIN lessons_sanitizer_flags " " CMAKE_REQUIRED_FLAGS)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=address,undefined)
    check_cxx_source_compiles("int main() { return 0; }" LESSONS_HAVE_SANITIZERS)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    set(lessons_sanitizers_missing "")
    if(NOT LESSONS_HAVE_SANITIZERS)
        string(CONCAT lessons_sanitizers_missing
            "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} cannot build a program with "
            "AddressSanitizer and UndefinedBehaviorSanitizer here")
    endif()
endif()
