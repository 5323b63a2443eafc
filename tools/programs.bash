# What a learner may mean by a program's name, for ./run --try and ./run --make, which are still
# bash (./run NAME itself is a job of lessons: tool/running.cpp, which finds a program alike).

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
