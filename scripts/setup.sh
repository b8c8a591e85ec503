# Shared by run.sh and test.sh: installs the missing Debian packages and builds the project.
# Sourced, not run; expects REPO to be set.

MOXVIEW_PACKAGES=(cmake g++ make qtbase5-dev libqt5opengl5-dev libglew-dev libglu1-mesa-dev rapidjson-dev
                  libgtest-dev libbenchmark-dev xvfb xauth)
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

# build_project BUILD_DIR [cmake options...]
build_project() {
    local build_dir="$1"
    shift
    cmake -S "$REPO" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$build_dir" -j "$(nproc)"
}
