/*
 * Checks the text that four functions make of sanitizer reports and tool folders:
 * sanitizerFinding's one-line finding, trimmedReport's shortened report, faultInWords' plain words
 * for a fault, and findSymbolizer's choice of a symbolizer. The report constants at the top are
 * inputs shared by the tables of the first two tests, so an edit to one report can change what
 * both tables expect. The words expected of faultInWords come back inside the findings, so a new
 * wording has to be made in both places. Text is compared in full, down to blanks and line ends.
 * The symbolizer test alone touches the disk, and it is compiled only where _WIN32 is not defined.
 */
#include "tool/sanitizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Reports as the sanitizers wrote them (GCC 12 and Clang 16 on Debian 12, -fsanitize=address,
// undefined -fno-sanitize-recover=all, ASAN_OPTIONS=print_legend=0), on tiny programs in /tmp/san:
// each program's name is its file's, as an experiment's copy keeps its program's name.
const char* const stackUnderflowGcc =
    R"(=================================================================
==10477==ERROR: AddressSanitizer: stack-buffer-underflow on address 0x7ffe018c45fc at pc 0x55c167c0d3a4 bp 0x7ffe018c45c0 sp 0x7ffe018c45b8
WRITE of size 4 at 0x7ffe018c45fc thread T0
    #0 0x55c167c0d3a3 in main /tmp/san/underflow.cpp:4
    #1 0x7f979b445249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58
    #2 0x7f979b445304 in __libc_start_main_impl ../csu/libc-start.c:360
    #3 0x55c167c0d120 in _start (/tmp/san/underflow.asan+0x1120)

Address 0x7ffe018c45fc is located in stack of thread T0 at offset 28 in frame
    #0 0x55c167c0d1f8 in main /tmp/san/underflow.cpp:2

  This frame has 1 object(s):
    [32, 48) 'numbers' (line 3) <== Memory access at offset 28 underflows this variable
HINT: this may be a false positive if your program uses some custom stack unwind mechanism, swapcontext or vfork
      (longjmp and C++ exceptions *are* supported)
SUMMARY: AddressSanitizer: stack-buffer-underflow /tmp/san/underflow.cpp:4 in main
Shadow bytes around the buggy address:
  0x100040310860: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x100040310870: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x100040310880: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x100040310890: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x1000403108a0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
=>0x1000403108b0: 00 00 00 00 00 00 00 00 00 00 00 00 f1 f1 f1[f1]
  0x1000403108c0: 00 00 f3 f3 00 00 00 00 00 00 00 00 00 00 00 00
  0x1000403108d0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x1000403108e0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x1000403108f0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x100040310900: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
==10477==ABORTING
)";

const char* const useAfterFreeGcc =
    R"(=================================================================
==9822==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010 at pc 0x55b5fe25b2a6 bp 0x7ffc1e8924c0 sp 0x7ffc1e8924b8
READ of size 4 at 0x602000000010 thread T0
    #0 0x55b5fe25b2a5 in main /tmp/san/heap_free.cpp:4
    #1 0x7f97fde45249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58
    #2 0x7f97fde45304 in __libc_start_main_impl ../csu/libc-start.c:360
    #3 0x55b5fe25b0f0 in _start (/tmp/san/heap_free.gcc+0x10f0)

0x602000000010 is located 0 bytes inside of 4-byte region [0x602000000010,0x602000000014)
freed by thread T0 here:
    #0 0x7f97fe0ba3c8 in operator delete(void*, unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:164
    #1 0x55b5fe25b246 in main /tmp/san/heap_free.cpp:3
    #2 0x7f97fde45249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58

previously allocated by thread T0 here:
    #0 0x7f97fe0b94c8 in operator new(unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:95
    #1 0x55b5fe25b1ca in main /tmp/san/heap_free.cpp:2
    #2 0x7f97fde45249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58

SUMMARY: AddressSanitizer: heap-use-after-free /tmp/san/heap_free.cpp:4 in main
Shadow bytes around the buggy address:
  0x0c047fff7fb0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x0c047fff7fc0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x0c047fff7fd0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x0c047fff7fe0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  0x0c047fff7ff0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
=>0x0c047fff8000: fa fa[fd]fa fa fa fa fa fa fa fa fa fa fa fa fa
  0x0c047fff8010: fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa
  0x0c047fff8020: fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa
  0x0c047fff8030: fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa
  0x0c047fff8040: fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa
  0x0c047fff8050: fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa
==9822==ABORTING
)";

