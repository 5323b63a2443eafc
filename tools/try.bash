# ./run --try: a program's experiments, each made in a copy of the program and run there.

# How to make an experiment again whose text is gone from the program's source FILE. Where git
# sees no change to FILE, the experiment itself is out of date.
stale_advice() {
    local advice
    advice="$(restore_advice "$1")"
    if [ -n "$advice" ]; then
        echo "$advice"
    elif command -v git >/dev/null && git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
        echo "the experiment no longer fits the program: mend it in experiments/CMakeLists.txt"
    else
        echo "undo your change to $1 to make it again"
    fi
}

list_experiments() {
    local name="$1"
    if ! awk -F'\t' -v name="$name" '$1 == name { found = 1 } END { exit !found }' \
             "$tree/experiments.txt"; then
        echo "$name has no experiments: they come with the programs of the project, which" \
             "./run with no name lists."
        return
    fi
    echo "Experiments with $name (./run --try $name ID makes one in a copy and runs it):"
    local program id kind source summary stale note
    while IFS=$'\t' read -r program id kind _ source _ _ _ summary _ stale; do
        [ "$program" = "$name" ] || continue
        case "$kind" in
        fails) note=" (does not compile)" ;;
        undefined) note=" (undefined behaviour)" ;;
        *) note="" ;;
        esac
        if [ "$summary" = "-" ]; then
            summary="(the Try paragraph of $source no longer tells of it)"
        fi
        printf '  %-16s %s%s\n' "$id" "$summary" "$note"
        if [ "$stale" != "-" ]; then
            printf '  %-16s unavailable: %s;\n' "" "$stale"
            printf '  %-16s %s\n' "" "$(stale_advice "$source")"
        fi
    done <"$tree/experiments.txt"
}

# why TEXT...: the closing part of --try's output, the experiment's lesson in plain words, set
# off from what came before by a blank line (or by ending a last line that has no line end).
why() {
    printf '\n' >&2
    rule "why"
    printf '%s\n' "$*" | fold_text >&2
}

# The lines that an experiment's input holds, quoted, for a learner to type.
typed_lines() {
    awk '{ printf "%s\"%s\"", (NR > 1 ? ", " : ""), $0 }' "$1"
}

# True when the program source FILE reads standard input, as far as its text tells.
reads_input() {
    grep -qwE 'cin|stdin|scanf|getchar' "$1"
}

# At a terminal: what to type for an experiment whose input is the file INPUT, end of input
# included, since some experiments are about the end of input alone.
tell_what_to_type() {
    if [ -s "$1" ]; then
        say "it reads what you type: type $(typed_lines "$1"), a line at a time, then Ctrl-D" \
            "(end of input) if it is still waiting."
    else
        say "it reads what you type, but this experiment is about no input at all: press Ctrl-D" \
            "(end of input) at once."
    fi
}

# remember_tried NAME ID: keeps in mine/tried.txt, once, that the experiment was made, for the
# list of programs (./run alone), which tells how many of each program's a learner has tried.
remember_tried() {
    local tried="$root/mine/tried.txt"
    mkdir -p "$root/mine"
    grep -qxF "$1 $2" "$tried" 2>/dev/null || echo "$1 $2" >>"$tried"
}

# How many experiments with the program NAME can be made as its source stands.
available_experiments() {
    awk -F'\t' -v name="$1" '$1 == name && $NF == "-"' "$tree/experiments.txt" | wc -l
}

