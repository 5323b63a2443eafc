// Included before a learner's copy in a check's second build of it, made where the compiler
// warned of a delete through a pointer to a polymorphic class whose destructor is not virtual
// (-Wdelete-non-virtual-dtor, in -Wall): tool/deletes.h rewrites each such `delete p` in the
// copy as `::lessons_check::Deleting{__FILE__, __LINE__} ->* p`, which checks what p points to
// and then deletes it just as the delete would.
//
// Why: such a delete is undefined behaviour where the object is of a class derived from the
// pointer's, and well defined where it is of the pointer's class itself, which the compiler
// cannot tell; nor can AddressSanitizer, which sees only the size that the delete gives back,
// and so misses a derived class that adds no member. Here the object is looked at before it is
// deleted: its dynamic type is the pointer's class, or the program is stopped with a line of
// ours on standard error, which tool/deletes.h reads (deleteThroughBase):
//
//     lessons-check: delete-through-base <TAB> Manager <TAB> Person <TAB> mine/x.cpp:57
//
// The operator ->* is the one that takes its right operand as delete does: a cast-expression,
// so that `delete people[i];` and `delete *it;` stay what they were.
#ifndef LESSONS_RUNTIME_CHECKED_DELETE_H
#define LESSONS_RUNTIME_CHECKED_DELETE_H

#if defined(__GNUC__)
#pragma GCC system_header
#endif

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>

#if defined(__has_include)
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define LESSONS_CHECK_DEMANGLE 1
#endif
#endif

// Whether AddressSanitizer is in the program: GCC says so with a macro, Clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define LESSONS_CHECK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LESSONS_CHECK_ASAN 1
#endif
#endif
#if defined(LESSONS_CHECK_ASAN)
extern "C" int __asan_address_is_poisoned(void const volatile* address);
#endif

namespace lessons_check {

struct Deleting {
    const char* file;
    int line;
};

// A class's name as the program spells it, where the library can tell: "Manager", not the
// mangled "7Manager".
inline void writeName(const std::type_info& type) {
#if defined(LESSONS_CHECK_DEMANGLE)
    int status = 1;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && name != nullptr) {
        std::fputs(name, stderr);
        std::free(name);
        return;
    }
#endif
    std::fputs(type.name(), stderr);
}

template <typename T>
void operator->*(Deleting at, T* pointer) {
    if constexpr (std::is_polymorphic<T>::value && !std::has_virtual_destructor<T>::value) {
        bool alive = pointer != nullptr;
#if defined(LESSONS_CHECK_ASAN)
        // An object deleted already: the delete itself is left to report that (double-free),
        // as it would without this check; typeid would read freed memory first.
        alive = alive && __asan_address_is_poisoned(pointer) == 0;
#endif
        if (alive && typeid(*pointer) != typeid(T)) {
            std::fputs("lessons-check: delete-through-base\t", stderr);
            writeName(typeid(*pointer));
            std::fputc('\t', stderr);
            writeName(typeid(T));
            std::fprintf(stderr, "\t%s:%d\n", at.file, at.line);
            std::fflush(stderr);
            std::abort();
        }
    }
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
#endif
    delete pointer;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

}  // namespace lessons_check

#endif