// Clang writes a column after the line, as in mismatch.cpp:6:5, and the finding drops it to give
// mismatch.cpp:6. Frame #0 lies in the binary mismatch.clang, whose path also begins with the
// program's name, so the name alone does not make a frame the program's: the trimmed report leaves
// that frame out and keeps those in mismatch.cpp.
const char* const typeMismatchClang =
    R"(=================================================================
==9879==ERROR: AddressSanitizer: new-delete-type-mismatch on 0x606000000080 in thread T0:
  object passed to delete has wrong type:
  size of the allocated type:   64 bytes;
  size of the deallocated type: 32 bytes.
    #0 0x55b7c6d9e6d2 in operator delete(void*, unsigned long) (/tmp/san/mismatch.clang+0xf36d2) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4)
    #1 0x55b7c6da0142 in main /tmp/san/mismatch.cpp:6:5
    #2 0x7efff3425249 in __libc_start_call_main csu/../sysdeps/nptl/libc_start_call_main.h:58:16
    #3 0x7efff3425304 in __libc_start_main csu/../csu/libc-start.c:360:3
    #4 0x55b7c6cc9300 in _start (/tmp/san/mismatch.clang+0x1e300) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4)

0x606000000080 is located 0 bytes inside of 64-byte region [0x606000000080,0x6060000000c0)
allocated by thread T0 here:
    #0 0x55b7c6d9da6d in operator new(unsigned long) (/tmp/san/mismatch.clang+0xf2a6d) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4)
    #1 0x55b7c6da0060 in main /tmp/san/mismatch.cpp:5:21
    #2 0x7efff3425249 in __libc_start_call_main csu/../sysdeps/nptl/libc_start_call_main.h:58:16

SUMMARY: AddressSanitizer: new-delete-type-mismatch (/tmp/san/mismatch.clang+0xf36d2) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4) in operator delete(void*, unsigned long)
==9879==HINT: if you don't care about these errors you may set ASAN_OPTIONS=new_delete_type_mismatch=0
==9879==ABORTING
)";

// The same fault with frames that give only a binary and an offset. The program's name still
// occurs, in mismatch.clang, but no mismatch.cpp does, so there is no line to report and the
// finding must do without one.
const char* const typeMismatchUnsymbolized =
    R"(=================================================================
==10105==ERROR: AddressSanitizer: new-delete-type-mismatch on 0x606000000080 in thread T0:
  object passed to delete has wrong type:
  size of the allocated type:   64 bytes;
  size of the deallocated type: 32 bytes.
    #0 0x5613f8f776d2  (/tmp/san/mismatch.clang+0xf36d2) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4)
    #1 0x5613f8f79142  (/tmp/san/mismatch.clang+0xf5142) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4)
    #2 0x7f82ecf65249  (/lib/x86_64-linux-gnu/libc.so.6+0x27249) (BuildId: 93ac61ec5a8eb1396f9fbd350e3169a558528a40)
    #3 0x7f82ecf65304  (/lib/x86_64-linux-gnu/libc.so.6+0x27304) (BuildId: 93ac61ec5a8eb1396f9fbd350e3169a558528a40)
    #4 0x5613f8ea2300  (/tmp/san/mismatch.clang+0x1e300) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4)

0x606000000080 is located 0 bytes inside of 64-byte region [0x606000000080,0x6060000000c0)
allocated by thread T0 here:
    #0 0x5613f8f76a6d  (/tmp/san/mismatch.clang+0xf2a6d) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4)
    #1 0x5613f8f79060  (/tmp/san/mismatch.clang+0xf5060) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4)
    #2 0x7f82ecf65249  (/lib/x86_64-linux-gnu/libc.so.6+0x27249) (BuildId: 93ac61ec5a8eb1396f9fbd350e3169a558528a40)

SUMMARY: AddressSanitizer: new-delete-type-mismatch (/tmp/san/mismatch.clang+0xf36d2) (BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4) 
==10105==HINT: if you don't care about these errors you may set ASAN_OPTIONS=new_delete_type_mismatch=0
==10105==ABORTING
)";

// The raw string opens with a line break, so this report starts with an empty line, which trimming
// removes. Its error line says LeakSanitizer while its summary says AddressSanitizer, and the
// finding's name, "memory leaks", occurs in the error line only.
const char* const leakClang = R"(
=================================================================
==9867==ERROR: LeakSanitizer: detected memory leaks

