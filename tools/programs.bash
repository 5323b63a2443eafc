# ./run NAME: builds the program and runs it (./run alone, the list, is a job of lessons). A
# program file that the build does not know (a learner's own, say) is built alone, with the same
# compiler and options.

# The folders that hold programs: the project's four, and the learner's own.
program_folders="records interactive hierarchies numeric mine"

# The name of the program that the build knows as NAME in any case (Quiz for quiz); empty for none.
name_in_any_case() {
    awk -F'\t' -v name="$1" 'tolower($1) == tolower(name) { print $1; exit }' "$tree/programs.txt"
}

# find_program WHAT: what a learner may mean by WHAT: a program's name, in any case, or a
# program's file by its path (what tab completion gives) or by its name alone. Sets `name` to
# the program's name where the build knows it, else `file` to the path of a one-file program
# from the project's folder; both empty when there is none.
find_program() {
    local what="$1" folder path
    name="$(name_in_any_case "$what")"
    file=""
    if [ -n "$name" ]; then
        return
    fi
    case "$what" in
    *.cpp)
        for path in "$what" "$root/$what"; do
            if [ -f "$path" ]; then
                path="$(cd "$(dirname "$path")" && pwd)/$(basename "$path")"
                case "$path" in
                "$root"/*) file="${path#"$root"/}" ;;
                *) fail "$what is outside the project's folder; ./run builds only what is in it" ;;
                esac
                break
            fi
        done
        name="$(awk -F'\t' -v file="$file" 'tolower($2) == tolower(file) { print $1 }' \
                    "$tree/programs.txt")"
        if [ -n "$name" ]; then
            file=""
        elif [ -z "$file" ]; then
            name="$(name_in_any_case "$(basename "$what" .cpp)")"
        fi
        ;;
    */*) ;;
    *)
        for folder in $program_folders; do
            if [ -f "$root/$folder/$what.cpp" ]; then
                file="$folder/$what.cpp"
                break
            fi
        done
        ;;
    esac
}

# no_such_program WHAT: says that no program is called WHAT, with the nearest names; ends ./run.
no_such_program() {
    local hint
    # shellcheck disable=SC2046 # one name a line, and names have no blanks
    hint="$(suggest "$(basename "$1" .cpp)" $(cut -f1 "$tree/programs.txt"))"
    fail "no program is called '$1'${hint:+ ($hint)}; ./run with no name lists them"
}

# After the compiler's messages, if any, a line that says where the program's own output begins.
program_starts() {
    if [ -n "$messages" ]; then
        say "that is all from the compiler; $1 runs now."
    fi
}

run_program() {
    local what="$1" name file
    shift
    prepare release -DCMAKE_BUILD_TYPE=Release -DLESSONS_STATIC_RUNTIME=ON \
                    -DLESSONS_BUILD_TESTS=OFF
    find_program "$what"
    if [ -n "$file" ]; then
        run_one_file "$file" "$@"
    fi
    [ -n "$name" ] || no_such_program "$what"
    local source
    source="$(source_of "$name")"
    if ! compile "$name" "$root/"; then
        not_compiled "$name" "$source"
    fi
    show_messages
    program_starts "$name"
    exec "$tree/bin/$name" "$@"
}

# run_one_file FILE [ARGS...]: builds the one-file program FILE by itself and runs it.
run_one_file() {
    local file="$1" folder
    shift
    folder="$(dirname "$file")"
    if [ "$folder" != mine ] && [ -f "$root/$folder/CMakeLists.txt" ]; then
        say "$file is not one of the programs in $folder/CMakeLists.txt, so ./run builds it alone."
        say "To make it one, add a line there: lessons_add_program($(basename "$file" .cpp)" \
            "\"what it shows\")"
    fi
    local program="$tree/one/${file%.cpp}$(one_file_words suffix)"
    if ! compile_one "$file" "$program"; then
        not_compiled "$(basename "$file" .cpp)" "$file"
    fi
    show_messages
    program_starts "$(basename "$file" .cpp)"
    exec "$program" "$@"
}

# not_compiled NAME SOURCE: says that the program NAME does not compile, after the compiler's
# messages, and how to get its source back; ends ./run.
not_compiled() {
    show_messages
    say "$1 does not compile as it stands; the compiler's messages above say why."
    local advice
    advice="$(restore_advice "$2")"
    if [ -n "$advice" ]; then
        say "$advice."
    fi
    exit 1
}
