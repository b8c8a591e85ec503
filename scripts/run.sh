#!/usr/bin/env bash
# Starts Moxview on its built-in data set. The first start installs what is missing, builds the
# program, its data generator and the screenshot template (no tests, no benchmarks) and generates
# the data; a later start goes straight to the program unless a source file has changed.
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ $# -gt 0 ]; then
    echo "run.sh takes no arguments (Moxview has no options of its own): start it as ./scripts/run.sh" >&2
    exit 2
fi

# Only whether a display is named at all can be told before the build; whether it answers, the
# program itself checks before it opens its window.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (DISPLAY is not set): Moxview needs a graphical desktop; without one, run it as: xvfb-run -a -s \"-screen 0 1600x900x24\" ./scripts/run.sh" >&2
    exit 1
fi

source "$REPO/scripts/setup.sh"
BUILD="$REPO/build"
if ! run_targets_up_to_date "$BUILD"; then
    install_missing_packages
    build_run_targets "$BUILD"
fi

if [ ! -f "$REPO/data/NYC-data/NYCPOI.csv" ]; then
    echo "Generating the built-in taxi data set into $REPO/data ..."
    "$BUILD/bin/moxview-datagen" --out "$REPO/data"
fi

# Loading the data set makes many small allocations, faulted in page by page; an allocator that
# asks for huge pages (where the kernel grants them on request) saves most of those faults and
# about a third of the time to the first complete frame. C libraries without the setting ignore it.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"

# The program's data paths are relative to build/bin.
cd "$BUILD/bin"
exec ./moxview
