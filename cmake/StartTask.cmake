# cmake -DFROM=<a task's start.cpp> -DTO=<the learner's copy> -P StartTask.cmake
# Makes a learner's copy for a task, with CMake alone (./run --make does the same): never over
# one that is there, which holds the learner's work.
if(EXISTS "${TO}")
    message("${TO} is there already: edit it, then check it (the check-... target). "
            "It is never overwritten.")
    return()
endif()
get_filename_component(folder "${TO}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(READ "${FROM}" text)
file(WRITE "${TO}" "${text}")
message("Your copy is ${TO}: the task stands at its top. Edit it, then check it (the check-... "
        "target).")