Direct leak of 8 byte(s) in 1 object(s) allocated from:
    #0 0x557dff48aacd in operator new(unsigned long) (/tmp/san/leak.clang+0xf3acd) (BuildId: 681edb15116aa8865c2743ac594ab2e7f43bce03)
    #1 0x557dff48d0c0 in main /tmp/san/leak.cpp:3:21
    #2 0x7f8eb1165249 in __libc_start_call_main csu/../sysdeps/nptl/libc_start_call_main.h:58:16

SUMMARY: AddressSanitizer: 8 byte(s) leaked in 1 allocation(s).
)";

// Frame #0 names operator new[] where the other leak has operator new. That is the one source in
// the report for the finding's `new[]`, and the place comes from the frame below it,
// leak_array.cpp:3.
const char* const arrayLeakGcc = R"(
=================================================================
==9874==ERROR: LeakSanitizer: detected memory leaks

Direct leak of 16 byte(s) in 1 object(s) allocated from:
    #0 0x7f6cd28b9628 in operator new[](unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:98
    #1 0x55bc6054925a in main /tmp/san/leak_array.cpp:3
    #2 0x7f6cd2645249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58

SUMMARY: AddressSanitizer: 16 byte(s) leaked in 1 allocation(s).
)";

const char* const nullSegvGcc = R"(AddressSanitizer:DEADLYSIGNAL
=================================================================
==9881==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000008 (pc 0x560a1f72d389 bp 0x7ffdb0ba6ad0 sp 0x7ffdb0ba6ac0 T0)
==9881==The signal is caused by a READ memory access.
==9881==Hint: address points to the zero page.
    #0 0x560a1f72d389 in show(int*) /tmp/san/null.cpp:2
    #1 0x560a1f72d3b9 in main /tmp/san/null.cpp:4
    #2 0x7feae6045249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58
    #3 0x7feae6045304 in __libc_start_main_impl ../csu/libc-start.c:360
    #4 0x560a1f72d150 in _start (/tmp/san/null.gcc+0x1150)

AddressSanitizer can not provide additional info.
SUMMARY: AddressSanitizer: SEGV /tmp/san/null.cpp:2 in show(int*)
==9881==ABORTING
)";

// UndefinedBehaviorSanitizer's reports have another shape: no process number and no frames, and
// the place stands at the very start, before "runtime error:". The file has no folder before it
// here, so a place must be found without a slash in front of the name.
const char* const nullOffsetClang =
    R"(null.cpp:2:40: runtime error: applying non-zero offset 8 to null pointer
SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior null.cpp:2:40 in 
)";

// The summary line ends in a blank after "in", and the trimmed text is expected to keep it. An
// editor that strips blanks at line ends would change this input and fail that comparison.
const char* const overflowClang =
    R"(overflow.cpp:5:15: runtime error: signed integer overflow: 2147483647 + 1 cannot be represented in type 'int'
SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior overflow.cpp:5:15 in 
)";

// An int[10] has the indexes 0 to 9, so 10 is the first one past the end. Clang writes the type
// without a blank here, while the rows for faultInWords have 'int [4]' with one; the words must
// come out for both spellings.
const char* const indexClang =
    R"(number_order.cpp:7:18: runtime error: index 10 out of bounds for type 'int[10]'
SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior number_order.cpp:7:18 in 
)";

// The counterpart of the null pointer's SEGV: a high address, and no hint about the zero page.
// With the same SEGV in its error line, the report has to lead to the words about memory the
// program does not own, here with "a write" from the WRITE line.
const char* const badPointerGcc = R"(AddressSanitizer:DEADLYSIGNAL
=================================================================
==10491==ERROR: AddressSanitizer: SEGV on unknown address 0x7ff00000dead (pc 0x5567794021aa bp 0x7ffea47a9040 sp 0x7ffea47a9030 T0)
==10491==The signal is caused by a WRITE memory access.
    #0 0x5567794021aa in main /tmp/san/bad.cpp:3
    #1 0x7fa928245249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58
    #2 0x7fa928245304 in __libc_start_main_impl ../csu/libc-start.c:360
    #3 0x556779402090 in _start (/tmp/san/bad.asan+0x1090)

AddressSanitizer can not provide additional info.
SUMMARY: AddressSanitizer: SEGV /tmp/san/bad.cpp:3 in main
==10491==ABORTING
)";

// One row: a report, the program's name without its .cpp, and the finding expected for them.
struct Finding {
    const char* report;
    const char* name;
    // Starts with " at file:line: " where the report gives a place in the program's own file, else
    // with ": ". A leak has its place within the words instead. It is "" where the text holds no
    // sanitizer's report at all.
    const char* finding;
};

