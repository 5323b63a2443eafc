# Whether this compiler can build a program with AddressSanitizer and UndefinedBehaviorSanitizer,
# which stop a program at the faulty line with a report. Sets lessons_sanitizer_flags (for compile
# and link alike) and lessons_sanitizers_missing: empty where the sanitizers work, else why not.
#
# GCC sizes every delete; Clang before 19 does so only with -fsized-deallocation, without which a
# delete through the wrong type goes unreported.
#
# Sets lessons_wipe_options too: where the linker can wrap main (GNU ld, gold and lld can;
# Apple's linker cannot, and its clang has no LeakSanitizer to serve), what runs the copy's main
# through tool/runtime/wipe_after_main.cpp, so that LeakSanitizer sees a leak that main's dead
# locals still point to; else nothing.
include_guard(GLOBAL)

set(lessons_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all
                            -fno-omit-frame-pointer -fsized-deallocation)
set(lessons_wipe_source "${CMAKE_CURRENT_LIST_DIR}/../tool/runtime/wipe_after_main.cpp")
cmake_path(NORMAL_PATH lessons_wipe_source)
set(lessons_wipe_options "")
if(MSVC)
    set(lessons_sanitizers_missing "cl has no UndefinedBehaviorSanitizer")
else()
    include(CheckCXXSourceCompiles)
    list(JOIN lessons_sanitizer_flags " " CMAKE_REQUIRED_FLAGS)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=address,undefined)
    check_cxx_source_compiles("int main() { return 0; }" LESSONS_HAVE_SANITIZERS)
    set(lessons_sanitizers_missing "")
    if(LESSONS_HAVE_SANITIZERS)
        # The wrapper as the check links it, with a main of its own.
        file(READ "${lessons_wipe_source}" wrapper)
        list(APPEND CMAKE_REQUIRED_LINK_OPTIONS -Wl,--wrap=main)
        check_cxx_source_compiles("${wrapper}\nint main() { return 0; }" LESSONS_CAN_WRAP_MAIN)
        if(LESSONS_CAN_WRAP_MAIN)
            set(lessons_wipe_options -Wl,--wrap=main "${lessons_wipe_source}")
        endif()
    else()
        string(CONCAT lessons_sanitizers_missing
            "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} cannot build a program with "
            "AddressSanitizer and UndefinedBehaviorSanitizer here")
    endif()
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
