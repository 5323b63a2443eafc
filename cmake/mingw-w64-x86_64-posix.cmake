# The MinGW-w64 cross-compilers of the POSIX thread model (Debian: the -posix variants), for the
# tool's unit tests: GoogleTest needs std::mutex, which Debian's default, the win32 thread model,
# lacks before GCC 13. The programs themselves keep to mingw-w64-x86_64.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