TEST(ToolSanitizer, FindingTellsTheFaultItsPlaceAndTheSanitizersName) {
    // The rows go from recorded reports to the edges. The overflow report stands twice: under its
    // own name it gives overflow.cpp:5, under number_order it gives the same words without a
    // place. An unknown fault, container-overflow, is not dropped: its name stands alone, without
    // the brackets that follow known words. The last two rows are an empty text and a program's
    // ordinary output, whose colon must not be taken for a report's.
    const Finding cases[] = {
        {stackUnderflowGcc, "underflow",
         " at underflow.cpp:4: a write before the start of an array (stack-buffer-underflow)"},
        {useAfterFreeGcc, "heap_free",
         " at heap_free.cpp:4: a read of an object after it was deleted (heap-use-after-free)"},
        {typeMismatchClang, "mismatch",
         " at mismatch.cpp:6: an object deleted as a type other than the one it was made as "
         "(new-delete-type-mismatch)"},
        // Without a symbolizer, clang's report names no file: the words come without a place.
        {typeMismatchUnsymbolized, "mismatch",
         ": an object deleted as a type other than the one it was made as "
         "(new-delete-type-mismatch)"},
        {leakClang, "leak",
         ": memory made with `new` at leak.cpp:3 is never given back (memory leaks)"},
        {arrayLeakGcc, "leak_array",
         ": memory made with `new[]` at leak_array.cpp:3 is never given back (memory leaks)"},
        {nullSegvGcc, "null",
         " at null.cpp:2: a read through a null pointer (SEGV on a null pointer)"},
        {nullOffsetClang, "null",
         " at null.cpp:2: a use of a null pointer (applying non-zero offset 8 to null pointer)"},
        {overflowClang, "overflow",
         " at overflow.cpp:5: a result too large for its type (signed integer overflow)"},
        {indexClang, "number_order",
         " at number_order.cpp:7: an index past the end of an array "
         "(index 10 out of bounds for type 'int[10]')"},
        {badPointerGcc, "bad",
         " at bad.cpp:3: a write of memory that the program does not own (through a bad pointer, "
         "say) (SEGV)"},
        // A fault the table does not know keeps the sanitizer's own name alone.
        {"==7==ERROR: AddressSanitizer: container-overflow on address 0x6030000000a0\n", "x",
         ": container-overflow"},
        // Another program's file is no place of this one's.
        {overflowClang, "number_order",
         ": a result too large for its type (signed integer overflow)"},
        {"", "x", ""},
        {"Department: sales\n", "x", ""},
    };
    for (const Finding& row : cases) {
        // The report is printed on a failure since the rows have no label of their own.
        EXPECT_EQ(lessons::sanitizerFinding(row.report, row.name), row.finding) << row.report;
    }
}

// One row: a report, the program's name without its .cpp, and the whole text that should be left,
// line breaks included.
struct Trimmed {
    const char* report;
    const char* name;
    const char* trimmed;
};

