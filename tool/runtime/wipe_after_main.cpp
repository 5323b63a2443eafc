// Linked into a check's build of a learner's copy (where cmake/Sanitizers.cmake finds that the
// linker can do it: -Wl,--wrap=main), in place of main: it runs the copy's main, and once main
// has returned, wipes the stack that main used, before exit() runs LeakSanitizer's check.
//
// Why: LeakSanitizer looks for pointers to each block still allocated in every place a live
// program could reach it from, the stack among them, from where the stack stands during the
// check up to its top. When main has returned, that part of the stack is the frames of exit()
// and of the check itself, which lie where main's frame was and overwrite only some of it: a
// slot that they happen to leave holds what one of main's locals held. So a Manager made with
// new in main and never deleted looked reachable, and went unreported, in more than half the
// runs of a copy built with clang at -O0 (where it stood depended on where the system put the
// stack), and in every run of some others. LSAN_OPTIONS=use_stacks=0 would see every such leak,
// but would also report what a right program still holds when it calls exit() from main: its
// locals are alive then (a std::string's text, say), and are not leaks.
//
// Here main runs one frame below where the C library calls it, and what it left below this
// frame is wiped, further down than exit() and the check reach (some 11 KB here). A main
// that calls exit() itself never comes back here: its locals are alive, and stay as they are.
#include <cstddef>

// The linker's names: with --wrap=main, the C library's call of main comes to __wrap_main, and
// __real_main is the copy's main. A main declared without parameters takes the three all the
// same, as the C library calls every main with them.
extern "C" int __real_main(int argc, char** argv, char** envp);

namespace {

// Left uninstrumented, so that the array is on the stack itself: AddressSanitizer gives an
// instrumented one redzones, and (where it looks for a use after return, as clang 16 does by
// default) a frame of its own elsewhere. Never inlined, so that the array lies below this frame.
[[gnu::noinline]] __attribute__((no_sanitize("address"))) void wipeTheStackBelow() {
    volatile unsigned char below[64 * 1024];
    for (std::size_t i = 0; i < sizeof below; ++i) {
        below[i] = 0;
    }
}

}  // namespace

extern "C" int __wrap_main(int argc, char** argv, char** envp) {
    const int status = __real_main(argc, argv, envp);
    wipeTheStackBelow();
    return status;
}
