#!/usr/bin/env bash
# The run script's first build of lessons, with a CMake of the test's own that builds in three
# steps: at a terminal the steps are shown as they go, on one line that each rewrites and that
# is cleared at the end; elsewhere (and at TERM=dumb) nothing of them; a failed build shows what
# it said, without the script's own line of status. Needs `script` (util-linux) for a terminal.
# Usage: run_script_test.sh RUN-SCRIPT SCRIPT-PROGRAM
set -euo pipefail
run_script="$1"
script_program="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project/tool" "$work/project/build/release" "$work/bin"
cp "$run_script" "$work/project/run"
touch "$work/project/tool/main.cpp" "$work/project/build/release/build.ninja"

# The build: three steps, or two and an error where FAKE_FAIL is set; lessons echoes its
# arguments.
cat >"$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
[ "$1" = --build ] || exit 3
[ "$NINJA_STATUS" = "[%f/%t] " ] || { echo "NINJA_STATUS is '$NINJA_STATUS'"; exit 4; }
echo "[1/3] Building CXX object tool/a.cpp.o"
if [ -n "${FAKE_FAIL:-}" ]; then
    echo "tool/a.cpp:1:1: error: oops"
    echo "ninja: build stopped: subcommand failed."
    exit 1
fi
echo "[2/3] Building CXX object tool/b.cpp.o"
echo "[3/3] Linking CXX executable bin/lessons"
mkdir -p "$2/bin"
printf '#!/usr/bin/env bash\necho "lessons ran: $*"\n' >"$2/bin/lessons"
chmod +x "$2/bin/lessons"
FAKE
printf '#!/bin/sh\n' >"$work/bin/ninja"
chmod +x "$work/bin/cmake" "$work/bin/ninja"
export PATH="$work/bin:$PATH"
cd "$work/project"

fail() {
    echo "$1; it wrote:"
    cat -A "$work/out"
    exit 1
}

# Not at a terminal: the script's line of words, then lessons; no steps.
rm -rf build/release/bin
./run one two >"$work/out" 2>&1 || fail "./run failed"
grep -q "^\./run: building \./run's own program, lessons" "$work/out" || fail "no word of the build"
grep -q "steps done" "$work/out" && fail "steps shown where the output is no terminal"
grep -q "^lessons ran: one two$" "$work/out" || fail "lessons did not run with the arguments"

# At a terminal: each step on one line, rewritten, then cleared before lessons runs.
rm -rf build/release/bin
TERM=xterm "$script_program" -qec "./run one" /dev/null </dev/null >"$work/out" ||
    fail "./run at a terminal failed"
grep -q $'\r\./run: 1 of 3 steps done\r\./run: 2 of 3 steps done\r\./run: 3 of 3 steps done\r\033\[K' \
    "$work/out" || fail "the steps were not shown on one line as they went"
grep -q "lessons ran: one" "$work/out" || fail "lessons did not run"

# A terminal that cannot rewrite a line: no steps.
rm -rf build/release/bin
TERM=dumb "$script_program" -qec "./run one" /dev/null </dev/null >"$work/out" ||
    fail "./run at a dumb terminal failed"
grep -q "steps done" "$work/out" && fail "steps shown at TERM=dumb"

# A failed build: what it said, and status 1.
rm -rf build/release/bin
status=0
FAKE_FAIL=1 ./run one >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a failed build ended ./run with status $status"
grep -q "^tool/a.cpp:1:1: error: oops$" "$work/out" || fail "the build's messages were not shown"
grep -q "the build ended with status" "$work/out" && fail "the script's own status line was shown"
echo "the first build's steps shown at a terminal, and only there"
