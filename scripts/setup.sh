# Shared by run.sh and test.sh: installs the missing Debian packages and builds the project.
# Sourced, not run; expects REPO to be set.

MOXVIEW_PACKAGES=(cmake g++ make qtbase5-dev libqt5opengl5-dev libglew-dev libglu1-mesa-dev libx11-dev
                  rapidjson-dev libgtest-dev libbenchmark-dev xvfb xauth)
# The fuzz targets need clang with its libFuzzer and sanitizer runtimes.
MOXVIEW_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

install_missing_packages() {
    local missing=()
    for package in "${MOXVIEW_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Marks a build folder whose run targets are built; its time is when that build started.
run_stamp() {
    echo "$1/.run-targets-built"
}

# build_project BUILD_DIR [cmake options...]: configures and builds everything.
build_project() {
    local build_dir="$1"
    shift
    local stamp
    stamp="$(run_stamp "$build_dir")"
    cmake -S "$REPO" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    touch "$stamp.new"
    cmake --build "$build_dir" -j "$(nproc)"
    mv "$stamp.new" "$stamp"
}

# Everything those targets are built from; the tests and benchmarks are not among it.
MOXVIEW_RUN_SOURCES=(CMakeLists.txt app frame layout model params tools views)

# run_targets_up_to_date BUILD_DIR: true when the run targets were built and no file they are built
# from has changed since, so that a restart need not ask CMake (whose no-op build still runs moc's
# dependency scan for every target).
run_targets_up_to_date() {
    local build_dir="$1" stamp
    stamp="$(run_stamp "$build_dir")"
    [ -f "$stamp" ] && [ -x "$build_dir/bin/moxview" ] && [ -x "$build_dir/bin/moxview-datagen" ] &&
        [ -f "$build_dir/bin/dummy.bmp" ] || return 1
    local sources=("${MOXVIEW_RUN_SOURCES[@]/#/$REPO/}")
    [ -z "$(find "${sources[@]}" -newer "$stamp" -print -quit)" ]
}

# build_run_targets BUILD_DIR: configures the build folder, then builds only what running needs
# (the target moxview_run: the program, the data generator and the screenshot template dummy.bmp).
build_run_targets() {
    local build_dir="$1" stamp
    stamp="$(run_stamp "$build_dir")"
    cmake -S "$REPO" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
    touch "$stamp.new"
    cmake --build "$build_dir" -j "$(nproc)" --target moxview_run
    mv "$stamp.new" "$stamp"
}
