# A sanitizer's report for ./run --make (tools/make.bash): the symbolizer, the report trimmed,
# the fault in words. ./run --try has these in C++ (tool/sanitizer.cpp), and so will --make.

# The path of an llvm-symbolizer, which turns the addresses in a sanitizer's report into files and
# lines; empty where there is none. Looked for beside the compiler (clang++-16 is a link to
# /usr/lib/llvm-16/bin/clang++ on Debian, say, whose symbolizer suits it best), then on the
# PATH, then in /usr/lib/llvm-N/bin, the newest first; in each folder, llvm-symbolizer, else the
# newest llvm-symbolizer-N.
find_symbolizer() {
    local compiler folder folders=() found
    compiler="$(one_file_words command | head -n 1)"
    case "$compiler" in
    */*) ;;
    *) compiler="$(command -v "$compiler" || true)" ;;
    esac
    if [ -n "$compiler" ]; then
        folders+=("$(dirname "$(resolved "$compiler")")" "$(dirname "$compiler")")
    fi
    local IFS=:
    # shellcheck disable=SC2206 # the PATH, split at its colons
    folders+=($PATH)
    unset IFS
    for folder in $(newest_first /usr/lib/llvm-[0-9]*); do
        folders+=("$folder/bin")
    done
    for folder in "${folders[@]}"; do
        [ -n "$folder" ] || continue
        if [ -x "$folder/llvm-symbolizer" ]; then
            echo "$folder/llvm-symbolizer"
            return
        fi
        found="$(newest_first "$folder"/llvm-symbolizer-[0-9]* | head -n 1)"
        if [ -n "$found" ] && [ -x "$found" ]; then
            echo "$found"
            return
        fi
    done
}

# PATH with its symbolic links followed to the file itself, in full (readlink -f is not on
# every system).
resolved() {
    local path="$1" link hops=0
    while link="$(readlink "$path")" && [ "$hops" -lt 20 ]; do
        case "$link" in
        /*) path="$link" ;;
        *) path="$(dirname "$path")/$link" ;;
        esac
        hops=$((hops + 1))
    done
    (cd "$(dirname "$path")" 2>/dev/null && echo "$(pwd -P)/$(basename "$path")") || echo "$path"
}

# The PATHs that exist, a line each, by the number after their last "-", highest first.
newest_first() {
    local path
    for path in "$@"; do
        [ -e "$path" ] && printf '%s\t%s\n' "${path##*-}" "$path"
    done | sort -rn | cut -f2
}

# A sanitizer's REPORT on the program NAME, trimmed to what a learner needs: the fault, the
# frames in the program's own file, and the summary. Gone are the frames in the libraries, the
# map of shadow memory, the addresses of the machine's registers and the hints for experts.
trimmed_report() {
    awk -v file="$2.cpp:" '
        /^=+$/ || /^==[0-9]+==ABORTING/ || /HINT: / || /^ +\(longjmp/ || /^$/ { next }
        /^Shadow bytes around the buggy address:/ { shadow = 1; next }
        shadow && /^(=>|  )0x[0-9a-f]+:/ { next }
        /^ +#[0-9]+ / && !index($0, "/" file) && !index($0, " " file) { next }
        {
            sub(/^==[0-9]+==/, "")
            sub(/ at pc 0x[0-9a-f]+ bp 0x[0-9a-f]+ sp 0x[0-9a-f]+$/, "")
            sub(/ \(BuildId: [0-9a-f]+\)$/, "")
            print
        }' "$1"
}

# What a sanitizer's REPORT on the program NAME found, and where, in plain words with the
# sanitizer's own name in brackets: " at number_order.cpp:27: a read past the end of an array
# (stack-buffer-overflow)", or without the place (": a read ...") where the report names none;
# for a leak, the place stands within the words (": memory made with `new` at x.cpp:9 is never
# given back (memory leaks)"). Empty when the report names no fault.
sanitizer_finding() {
    local report="$1" name="$2" fault access side place made=""
    fault="$(sed -n -e 's/.*ERROR: LeakSanitizer: detected \(memory leaks\).*/\1/p' \
                    -e 's/.*ERROR: [A-Za-z]*Sanitizer: \([A-Za-z-]*\).*/\1/p' \
                    -e 's/.*runtime error: \([^:]*\).*/\1/p' "$report" | head -n 1)"
    [ -n "$fault" ] || return 0
    access="a read or write"
    if grep -qE '^READ of size|caused by a READ' "$report"; then
        access="a read"
    elif grep -qE '^WRITE of size|caused by a WRITE' "$report"; then
        access="a write"
    fi
    side="past the end of"
    if grep -qE 'underflows this variable|bytes (to the )?left of' "$report"; then
        side="before the start of"
    fi
    if [ "$fault" = SEGV ] && grep -q 'address points to the zero page' "$report"; then
        fault="SEGV on a null pointer"
    fi
    place="$(grep -o "$name\.cpp:[0-9]*" "$report" | head -n 1 || true)"
    if [ "$fault" = "memory leaks" ]; then
        # How the first leak's memory was made: the first frame under its heading.
        made="$(awk '/^(Direct|Indirect) leak/ { found = 1; next }
                     found && / #0 / { print; exit }' "$report")"
        case "$made" in
        *"operator new[]"* | *"operator new []"*) made="new[]" ;;
        *"operator new"*) made="new" ;;
        *) made="malloc" ;;
        esac
    fi
    local words
    words="$(fault_in_words "$fault" "$access" "$side" "$made" "$place")"
    if [ -n "$made" ]; then
        place=""
    fi
    echo "${place:+ at $place}: ${words:-$fault}${words:+ ($fault)}"
}

# fault_in_words FAULT ACCESS SIDE [MADE PLACE]: a sanitizer's name for a fault, in plain words;
# empty for one that is not in the table. ACCESS is "a read", "a write" or "a read or write";
# SIDE is "past the end of" or "before the start of". For a leak, MADE is how the memory was
# made (new, new[] or malloc), and PLACE where, if the report names it.
fault_in_words() {
    local access="$2" side="$3" made="${4:-new}" place="${5:-}"
    case "$1" in
    stack-buffer-overflow | stack-buffer-underflow | heap-buffer-overflow | \
    global-buffer-overflow) echo "$access $side an array" ;;
    "index "*" out of bounds"*) echo "an index $side an array" ;;
    heap-use-after-free) echo "$access of an object after it was deleted" ;;
    stack-use-after-scope | stack-use-after-return)
        echo "$access of a local variable after its block or function ended" ;;
    double-free) echo "an object deleted twice" ;;
    new-delete-type-mismatch)
        echo "an object deleted as a type other than the one it was made as" ;;
    alloc-dealloc-mismatch)
        echo "memory given back otherwise than it was taken (delete for new[], say)" ;;
    "SEGV on a null pointer") echo "$access through a null pointer" ;;
    SEGV) echo "$access of memory that the program does not own (through a bad pointer, say)" ;;
    "memory leaks") echo "memory made with \`$made\`${place:+ at $place} is never given back" ;;
    "signed integer overflow" | "negation of "*) echo "a result too large for its type" ;;
    "division by zero" | "integer divide by zero") echo "a division by zero" ;;
    "shift exponent "*) echo "a shift by more bits than its type has" ;;
    *"null pointer"*) echo "a use of a null pointer" ;;
    "execution reached the end of a value-returning function"*)
        echo "a function that ended without returning its value" ;;
    "load of value "*) echo "a value that its type cannot hold (a bool that is 5, say)" ;;
    *) ;;
    esac
}