// What goes: the row of equals signs, the ==number== before a line, empty lines, hints, the shadow
// bytes, ABORTING, and frames outside the program's file. Frames that stay keep their numbers, so
// in heap_free the delete's stack starts at #1; renumbering them would break the comparison.
TEST(ToolSanitizer, TrimmedReportKeepsTheFaultTheProgramsFramesAndTheSummary) {
    // The error lines are not all cut alike. "at pc ... bp ... sp ..." after an address is
    // dropped, as in the underflow's, while the bracketed "(pc ... T0)" of a SEGV stays. The lines
    // that say what was hit stay too: the frame's object [32, 48) and offset 28, which is 4 bytes,
    // one int, before it.
    const Trimmed cases[] = {
        {stackUnderflowGcc, "underflow",
         "ERROR: AddressSanitizer: stack-buffer-underflow on address 0x7ffe018c45fc\n"
         "WRITE of size 4 at 0x7ffe018c45fc thread T0\n"
         "    #0 0x55c167c0d3a3 in main /tmp/san/underflow.cpp:4\n"
         "Address 0x7ffe018c45fc is located in stack of thread T0 at offset 28 in frame\n"
         "    #0 0x55c167c0d1f8 in main /tmp/san/underflow.cpp:2\n"
         "  This frame has 1 object(s):\n"
         "    [32, 48) 'numbers' (line 3) <== Memory access at offset 28 underflows this variable\n"
         "SUMMARY: AddressSanitizer: stack-buffer-underflow /tmp/san/underflow.cpp:4 in main\n"},
        {useAfterFreeGcc, "heap_free",
         "ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010\n"
         "READ of size 4 at 0x602000000010 thread T0\n"
         "    #0 0x55b5fe25b2a5 in main /tmp/san/heap_free.cpp:4\n"
         "0x602000000010 is located 0 bytes inside of 4-byte region "
         "[0x602000000010,0x602000000014)\n"
         "freed by thread T0 here:\n"
         "    #1 0x55b5fe25b246 in main /tmp/san/heap_free.cpp:3\n"
         "previously allocated by thread T0 here:\n"
         "    #1 0x55b5fe25b1ca in main /tmp/san/heap_free.cpp:2\n"
         "SUMMARY: AddressSanitizer: heap-use-after-free /tmp/san/heap_free.cpp:4 in main\n"},
        {typeMismatchClang, "mismatch",
         "ERROR: AddressSanitizer: new-delete-type-mismatch on 0x606000000080 in thread T0:\n"
         "  object passed to delete has wrong type:\n"
         "  size of the allocated type:   64 bytes;\n"
         "  size of the deallocated type: 32 bytes.\n"
         "    #1 0x55b7c6da0142 in main /tmp/san/mismatch.cpp:6:5\n"
         "0x606000000080 is located 0 bytes inside of 64-byte region "
         "[0x606000000080,0x6060000000c0)\n"
         "allocated by thread T0 here:\n"
         "    #1 0x55b7c6da0060 in main /tmp/san/mismatch.cpp:5:21\n"
         "SUMMARY: AddressSanitizer: new-delete-type-mismatch (/tmp/san/mismatch.clang+0xf36d2) "
         "(BuildId: 2790b6fceae13e8d930f5741421c7ef5849b6ff4) in operator delete(void*, unsigned "
         "long)\n"},
        {leakClang, "leak",
         "ERROR: LeakSanitizer: detected memory leaks\n"
         "Direct leak of 8 byte(s) in 1 object(s) allocated from:\n"
         "    #1 0x557dff48d0c0 in main /tmp/san/leak.cpp:3:21\n"
         "SUMMARY: AddressSanitizer: 8 byte(s) leaked in 1 allocation(s).\n"},
        {badPointerGcc, "bad",
         "AddressSanitizer:DEADLYSIGNAL\n"
         "ERROR: AddressSanitizer: SEGV on unknown address 0x7ff00000dead (pc 0x5567794021aa bp "
         "0x7ffea47a9040 sp 0x7ffea47a9030 T0)\n"
         "The signal is caused by a WRITE memory access.\n"
         "    #0 0x5567794021aa in main /tmp/san/bad.cpp:3\n"
         "AddressSanitizer can not provide additional info.\n"
         "SUMMARY: AddressSanitizer: SEGV /tmp/san/bad.cpp:3 in main\n"},
        // UndefinedBehaviorSanitizer's report is short already; its summary keeps its last blank.
        {overflowClang, "overflow",
         "overflow.cpp:5:15: runtime error: signed integer overflow: 2147483647 + 1 cannot be "
         "represented in type 'int'\n"
         "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior overflow.cpp:5:15 in \n"},
        {"", "x", ""},
    };
    for (const Trimmed& row : cases) {
        EXPECT_EQ(lessons::trimmedReport(row.report, row.name), row.trimmed) << row.report;
    }
}

// One call of faultInWords and its result. The first five fields are its arguments in order, so
// rows are filled by position and the order of the fields must stay as it is.
struct Words {
    // The sanitizer's own name for the fault or, for undefined behavior, its message.
    const char* fault;
    // How memory was touched: "a read", "a write", or "a read or write" where that is not known.
    // Words that do not speak of an access leave it out, as for "double-free".
    const char* access;
    // Which end of an array was passed. It is put into the words for the buffer overflows, and has
    // no effect on an index, whose number settles the side.
    const char* side;
    // What allocated leaked memory. With "" the words fall back to `new`.
    const char* made;
    // Where leaked memory was made. It is added as " at x.cpp:9", and with "" the "at" goes as
    // well.
    const char* place;
    // The expected words, or "" for a fault that has none. That "" answers to the finding which
    // gives container-overflow by its name alone.
    const char* words;
};

