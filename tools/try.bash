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
    printf '%s\n' "$*" | fold -s -w 100 | sed 's/ *$//' >&2
}

# The lines that an experiment's input holds, quoted, for a learner to type.
typed_lines() {
    awk '{ printf "%s\"%s\"", (NR > 1 ? ", " : ""), $0 }' "$1"
}

# A sanitizer's report without what is meant for experts: the map of shadow memory and the
# hints on how to silence or doubt the report.
sanitizer_report() {
    awk '/^Shadow bytes around the buggy address:/ { next }
         /^(=>|  )0x[0-9a-f]+:/ || /HINT: / || /^ +\(longjmp/ { next }
         { print }' "$1"
}

# What a sanitizer's REPORT on the program NAME found, and where: "a stack-buffer-overflow at
# number_order.cpp:27", say. Empty when the report names no fault.
sanitizer_finding() {
    local report="$1" name="$2" fault place
    fault="$(sed -n -e 's/.*ERROR: AddressSanitizer: \([a-z-]*\).*/\1/p' \
                    -e 's/.*runtime error: \([^:]*\).*/\1/p' "$report" | head -n 1)"
    place="$(grep -o "$name\.cpp:[0-9]*" "$report" | head -n 1 || true)"
    if [ -n "$fault" ]; then
        echo "$fault${place:+ at $place}"
    fi
}

# How many experiments with the program NAME can be made as its source stands.
available_experiments() {
    awk -F'\t' -v name="$1" '$1 == name && $NF == "-"' "$tree/experiments.txt" | wc -l
}

try_experiment() {
    [ $# -ge 1 ] || fail "usage: ./run --try NAME [ID [ARGS...]]; ./run --help tells more"
    prepare try -DCMAKE_BUILD_TYPE=Debug -DLESSONS_BUILD_TESTS=OFF -DLESSONS_EXPERIMENTS=ON
    local name="$1"
    shift
    [ -n "$(source_of "$name")" ] || fail "no program is called '$name'; ./run with no name lists them"
    if [ $# -eq 0 ]; then
        list_experiments "$name"
        exit 0
    fi

    local id="$1"
    shift
    local line
    line="$(awk -F'\t' -v name="$name" -v id="$id" '$1 == name && $2 == id' \
                "$tree/experiments.txt")"
    [ -n "$line" ] || fail "$name has no experiment '$id'; ./run --try $name lists them"
    local kind target source copy sanitized pattern summary lesson stale
    IFS=$'\t' read -r _ _ kind target source copy sanitized pattern summary lesson stale <<<"$line"
    local folder
    folder="$(dirname "$copy")"
    if [ "$stale" != "-" ]; then
        say "$id cannot be made: $stale:"
        sed 's/^/    /' "$folder/missing.txt" >&2
        say "$(stale_advice "$source")."
        if [ "$(available_experiments "$name")" -gt 0 ]; then
            say "the other experiments that ./run --try $name lists still work."
        fi
        exit 1
    fi

    if [ "$summary" = "-" ]; then
        summary="(the Try paragraph of $source no longer tells of it)"
    fi
    if [ "$lesson" = "-" ]; then
        lesson=""
    fi
    echo "./run --try $name $id: $summary, in a copy of $source." >&2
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
        say "this change should not compile, yet it did${advice:+; your own changes to $source may be why}."
    fi

    local input="$folder/input.txt"
    if [ -t 0 ] && [ -s "$input" ]; then
        say "the experiment's input, a line at a time: $(typed_lines "$input")"
    fi
    local program="$folder/$name"
    if [ "$kind" = undefined ] && [ "$sanitized" != yes ]; then
        say "this compiler cannot build with the sanitizers, so the change runs without them;"
        say "its fault may then go unseen, which is what makes undefined behaviour dangerous."
    fi
    if [ "$kind" != undefined ] || [ "$sanitized" != yes ]; then
        rule "what the changed program writes"
        status=0
        "$program" "$@" || status=$?
        if [ -n "$lesson" ]; then
            why "$lesson"
        fi
        exit "$status"
    fi

    rule "what the changed program writes, built with the sanitizers"
    local report
    report="$(mktemp)"
    trap 'rm -f "$report"' EXIT
    status=0
    "$program" "$@" 2>"$report" || status=$?
    if [ -s "$report" ]; then
        printf '\n' >&2
        rule "the sanitizer's report"
        sanitizer_report "$report" | compiler_messages "$folder/" >&2
    fi
    local finding
    finding="$(sanitizer_finding "$report" "$name")"
    if [ -n "$finding" ]; then
        why "${lesson:+$lesson }The sanitizer reported $finding."
    elif [ "$status" -eq 0 ]; then
        why "The sanitizers found nothing this time: the fault shows only with the experiment's" \
            "input, $(typed_lines "$input")."
    fi
    exit "$status"
}
