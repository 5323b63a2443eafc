# ./run --make: for each program, a task to make in a copy of one's own in mine/, and its check. The
# tasks are set up by the try tree's configure (cmake/Tasks.cmake, from tasks/CMakeLists.txt and the
# programs' Make paragraphs); the check itself is lessons --check-task (tool/check.cpp), which the
# try tree's check-NAME-ID targets run too. What a learner has done (checks passed, hints seen) is
# kept in mine/progress.txt, so that it survives a new build folder.

progress="$root/mine/progress.txt"
# shellcheck source=/dev/null
source "$root/tools/lessons.bash"

# check_program: sets `lessons` to build/release/bin/lessons, the tool in C++ that does the
# check, built where it is missing or older than its sources, as ./run builds it for its jobs.
check_program() {
    lessons="$root/build/release/bin/lessons"
    local file saved="$tree"
    for file in "$lessons" "$root"/tool/* "$root"/CMakeLists.txt "$root"/*/CMakeLists.txt \
                "$root"/cmake/*.cmake; do
        if [ ! -f "$lessons" ] || [ "$file" -nt "$lessons" ]; then
            build_lessons
            tree="$saved"  # build_lessons sets up build/release as the tree
            return
        fi
    done
}

# The line of tasks.txt for the task ID of the program NAME; empty where there is none.
task_line() {
    awk -F'\t' -v name="$1" -v id="$2" '$1 == name && $2 == id' "$tree/tasks.txt"
}

# A task's entry in mine/progress.txt: "<name> <id> hints=<n> passed=<checksum of the copy>",
# the copy as it last passed ("-" before it ever has).
progress_of() {
    [ -f "$progress" ] && awk -v name="$1" -v id="$2" '$1 == name && $2 == id' "$progress"
}

# progress_field NAME ID FIELD: hints or passed; 0 or - where nothing is kept yet.
progress_field() {
    local value
    value="$(progress_of "$1" "$2" | tr ' ' '\n' | sed -n "s/^$3=//p")"
    if [ -z "$value" ]; then
        [ "$3" = hints ] && value=0 || value=-
    fi
    echo "$value"
}

# keep_progress NAME ID FIELD VALUE
keep_progress() {
    local hints passed
    hints="$(progress_field "$1" "$2" hints)"
    passed="$(progress_field "$1" "$2" passed)"
    case "$3" in
    hints) hints="$4" ;;
    passed) passed="$4" ;;
    esac
    mkdir -p "$(dirname "$progress")"
    {
        echo "# What ./run --make keeps of your tasks: the hints seen, and the copy that passed."
        [ -f "$progress" ] && awk -v name="$1" -v id="$2" '!/^#/ && !($1 == name && $2 == id)' \
            "$progress"
        echo "$1 $2 hints=$hints passed=$passed"
    } >"$progress.new"
    mv "$progress.new" "$progress"
}

checksum() {
    cksum <"$1" | awk '{ print $1 "-" $2 }'
}

# The state of a task: not started (no copy), started, passes (the copy is as it last passed),
# or "passed, changed since": a pass is kept, whatever comes after it (an edit, a check that
# fails, a --reset), since the task was done.
task_state() {
    local copy="$root/$3" passed
    passed="$(progress_field "$1" "$2" passed)"
    if [ "$passed" != - ] && [ -f "$copy" ] && [ "$passed" = "$(checksum "$copy")" ]; then
        echo "passes"
    elif [ "$passed" != - ]; then
        echo "passed, changed since"
    elif [ -f "$copy" ]; then
        echo "started"
    else
        echo "not started"
    fi
}

# in_column LABEL TEXT: the label in a column of its own, and the text beside it folded within
# 100 columns, each further line under the first.
in_column() {
    printf '%s\n' "$2" | fold -s -w 81 | awk -v label="$1" '
        { sub(/ +$/, "") }
        NR == 1 { printf "  %-16s %s\n", label, $0; next }
        { printf "%19s%s\n", "", $0 }'
}

list_tasks() {
    local only="${1:-}" name id copy summary stale state
    if [ -n "$only" ]; then
        echo "Tasks with $only (./run --make $only ID makes one in a copy of your own and" \
             "checks it):"
    else
        echo "A task for each program (./run --make NAME lists its words; ./run --make NAME ID"
        echo "makes it in a copy of your own, then checks it):"
    fi
    local found=""
    while IFS=$'\t' read -r name id _ copy summary _ stale; do
        [ -z "$only" ] || [ "$name" = "$only" ] || continue
        found=yes
        state="$(task_state "$name" "$id" "$copy")"
        if [ -n "$only" ]; then
            in_column "$id" "$summary ($state)"
        else
            printf '  %-16s %-16s %s\n' "$name" "$id" "$state"
        fi
        if [ "$stale" != "-" ]; then
            in_column "" "unavailable: ${stale%:}"
        fi
    done <"$tree/tasks.txt"
    if [ -z "$found" ]; then
        echo "  (none: tasks come with the programs of the project, which ./run lists)"
    fi
}

# start_task NAME ID COPY FOLDER: makes the learner's copy, never over one that is there.
start_task() {
    local copy="$root/$3"
    mkdir -p "$(dirname "$copy")"
    cp "$4/start.cpp" "$copy"
    say "your copy is $3, with the task at its top (in its sample, \"> \" marks what is typed," \
        "and \"...\" lines left out):"
    awk '/^\/\/$/ { if (++rules == 2) exit; next } rules == 1' "$copy" >&2
    say "edit it, then check it: ./run --make $1 $2 (add --watch to check it each time you" \
        "save it, --hint for a hint)."
}

# checked_messages CHECKED: the compiler's `messages` on the copy compiled with the drivers
# (CHECKED, which includes it by its full path), named as the learner names the copy: without
# the line that says where it was included, and from the project's folder.
checked_messages() {
    [ -n "$messages" ] || return 0
    messages="$(awk -v included="In file included from $1:1:" -v prefix="$root/" '
        $0 == included { next }
        {
            while ((at = index($0, prefix)) > 0) {
                $0 = substr($0, 1, at - 1) substr($0, at + length(prefix))
            }
            print
        }' <<<"$messages")"
}

# build_copy COPY PROGRAM FOLDER SANITIZE...: compiles the copy into PROGRAM, with the task's
# drivers where it has them (FOLDER/drivers.h), as one file that includes both. Where that fails
# but the copy alone compiles, it sets `missing` to the compiler's messages on the first: the
# copy lacks what the task names. `messages` is what to show the learner either way.
build_copy() {
    local copy="$1" program="$2" folder="$3"
    shift 3
    missing=""
    if [ ! -f "$folder/drivers.h" ]; then
        compile_one "$copy" "$program" "$@"
        return
    fi
    # The file names the copy and the drivers, and holds a checksum of what they hold, so that
    # compile_one builds it again when one of them changes.
    local checked="$folder/check.cpp" sum text
    sum="$(cat "$root/$copy" "$folder/drivers.h" "$root"/tasks/drivers/*.h | cksum)"
    text="$(printf '#include "%s"\n#include "%s"\n// %s' "$root/$copy" "$folder/drivers.h" "$sum")"
    if [ ! -f "$checked" ] || [ "$(<"$checked")" != "$text" ]; then
        printf '%s\n' "$text" >"$checked"
    fi
    # (From the project's folder, as compile_one takes its source; the tree is within it.)
    if compile_one "${checked#"$root"/}" "$program" "$@"; then
        checked_messages "$checked"
        return 0
    fi
    checked_messages "$checked"
    local with_drivers="$messages"
    compile_one "$copy" "$program-alone" || return 1
    missing="$with_drivers"
}

# The symbolizer that find_symbolizer finds, kept in the tree, since looking for it takes a good
# part of a check that finds the copy compiled already. What is kept stands while the recipe,
# the PATH and the folders it was looked for in (the PATH's, and /usr/lib for llvm-N) are older
# than it, and while what it found is still there; a symbolizer installed since shows in them.
symbolizer_kept() {
    local kept="$tree/messages/symbolizer.txt" folder path found="" fresh=yes
    if [ -f "$kept" ] && [ "$kept" -nt "$tree/one-file.txt" ]; then
        { IFS= read -r path && IFS= read -r found; } <"$kept" || fresh=""
        [ "$path" = "$PATH" ] || fresh=""
        local IFS=:
        for folder in $PATH /usr/lib; do
            if [ -n "$folder" ] && [ "$folder" -nt "$kept" ]; then
                fresh=""
            fi
        done
        unset IFS
        if [ -n "$found" ] && [ ! -x "$found" ]; then
            fresh=""
        fi
        if [ -n "$fresh" ]; then
            echo "$found"
            return
        fi
    fi
    found="$(find_symbolizer)"
    mkdir -p "$tree/messages"
    printf '%s\n%s\n' "$PATH" "$found" >"$kept"
    echo "$found"
}

# check_task NAME ID COPY FOLDER [--full]: builds the copy, with the sanitizers where this
# compiler has them, and checks it. Returns 0 when it passes.
check_task() {
    local name="$1" id="$2" copy="$3" folder="$4" full="${5:-}"
    local program="$tree/mine/$(basename "$copy" .cpp)$(one_file_words suffix)"
    local sanitize=() word missing
    while IFS= read -r word; do
        sanitize+=("$word")
    done < <(one_file_words sanitize)
    if [ ${#sanitize[@]} -eq 0 ]; then
        say "this compiler cannot build with the sanitizers ($(one_file_words missing)), so the" \
            "check runs without them."
    fi
    if ! build_copy "$copy" "$program" "$folder" ${sanitize[@]+"${sanitize[@]}"}; then
        show_messages
        say "not yet: $copy does not compile; the compiler's messages above say why, starting" \
            "with the first error. Mend it, then check again: ./run --make $name $id"
        return 1
    fi
    show_messages
    local result="$folder/verdict.txt" report="$folder/report.txt" symbolizer verdict
    rm -f "$result" "$report" "$folder/missing.txt"
    if [ -n "$missing" ]; then
        printf '%s\n' "$missing" >"$folder/missing.txt"
    fi
    symbolizer="$(symbolizer_kept)"
    check_program
    ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$symbolizer}" \
    UBSAN_SYMBOLIZER_PATH="${UBSAN_SYMBOLIZER_PATH:-$symbolizer}" \
        "$lessons" --check-task --task "$folder" --copy "$root/$copy" --program "$program" \
                   --result "$result" --report "$report" ${full:+--full} \
                   ${missing:+--missing "$folder/missing.txt"}
    verdict="$(cat "$result" 2>/dev/null || true)"
    if [ -s "$report" ]; then
        tell_report "$report" "$(basename "$copy" .cpp)" "$verdict" "$full"
    fi
    if [ "$verdict" = passes ]; then
        keep_progress "$name" "$id" passed "$(checksum "$root/$copy")"
        say "well done. ./run --make $name $id --solution shows ours, to compare; ./run --make" \
            "lists the other tasks."
        return 0
    fi
    if [ -z "${watching:-}" ]; then
        say "check it again after a change: ./run --make $name $id (--full shows the whole" \
            "session, --hint a hint)."
    fi
    return 1
}

# tell_report REPORT NAME VERDICT FULL: a sanitizer's report on the copy NAME in words, as
# ./run --try tells one (see tools/undefined.bash), then the report, trimmed unless FULL.
tell_report() {
    local finding
    finding="$(sanitizer_finding "$1" "$2")"
    if [ "$3" = crashed ]; then
        say "it crashed${finding:-, and a sanitizer caught it}. The sanitizer's report:"
    elif [ "$3" = leak ]; then
        # The words name the place: ": memory made with `new` at FILE:LINE is never given back".
        local words="${finding#: }"
        say "it wrote just what was expected, but ${words% (memory leaks)}: a leak, which" \
            "LeakSanitizer finds as the program ends. Give it back once it is no longer needed" \
            "(delete for new, delete[] for new[]), or make the object without new. Its report:"
    else
        say "a sanitizer stopped it${finding}. That is undefined behaviour, though what was" \
            "written so far may look right. The sanitizer's report:"
    fi
    if [ -n "$4" ]; then
        cat "$1" >&2
    else
        trimmed_report "$1" "$2" | compiler_messages "$root/" >&2
    fi
}

# show_hint NAME ID FOLDER: the hints seen so far, and one more.
show_hint() {
    local seen count n=0 hint
    seen="$(progress_field "$1" "$2" hints)"
    count="$(wc -l <"$3/hints.txt" | tr -d ' ')"
    [ "$seen" -lt "$count" ] && seen=$((seen + 1))
    keep_progress "$1" "$2" hints "$seen"
    while IFS= read -r hint && [ "$n" -lt "$seen" ]; do
        n=$((n + 1))
        printf 'Hint %s of %s: %s\n' "$n" "$count" "$hint" | fold -s -w 100
    done <"$3/hints.txt"
    if [ "$seen" -ge "$count" ]; then
        say "that is every hint; --solution shows our solution."
    else
        say "--hint again for the next one."
    fi
}

# confirm QUESTION: true when the learner says yes at the terminal, or gave --yes.
confirm() {
    [ "$yes" = yes ] && return 0
    if [ ! -t 0 ]; then
        say "$1 Not at a terminal, so add --yes to say yes."
        return 1
    fi
    local answer
    printf './run: %s [y/N] ' "$1" >&2
    read -r answer || true
    case "$answer" in
    y | Y | yes) return 0 ;;
    esac
    return 1
}

show_solution() {
    local name="$1" id="$2" copy="$3" folder="$4"
    if [ "$(progress_field "$name" "$id" passed)" = - ] &&
       ! confirm "your copy has not passed yet. See our solution all the same?"; then
        return 1
    fi
    command -v diff >/dev/null || fail "showing the solution needs diff, which is not installed"
    say "our solution, as the changes to a fresh copy (patch $copy applies them to one):"
    diff -u --label "$copy" --label "$copy" "$folder/start.cpp" "$folder/solved.cpp" || true
}

reset_task() {
    local copy="$3" folder="$4"
    confirm "start $copy again from the program? Your copy is kept beside it." || return 1
    local old
    old="${copy%.cpp}.old-$(date +%Y%m%d-%H%M%S).cpp"
    mv "$root/$copy" "$root/$old"
    say "your copy so far is now $old."
    start_task "$1" "$2" "$copy" "$folder"
}

# watch_task NAME ID COPY FOLDER: checks the copy, and again each time it is saved (its size,
# contents and modification time, polled: change notifications miss saves on some file systems)
# or Enter is pressed, until q or Ctrl-C. It never moves on to another task.
watch_task() {
    local copy="$root/$3" marker="$4/watched" poll=1 key seen watching=yes
    [ "${BASH_VERSINFO[0]}" -ge 4 ] && poll=0.5
    trap 'printf "\n" >&2; exit 0' INT
    while true; do
        [ -t 1 ] && printf '\033[H\033[2J'
        touch "$marker"
        seen="$(checksum "$copy")"
        (check_task "$@") || true
        say "watching $3: each save checks it again; Enter checks it now, q (or Ctrl-C) ends."
        while true; do
            key=""
            if [ -t 0 ]; then
                if read -rs -n 1 -t "$poll" key; then
                    case "$key" in
                    q | Q) exit 0 ;;
                    "") break ;;
                    esac
                fi
            else
                sleep "$poll"
            fi
            if [ "$copy" -nt "$marker" ] || [ "$(checksum "$copy")" != "$seen" ]; then
                sleep 0.2  # let the editor finish writing
                break
            fi
        done
    done
}

make_task() {
    prepare try -DCMAKE_BUILD_TYPE=Debug -DLESSONS_BUILD_TESTS=OFF -DLESSONS_EXPERIMENTS=ON
    if [ $# -eq 0 ]; then
        list_tasks
        exit 0
    fi
    local name file
    find_program "$1"
    if [ -n "$file" ]; then
        fail "$file has no tasks: they come with the project's programs; ./run --make lists them"
    fi
    [ -n "$name" ] || no_such_program "$1"
    if [ $# -eq 1 ]; then
        list_tasks "$name"
        exit 0
    fi
    local id="$2" line
    shift 2
    line="$(task_line "$name" "$id")"
    if [ -z "$line" ]; then
        local hint
        # shellcheck disable=SC2046 # one id a line, and ids have no blanks
        hint="$(suggest "$id" $(awk -F'\t' -v name="$name" '$1 == name { print $2 }' \
                                    "$tree/tasks.txt"))"
        fail "$name has no task '$id'${hint:+ ($hint)}; ./run --make $name lists its tasks"
    fi
    local source copy stale action="" full="" yes=""
    IFS=$'\t' read -r _ _ source copy _ _ stale <<<"$line"
    local folder="$tree/tasks/$name/$id"
    while [ $# -gt 0 ]; do
        case "$1" in
        --watch | --hint | --solution | --reset) action="$1" ;;
        --full) full=--full ;;
        --yes) yes=yes ;;
        *) fail "no option '$1' for a task; ./run --help tells them" ;;
        esac
        shift
    done
    # A copy that is there can still be checked; only a new one, or ours, needs the program as
    # the task knows it.
    if [ "$stale" != "-" ] && [ "$action" != --hint ] &&
       { [ ! -f "$root/$copy" ] || [ "$action" = --solution ] || [ "$action" = --reset ]; }; then
        say "task $id cannot be made as $source stands: ${stale%:}."
        local advice
        advice="$(restore_advice "$source")"
        say "${advice:-the task no longer fits the program: mend it in tasks/CMakeLists.txt}."
        exit 1
    fi

    case "$action" in
    --hint) show_hint "$name" "$id" "$folder" ;;
    --solution) show_solution "$name" "$id" "$copy" "$folder" ;;
    --reset)
        if [ -f "$root/$copy" ]; then
            reset_task "$name" "$id" "$copy" "$folder"
        else
            start_task "$name" "$id" "$copy" "$folder"
        fi
        ;;
    --watch)
        if [ ! -f "$root/$copy" ]; then
            start_task "$name" "$id" "$copy" "$folder"
            sleep 2  # time to read where the copy is, before the screen is cleared
        fi
        watch_task "$name" "$id" "$copy" "$folder" "$full"
        ;;
    *)
        if [ ! -f "$root/$copy" ]; then
            start_task "$name" "$id" "$copy" "$folder"
        else
            check_task "$name" "$id" "$copy" "$folder" "$full"
        fi
        ;;
    esac
}