TEST(ToolSanitizer, FaultInWordsFillsInHowWhereAndWhichSide) {
    // Many rows pass an access and a side that their words do not use, which shows that these are
    // ignored and not appended. The last row, SEGVx, must give "": SEGV is a known name, and a
    // longer name that merely begins with it must not get its words.
    const Words cases[] = {
        {"heap-buffer-overflow", "a read", "past the end of", "", "",
         "a read past the end of an array"},
        {"global-buffer-overflow", "a write", "before the start of", "", "",
         "a write before the start of an array"},
        // A negative index is before the start, whatever the report's lines say of a side.
        {"index -1 out of bounds for type 'int [4]'", "a read or write", "past the end of", "", "",
         "a negative index, before the start of an array"},
        {"index 4 out of bounds for type 'int [4]'", "a read or write", "past the end of", "", "",
         "an index past the end of an array"},
        {"stack-use-after-scope", "a read", "past the end of", "", "",
         "a read of a local variable after its block or function ended"},
        {"double-free", "a read or write", "past the end of", "", "", "an object deleted twice"},
        {"alloc-dealloc-mismatch", "a read or write", "past the end of", "", "",
         "memory given back otherwise than it was taken (delete for new[], say)"},
        {"memory leaks", "a read or write", "past the end of", "malloc", "x.cpp:9",
         "memory made with `malloc` at x.cpp:9 is never given back"},
        {"memory leaks", "a read or write", "past the end of", "", "",
         "memory made with `new` is never given back"},
        {"negation of -2147483648 cannot be represented in type 'int'", "", "", "", "",
         "the negation of its type's smallest value, which has no opposite in it"},
        {"division by zero", "", "", "", "", "a division by zero"},
        {"integer divide by zero", "", "", "", "", "a division by zero"},
        {"shift exponent 40 is too large for 32-bit type 'int'", "", "", "", "",
         "a shift by more bits than its type has"},
        {"shift exponent -1 is negative", "", "", "", "", "a shift by a negative number of bits"},
        {"member call on null pointer of type 'Person'", "", "", "", "", "a use of a null pointer"},
        {"execution reached the end of a value-returning function without returning a value", "",
         "", "", "", "a function that ended without returning its value"},
        {"load of value 5, which is not a valid value for type 'bool'", "", "", "", "",
         "a value that its type cannot hold (a bool that is 5, say)"},
        {"container-overflow", "a read", "past the end of", "", "", ""},
        {"SEGVx", "a read", "past the end of", "", "", ""},
    };
    for (const Words& row : cases) {
        // No sixth argument is given here; the numbers of an overflow, which it carries, have a
        // test of their own below.
        EXPECT_EQ(lessons::faultInWords(row.fault, row.access, row.side, row.made, row.place),
                  row.words)
            << row.fault;
    }
}

// UndefinedBehaviorSanitizer names every overflow of a signed integer alike; the numbers after
// its name tell whether the result would be above the largest value or below the smallest.
TEST(ToolSanitizer, TellsAnOverflowBelowTheSmallestValueFromOneAboveTheLargest) {
    // Both sentences are named once because the check through sanitizerFinding, after the loop,
    // uses the first of them again.
    const std::string below = "a result too small for its type (below its smallest value)";
    const std::string above = "a result too large for its type";
    // The side depends on the operator and both signs, not on the first number alone: 0 -
    // -2147483648 is 2147483648, one above the largest int, and -65536 * -65536 is 4294967296,
    // while one minus sign fewer in that product puts it below. A minus may be a sign or the
    // operator, so "2147483647 - -1" has to be read as a subtraction of -1, which goes above. With
    // no detail the answer is "too large", as in the calls that pass none.
    const struct {
        // The text that follows "signed integer overflow:" in a report, which is why each detail
        // starts with a blank.
        const char* detail;
        std::string words;
    } cases[] = {
        {" 2147483647 + 1 cannot be represented in type 'int'", above},
        {" -2147483648 + -1 cannot be represented in type 'int'", below},
        {" -2147483648 - 1 cannot be represented in type 'int'", below},
        {" 2147483647 - -1 cannot be represented in type 'int'", above},
        {" 0 - -2147483648 cannot be represented in type 'int'", above},
        {" 65536 * 65536 cannot be represented in type 'int'", above},
        {" -65536 * 65536 cannot be represented in type 'int'", below},
        {" 65536 * -65536 cannot be represented in type 'int'", below},
        {" -65536 * -65536 cannot be represented in type 'int'", above},
        {"", above},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(lessons::faultInWords("signed integer overflow", "", "", "", "", row.detail),
                  row.words)
            << row.detail;
    }
    // The same rule from a whole report, to show that the numbers after the fault's name reach the
    // words. They do not reach the brackets, which hold "signed integer overflow" alone.
    EXPECT_EQ(lessons::sanitizerFinding(
                  "small.cpp:5:15: runtime error: signed integer overflow: -2147483648 - 1 cannot "
                  "be represented in type 'int'\n"
                  "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior small.cpp:5:15 in \n",
                  "small"),
              " at small.cpp:5: " + below + " (signed integer overflow)");
}

