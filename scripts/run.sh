#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine and starts Moxview on its built-in data set.
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$REPO/scripts/setup.sh"

install_missing_packages
build_project "$REPO/build"

if [ ! -f "$REPO/data/NYC-data/NYCPOI.csv" ] && [ -x "$REPO/build/bin/moxview-datagen" ]; then
    echo "Generating the built-in taxi data set into $REPO/data ..."
    "$REPO/build/bin/moxview-datagen" --out "$REPO/data"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (DISPLAY is not set): Moxview needs a graphical desktop; try 'xvfb-run -a ./scripts/run.sh'." >&2
    exit 1
fi

# The program's data paths are relative to build/bin.
cd "$REPO/build/bin"
exec ./moxview "$@"
