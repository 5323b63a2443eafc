# ./run --test: the test suite, built first, so that what it reports is about the sources as
# they stand (ctest alone runs whatever was built last).

# run_tests [CTEST OPTIONS...]: brings the developers' build in build/dev up to date (set up the
# first time), then runs its tests with ctest, which gets the OPTIONS.
run_tests() {
    if command -v cmake >/dev/null && ! cmake_reads_presets; then
        fail "the tests need CMake 3.25 or newer, which this CMake is not." \
             "See Install in README.md."
    fi
    local first=""
    [ -f "$root/build/dev/build.ninja" ] || first=" (the first time, a minute or two)"
    prepare dev
    say "building what changed in build/dev$first, then the tests run..."
    local log status=0
    log="$(cmake --build "$tree" 2>&1)" || status=$?
    if [ "$status" -ne 0 ]; then
        compiler_messages "$root/" <<<"$log" >&2
        say "the build failed, so no test ran; the messages above say why (in this build, every" \
            "warning is an error)."
        exit 1
    fi
    cd "$root" || exit 1
    exec ctest --preset dev "$@"
}
