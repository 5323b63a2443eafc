# Shared by every part of ./run: its own words, the build trees, and the compiler's messages.
# Sourced by ./run, which sets `root` to the project's folder.

say() {
    echo "./run: $*" | fold_text >&2
}

# Folds each line of standard input at 100 columns, between words: a word is never cut, so that
# a path or a command stays whole (one longer than a line stands on a line of its own). In bash
# alone, since it says what is missing on a machine that lacks even the basic tools.
fold_text() {
    local text line word words
    while IFS= read -r text || [ -n "$text" ]; do
        if [ "${#text}" -le 100 ]; then
            printf '%s\n' "$text"
            continue
        fi
        read -r -a words <<<"$text"
        line=""
        for word in "${words[@]}"; do
            if [ -n "$line" ] && [ $((${#line} + 1 + ${#word})) -gt 100 ]; then
                printf '%s\n' "$line"
                line="$word"
            else
                line="${line:+$line }$word"
            fi
        done
        printf '%s\n' "$line"
    done
}

fail() {
    say "$*"
    exit 2
}

need_tools() {
    local missing=()
    command -v cmake >/dev/null || missing+=("CMake")
    command -v ninja >/dev/null || missing+=("Ninja")
    if [ -n "${CXX:-}" ]; then
        command -v "$CXX" >/dev/null || missing+=("a C++ compiler (CXX is '$CXX')")
    elif ! command -v c++ >/dev/null && ! command -v g++ >/dev/null &&
         ! command -v clang++ >/dev/null; then
        missing+=("a C++ compiler")
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        local list
        list="$(printf ', %s' "${missing[@]}")"
        fail "to build the programs, install ${list#, }. See Install in README.md."
    fi
}

# True when this CMake reads the presets (version 6 needs CMake 3.25).
cmake_reads_presets() {
    local major minor
    read -r major minor <<<"$(cmake --version |
        sed -n 's/^cmake version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')"
    [ "${major:-0}" -gt 3 ] || { [ "${major:-0}" -eq 3 ] && [ "${minor:-0}" -ge 25 ]; }
}

# suggest WORD CANDIDATE...: "did you mean NAME?" with the candidates nearest to WORD, a name
# mistyped (a letter wrong, missing, doubled or swapped, another case, - for _) or cut short;
# nothing when none is near. Several equally near are all named.
suggest() {
    local word="$1"
    shift
    printf '%s\n' "$@" | awk -v word="$word" '
        function plain(text) {
            text = tolower(text)
            gsub(/_/, "-", text)
            return text
        }
        # The number of letters to change, add, drop or swap with a neighbour to make b of a.
        function distance(a, b,    i, j, m, n, cost, best, d) {
            m = length(a)
            n = length(b)
            for (i = 0; i <= m; i++) d[i, 0] = i
            for (j = 0; j <= n; j++) d[0, j] = j
            for (i = 1; i <= m; i++) {
                for (j = 1; j <= n; j++) {
                    cost = (substr(a, i, 1) == substr(b, j, 1)) ? 0 : 1
                    best = d[i - 1, j - 1] + cost
                    if (d[i - 1, j] + 1 < best) best = d[i - 1, j] + 1
                    if (d[i, j - 1] + 1 < best) best = d[i, j - 1] + 1
                    if (i > 1 && j > 1 && substr(a, i, 1) == substr(b, j - 1, 1) &&
                        substr(a, i - 1, 1) == substr(b, j, 1) && d[i - 2, j - 2] + 1 < best)
                        best = d[i - 2, j - 2] + 1
                    d[i, j] = best
                }
            }
            return d[m, n]
        }
        BEGIN {
            typed = plain(word)
            size = length(typed)
            limit = size <= 4 ? 1 : (size <= 8 ? 2 : 3)
            nearest = limit + 1
        }
        $0 != "" && $0 != word {
            candidate = plain($0)
            far = distance(typed, candidate)
            if (size >= 3 && index(candidate, typed) == 1 && far > 1) far = 1  # its first part
            if (far < nearest) {
                nearest = far
                count = 0
            }
            if (far == nearest) {
                near[++count] = $0
            }
        }
        END {
            if (nearest > limit) exit
            names = near[1]
            for (i = 2; i <= count; i++) names = names (i == count ? " or " : ", ") near[i]
            print "did you mean " names "?"
        }'
}

# quietly COMMAND...: runs it in the project's folder; shows what it said only if it fails.
quietly() {
    local log
    if ! log="$(cd "$root" && "$@" 2>&1)"; then
        printf '%s\n' "$log" >&2
        exit 1
    fi
}

# prepare PRESET OPTION...: sets `tree` to the preset's build tree, configured the first time
# (by the preset where this CMake reads presets, else with the preset's own options, which
# .ci/check-run keeps the same) and brought up to date with the CMake files every time.
prepare() {
    local preset="$1"
    shift
    tree="$root/build/$preset"
    command -v cmake >/dev/null || need_tools
    if [ ! -f "$tree/build.ninja" ]; then
        need_tools
        local command=(cmake --preset "$preset")
        cmake_reads_presets || command=(cmake -S "$root" -B "$tree" -G Ninja "$@")
        say "setting up the build in build/$preset (the first time only)..."
        quietly "${command[@]}"
    fi
    quietly cmake --build "$tree" --target build.ninja
}

# The compiler's own messages in a build log, without the build tool's progress lines, command
# lines and summaries, and with PREFIX cut from the file names (and the linker's object files,
# which live in the build tree, cut from its messages).
compiler_messages() {
    awk -v prefix="$1" '
        /^FAILED: / { skip = 2 }
        skip > 0 { skip--; next }
        /^\[[0-9]+\/[0-9]+\] / || /^ninja: / || /^$/ { next }
        { gsub(/[^ ]*CMakeFiles\/[^ ]*\.o: /, "") }
        {
            while ((at = index($0, prefix)) > 0) {
                $0 = substr($0, 1, at - 1) substr($0, at + length(prefix))
            }
            print
        }'
}

# compile TARGET PREFIX: builds one target of `tree` and sets `messages` to what the compiler
# said (see compiler_messages), and `messages_folder` to the folder its file names are relative
# to. A target that is already up to date gets the messages of its last compile again, since
# its warnings still hold. Returns the build's status. The compiler speaks plain English (the C
# locale), which explain_messages and the experiments' patterns can read.
compile() {
    local target="$1" prefix="$2" log status=0
    log="$(LC_ALL=C cmake --build "$tree" --target "$target" 2>&1)" || status=$?
    messages="$(compiler_messages "$prefix" <<<"$log")"
    messages_folder="${prefix%/}"
    local saved="$tree/messages/$target.txt"
    if grep -q '^\[[0-9]*/[0-9]*\] Building' <<<"$log"; then
        mkdir -p "$tree/messages"
        printf '%s' "$messages" >"$saved"
    elif [ -f "$saved" ]; then
        messages="$(cat "$saved")${messages:+$'\n'$messages}"
    fi
    return "$status"
}

# show_messages: the compiler's `messages`, then what ./run can say of them in plain words.
show_messages() {
    print_messages
    explain_messages
}

print_messages() {
    if [ -z "$messages" ]; then
        return 0
    fi
    # --full, as --try and --make each take it (in a variable `full` of their own), shows the
    # messages as the compiler wrote them.
    if [ "${full:-}" = yes ] || [ "${full:-}" = --full ]; then
        printf '%s\n' "$messages" >&2
    else
        printf '%s\n' "$messages" | tidy_messages >&2
    fi
}

# tidy_messages: the compiler's messages on standard input, with less noise before the plain
# words. A diagnostic that the compiler repeats word for word (GCC repeats a warning in a
# constructor once for each of the constructors it emits from it) is shown once; and after the
# first error, which is shown whole, a diagnostic's list of candidates (the functions it tried,
# each a note with the notes and lines below it) is cut to the first few, with how many more
# there were. A diagnostic is its first line (GCC's "In function ..." line, or the error or
# warning), with all that follows up to the next.
tidy_messages() {
    awk -v keep=3 '
        function flush(    i, text) {
            if (count == 0) return
            text = ""
            for (i = 1; i <= count; i++) text = text lines[i] "\n"
            if (!(text in seen)) {
                seen[text] = 1
                printf "%s", cut(text)
            }
            count = 0
            has_diagnostic = 0
        }
        # The candidates after the first few, left out of one diagnostic, unless it is the
        # first error.
        function cut(text,    n, i, part, candidates, prefixed, out, left, generated) {
            if (is_error && errors_seen++ == 0) return text
            n = split(text, part, "\n")
            out = ""
            candidates = 0
            left = 0
            prefixed = 0
            for (i = 1; i < n; i++) {
                if (part[i] ~ /^In file included from / && next_note_is_candidate(part, i, n)) {
                    candidates++  # the lines that tell where the candidate stands come first
                    prefixed = 1
                } else if (part[i] ~ /: note: +candidate/) {
                    if (!prefixed) candidates++
                    prefixed = 0
                }
                if (part[i] ~ /^[0-9]+ (errors?|warnings?)( and [0-9]+ errors?)? generated\.$/) {
                    generated = generated part[i] "\n"  # the count that Clang ends with
                    continue
                }
                if (candidates > keep) {
                    if (part[i] ~ /: note: +candidate/) left++
                    continue
                }
                out = out part[i] "\n"
            }
            if (left > 0)
                out = out "./run: " left " more candidates left out (--full shows them all)\n"
            return out generated
        }
        function next_note_is_candidate(part, i, n) {
            for (; i < n; i++)
                if (part[i] ~ /: note: /) return part[i] ~ /: note: +candidate/
            return 0
        }
        /^[^ ].*: (In .*|At global scope):$/ && !/^In file included from / {
            flush()
            lines[++count] = $0
            next
        }
        /^[^ ].*:[0-9]+:[0-9]+: (fatal error|error|warning): / {
            if (has_diagnostic || (count > 0 && lines[1] !~ /: (In .*|At global scope):$/))
                flush()
            has_diagnostic = 1
            is_error = ($0 ~ /: (fatal error|error): /)
            lines[++count] = $0
            next
        }
        { lines[++count] = $0 }
        END { flush() }'
}

# explain_messages: the first error in `messages`, or each warning where there is no error, in
# plain words, where the catalogue in explain/CMakeLists.txt knows it (cmake/Explain.cmake
# matches it); nothing for what it does not know, nor for a compiler it has no patterns for.
# Should the matcher itself fail, it says nothing either.
explain_messages() {
    [ -n "$messages" ] || return 0
    local saved="$tree/messages/explained.txt" words
    mkdir -p "$tree/messages"
    printf '%s\n' "$messages" >"$saved"
    if words="$(cmake -DMESSAGES="$saved" -DCOMPILER="$(one_file_words compiler)" \
                      -DFOLDER="$messages_folder" -DRECIPE="$tree/one-file.txt" \
                      -P "$root/cmake/Explain.cmake" 2>&1)"; then
        if [ -n "$words" ]; then
            printf '%s\n' "$words" | fold_text >&2
        fi
    fi
}

# A line that sets off one part of --try's output from the next.
rule() {
    echo "---- $* ----" >&2
}

# True when FILE, in this git checkout, differs from what was checked out.
changed_in_git() {
    command -v git >/dev/null &&
        [ -n "$(git -C "$root" status --porcelain -- "$1" 2>/dev/null)" ]
}

# How to get FILE back as it was, where git can tell: git knows it, and it has changed.
restore_advice() {
    if changed_in_git "$1" && git -C "$root" ls-files --error-unmatch -- "$1" >/dev/null 2>&1; then
        echo "git checkout -- $1 brings back the original (and drops your changes to it)"
    fi
}

# The source file of the program NAME, as listed in the tree's programs.txt; empty for none.
source_of() {
    awk -F'\t' -v name="$1" '$1 == name { print $2 }' "$tree/programs.txt"
}

# one_file_words SETTING: the words of one setting of the one-file recipe of `tree` (see
# cmake/OneFile.cmake), a line each.
one_file_words() {
    awk -F'\t' -v setting="$1" '$1 == setting { for (i = 2; i <= NF; i++) print $i }' \
        "$tree/one-file.txt"
}

# compile_one SOURCE PROGRAM [OPTION...]: compiles the one-file program SOURCE (a path from the
# project's folder) into PROGRAM as `tree` compiles its own programs, with any OPTIONs added, and
# sets `messages` and `messages_folder` as compile does. The program is up to date while its
# source holds what it was built from (a time alone misses a save within the same second) and the
# recipe is older.
compile_one() {
    local source="$1" program="$2" status=0
    shift 2
    local saved="$program.messages" built="$program.source"
    messages_folder="$root"
    if [ -f "$program" ] && [ -f "$saved" ] && cmp -s "$root/$source" "$built" &&
       [ "$program" -nt "$tree/one-file.txt" ]; then
        messages="$(cat "$saved")"
        return 0
    fi
    local command=() word
    while IFS= read -r word; do
        case "$word" in
        @SOURCE@) command+=("$source") ;;
        @OUTPUT@) command+=("$program") ;;
        @EXTRA@) command+=("$@") ;;
        *) command+=("$word") ;;
        esac
    done < <(one_file_words command)
    mkdir -p "$(dirname "$program")"
    rm -f "$program" "$saved" "$built"
    cp "$root/$source" "$built"
    messages="$(cd "$root" && LC_ALL=C "${command[@]}" 2>&1)" || status=$?
    if [ "$status" -eq 0 ]; then
        printf '%s' "$messages" >"$saved"
    fi
    return "$status"
}