// A stack overflow's trace is some hundreds of one function calling itself: each frame, or
// each few frames in turn, that repeat in a row stand once, with a line for how many went.
TEST(ToolSanitizer, TrimmedReportKeepsEachRepeatedFrameOnce) {
    std::string deep =
        "AddressSanitizer:DEADLYSIGNAL\n"
        "=================================================================\n"
        "==20151==ERROR: AddressSanitizer: stack-overflow on address 0x7fffc40b9f9c (pc "
        "0x55c52aa571db bp 0x7fffc40ba040 sp 0x7fffc40b9f90 T0)\n"
        "    #0 0x55c52aa571db in count(int) /tmp/san/deep.cpp:2\n";
    // Frames #1 to #247 are 247 frames that differ in nothing but their number, so they can count
    // as repeats only if the number is left out of the comparison. The first stays and 246 are
    // counted as left out.
    for (int frame = 1; frame < 248; ++frame) {
        deep +=
            "    #" + std::to_string(frame) + " 0x55c52aa57390 in count(int) /tmp/san/deep.cpp:4\n";
    }
    // The summary comes after the long run and must survive it; the empty line and ABORTING go as
    // in other reports.
    deep +=
        "\n"
        "SUMMARY: AddressSanitizer: stack-overflow /tmp/san/deep.cpp:2 in count(int)\n"
        "==20151==ABORTING\n";
    EXPECT_EQ(lessons::trimmedReport(deep, "deep"),
              "AddressSanitizer:DEADLYSIGNAL\n"
              "ERROR: AddressSanitizer: stack-overflow on address 0x7fffc40b9f9c (pc "
              "0x55c52aa571db bp 0x7fffc40ba040 sp 0x7fffc40b9f90 T0)\n"
              "    #0 0x55c52aa571db in count(int) /tmp/san/deep.cpp:2\n"
              "    #1 0x55c52aa57390 in count(int) /tmp/san/deep.cpp:4\n"
              "    ... 246 more frames like the one above, left out\n"
              "SUMMARY: AddressSanitizer: stack-overflow /tmp/san/deep.cpp:2 in count(int)\n");

    // Two functions that call each other, in a trace that goes on to main; two frames alike
    // stand as they are.
    std::string pingPong = "==7==ERROR: AddressSanitizer: stack-overflow on address 0x7ff\n";
    // Shared by all calls of the lambda below, which takes it by reference: the frames get the
    // numbers #0, #1 and so on in the order of the calls, so moving a call renumbers what follows.
    int number = 0;
    const auto frame = [&number](const std::string& where) {
        return "    #" + std::to_string(number++) + " 0x55 in " + where + "\n";
    };
    pingPong += frame("ping(int) /tmp/san/pong.cpp:3");
    pingPong += frame("ping(int) /tmp/san/pong.cpp:3");
    // A hundred rounds of two frames are #2 to #201. No two neighbours are alike, so the repeat
    // shows only when frames are compared in pairs. The first pair, #2 and #3, stays, and the
    // other 99 pairs are the 198 frames left out.
    for (int twice = 0; twice < 100; ++twice) {
        pingPong += frame("pong(int) /tmp/san/pong.cpp:7");
        pingPong += frame("ping(int) /tmp/san/pong.cpp:4");
    }
    // Number 202, which the result keeps: the numbers after the gap still agree with the count of
    // frames left out.
    pingPong += frame("main /tmp/san/pong.cpp:10");
    // Number 203 names no file of the program's, so it goes like any library frame and is not
    // added to the 198.
    pingPong += frame("__libc_start_main libc.so.6");
    EXPECT_EQ(lessons::trimmedReport(pingPong, "pong"),
              "ERROR: AddressSanitizer: stack-overflow on address 0x7ff\n"
              "    #0 0x55 in ping(int) /tmp/san/pong.cpp:3\n"
              "    #1 0x55 in ping(int) /tmp/san/pong.cpp:3\n"
              "    #2 0x55 in pong(int) /tmp/san/pong.cpp:7\n"
              "    #3 0x55 in ping(int) /tmp/san/pong.cpp:4\n"
              "    ... 198 more frames, the 2 above over and over, left out\n"
              "    #202 0x55 in main /tmp/san/pong.cpp:10\n");
}

