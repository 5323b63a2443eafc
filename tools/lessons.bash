# lessons, the tool in C++ (tool/), which ./run hands the jobs that have moved there.

# build_lessons: brings build/release/bin/lessons up to date (setting up the build the first
# time), and dates it now, so that ./run finds it newer than the files it was checked against
# (a change to a CMake file alone does not rebuild it).
build_lessons() {
    prepare release -DCMAKE_BUILD_TYPE=Release -DLESSONS_STATIC_RUNTIME=ON \
                    -DLESSONS_BUILD_TESTS=OFF
    if [ ! -f "$tree/bin/lessons" ]; then
        say "building ./run's own program, lessons, in build/release (the first time only)..."
    fi
    quietly cmake --build "$tree" --target lessons
    touch "$tree/bin/lessons"
}
