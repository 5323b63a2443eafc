# ./run and ./run NAME: list the programs, or build one and run it.

list_programs() {
    prepare release -DCMAKE_BUILD_TYPE=Release -DLESSONS_STATIC_RUNTIME=ON \
                    -DLESSONS_BUILD_TESTS=OFF
    echo "Usage: ./run NAME [ARGS...] runs a program (./run --help tells more). The programs:"
    while IFS=$'\t' read -r name _ summary; do
        printf '  %-16s %s\n' "$name" "$summary"
    done <"$tree/programs.txt"
    echo "Each program has experiments to try: ./run --try NAME lists them."
}

run_program() {
    local name="$1"
    shift
    prepare release -DCMAKE_BUILD_TYPE=Release -DLESSONS_STATIC_RUNTIME=ON \
                    -DLESSONS_BUILD_TESTS=OFF
    local source
    source="$(source_of "$name")"
    [ -n "$source" ] || fail "no program is called '$name'; ./run with no name lists them"
    if ! compile "$name" "$root/"; then
        show_messages
        say "$name does not compile as it stands; the compiler's messages above say why."
        local advice
        advice="$(restore_advice "$source")"
        if [ -n "$advice" ]; then
            say "$advice."
        fi
        exit 1
    fi
    show_messages
    exec "$tree/bin/$name" "$@"
}