#ifndef _WIN32
namespace fs = std::filesystem;

// A symbolizer beside a link to the compiler, another on the PATH, and the system's llvm-N
// folders, as Debian lays them out, in a folder of the test's own.
class ToolSymbolizer : public ::testing::Test {
protected:
    // The name is the same in every run, so a folder left by a run that was broken off is found
    // again and cleared by SetUp.
    fs::path work = fs::temp_directory_path() / "lessons-symbolizer-test";
    void SetUp() override {
        // Clears before building, so that old files cannot be found in place of the ones below. A
        // folder that is not there is no error to remove_all.
        fs::remove_all(work);
        // Each entry has a part in the order of the search: tools/ holds numbered symbolizers
        // only, plain/ the unnumbered one, and usr-lib/ two versions to choose between. The files
        // are stubs, needed for their names and places.
        for (const char* tool :
             {"llvm-99/bin/clang++", "llvm-99/bin/llvm-symbolizer", "tools/llvm-symbolizer-9",
              "tools/llvm-symbolizer-17", "usr-lib/llvm-14/bin/llvm-symbolizer",
              "usr-lib/llvm-16/bin/llvm-symbolizer", "plain/llvm-symbolizer"}) {
            // An ofstream makes no folders, so the parent has to be there before the file is
            // opened.
            fs::create_directories((work / tool).parent_path());
            // The stream is a temporary, so the file is written and closed by the end of this
            // statement, before its permissions are set.
            std::ofstream(work / tool) << "#!/bin/sh\n";
            // A file made by a stream is not executable, so without this a search that asks for a
            // program it can run would pass these stubs by.
            fs::permissions(work / tool, fs::perms::owner_all);
        }
        // A folder whose name starts like a version but goes on with other text. Reading the
        // versions must neither fail on it nor choose it over llvm-16.
        fs::create_directories(work / "usr-lib/llvm-16-not-a-version");
        // A relative target is resolved from the link's own folder, tools/, and so leads to
        // llvm-99/bin/clang++ under work. The loop above must have made tools/ by now.
        fs::create_symlink("../llvm-99/bin/clang++", work / "tools/clang++-99");
    }
    // GoogleTest runs this after a failed expectation too, so the folder goes either way.
    void TearDown() override { fs::remove_all(work); }
    std::string at(const char* path) const { return (work / path).string(); }
};

// The folders to search are passed in, both the PATH and the one that holds the llvm-N folders, so
// what is installed on the machine does not decide the results.
TEST_F(ToolSymbolizer, BesideTheCompilerThenOnThePathThenTheNewestLlvm) {
    const std::string tools = at("tools");
    const std::string lib = at("usr-lib");
    // The link stands in tools/, which has symbolizers of its own, so the first two rows fail if
    // the link is not followed. Version 17 must win over 9, which takes a comparison as numbers:
    // as text "9" sorts after "17". With tools before plain on the PATH, the numbered one in tools
    // is found first, so the order of folders counts before the plainer name. The empty entries of
    // "::" must not end the search, nor must an empty compiler.
    struct Case {
        std::string compiler;
        std::string path;
        std::string found;
    } cases[] = {
        // The link's target's folder first, whatever the PATH holds.
        {at("tools/clang++-99"), at("plain"), at("llvm-99/bin/llvm-symbolizer")},
        // A bare name is looked up on the PATH, then followed as a path would be.
        {"clang++-99", tools, at("llvm-99/bin/llvm-symbolizer")},
        // On the PATH, in order; in a folder, llvm-symbolizer before any numbered one.
        {"no-such-compiler", tools + ":" + at("plain"), at("tools/llvm-symbolizer-17")},
        {"no-such-compiler", "::" + at("plain") + ":" + tools, at("plain/llvm-symbolizer")},
        {"", tools, at("tools/llvm-symbolizer-17")},
        // Else the newest of the system's llvm-N.
        {"no-such-compiler", at("nowhere"), at("usr-lib/llvm-16/bin/llvm-symbolizer")},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(lessons::findSymbolizer(row.compiler, row.path, lib), row.found)
            << row.compiler << " with PATH " << row.path;
    }
    // With no place that holds one, the result is "" and not an error. The c++ of the machine does
    // not matter here, since the name is looked up on the given PATH, whose one folder does not
    // exist.
    EXPECT_EQ(lessons::findSymbolizer("c++", at("nowhere"), at("nowhere")), "");
}
#endif

}  // namespace