try_experiment() {
    [ $# -ge 1 ] || fail "usage: ./run --try NAME [ID [--full] [ARGS...]]; ./run --help tells more"
    prepare try -DCMAKE_BUILD_TYPE=Debug -DLESSONS_BUILD_TESTS=OFF -DLESSONS_EXPERIMENTS=ON
    local what="$1" name file
    shift
    find_program "$what"
    if [ -n "$file" ]; then
        name="$(basename "$file" .cpp)"  # a one-file program, which has none
    fi
    [ -n "$name" ] || no_such_program "$what"
    if [ $# -eq 0 ] || [ -n "$file" ]; then
        list_experiments "$name"
        exit 0
    fi

    local id="$1" full=no
    shift
    if [ "${1:-}" = --full ]; then
        full=yes
        shift
    fi
    local line
    line="$(awk -F'\t' -v name="$name" -v id="$id" '$1 == name && $2 == id' \
                "$tree/experiments.txt")"
    if [ -z "$line" ]; then
        local hint
        # shellcheck disable=SC2046 # one id a line, and ids have no blanks
        hint="$(suggest "$id" $(awk -F'\t' -v name="$name" '$1 == name { print $2 }' \
                                    "$tree/experiments.txt"))"
        fail "$name has no experiment '$id'${hint:+ ($hint)}; ./run --try $name lists them"
    fi
    local kind target source copy sanitized pattern summary lesson stale
    IFS=$'\t' read -r _ _ kind target source copy sanitized pattern summary lesson stale <<<"$line"
    local folder
    folder="$(dirname "$copy")"
    if [ "$stale" != "-" ]; then
        say "$id cannot be made: $stale:"
        awk '{ print "    " $0 }' "$folder/missing.txt" >&2
        say "$(stale_advice "$source")."
        if [ "$(available_experiments "$name")" -gt 0 ]; then
            say "the other experiments that ./run --try $name lists still work."
        fi
        exit 1
    fi

    remember_tried "$name" "$id"
    if [ "$summary" = "-" ]; then
        summary="(the Try paragraph of $source no longer tells of it)"
    fi
    if [ "$lesson" = "-" ]; then
        lesson=""
    fi
    echo "./run --try $name $id: $summary, in a copy of $source." | fold_text >&2
    if command -v diff >/dev/null; then
        diff -u --label "$source" --label "$source, changed" "$root/$source" "$copy" >&2 || true
    fi

    local status=0 as_stated=false
    compile "$target" "$folder/" || status=$?
    if [ "$status" -ne 0 ] && [ "$kind" = fails ] && grep -qE -- "$pattern" <<<"$messages"; then
        as_stated=true
    fi
    if [ -n "$messages" ]; then
        rule "what the compiler says about the changed copy"
        if [ "$as_stated" = true ]; then
            print_messages  # the experiment's own words, which know the change, come first
        else
            show_messages
        fi
    fi
    local advice
    advice="$(restore_advice "$source")"
    if [ "$status" -ne 0 ]; then
        if [ "$as_stated" = true ]; then
            if [ -n "$lesson" ]; then
                why "It does not compile, as the experiment says: ${lesson#It no longer compiles: }"
            else
                why "It does not compile, as the experiment says."
            fi
            explain_messages
        else
            say "the changed copy does not compile, and not for the reason of this experiment."
            if [ -n "$advice" ]; then
                say "your own changes to $source may be why: $advice."
            fi
        fi
        exit 1
    fi
    if [ "$kind" = fails ]; then
        local why_mine="; your own changes to $source may be why"
        say "this change should not compile, yet it did${advice:+$why_mine}."
        lesson=""  # it tells of a compile that fails, which this one did not
    fi
    if [ "$kind" = undefined ] && [ "$sanitized" = yes ]; then
        # Also built as ./run builds the programs, to run unchecked first. Its messages, if any,
        # are those above again, or the optimiser's, which are long and not the lesson here.
        LC_ALL=C compile "$target-unchecked" "$folder/" || {
            show_messages
            say "the changed copy does not compile as ./run builds the programs; the messages" \
                "above say why."
            exit 1
        }
        run_undefined "$name" "$folder" "$full" "$lesson" "$@"
    fi

    if [ -t 0 ] && reads_input "$copy"; then
        tell_what_to_type "$folder/input.txt"
    fi
    if [ "$kind" = undefined ]; then
        say "this compiler cannot build with the sanitizers, so the change runs without them;"
        say "its fault may then go unseen, which is what makes undefined behaviour dangerous."
    fi
    rule "what the changed program writes"
    status=0
    "$folder/$name" "$@" || status=$?
    if [ -n "$lesson" ]; then
        why "$lesson"
    fi
    exit "$status"
}
