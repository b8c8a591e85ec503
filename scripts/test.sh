#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite; then runs it once more in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$REPO/scripts/setup.sh"

install_missing_packages
jobs="$(nproc)"

echo "== Release build and all tests"
build_project "$REPO/build"
(cd "$REPO/build" && ctest --output-on-failure -j "$jobs")

echo "== Sanitizer build and display-free tests"
build_project "$REPO/build-asan" -DMOXVIEW_SANITIZE=ON -DMOXVIEW_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$REPO/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -L core)

# --- Sanitizer build: GL and widget tests, and seeded random input over the whole window --------
# UBSan reports are fatal (the build uses -fno-sanitize-recover); leaks inside the GL driver and
# Qt's plugins are suppressed by the tests' own environment (tests/support/lsan-suppressions.txt).
echo "== Sanitizer build: GL, widget and random-input tests"
(cd "$REPO/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    MOXVIEW_RANDOM_SEED=15 MOXVIEW_RANDOM_EVENTS=2000 \
    ctest --output-on-failure -j "$jobs" -L 'gl|widget|random')
# --- end of the sanitizer GUI stage --------------------------------------------------------------

# ---- Fuzz stage: the libFuzzer targets of the data readers, built with clang; replays the seed
# ---- corpora and fault reproducers under the sanitizers, then fuzzes each target for 30 s.
echo "== Fuzz targets of the data readers"
bash "$REPO/scripts/fuzz.sh" 30
# ---- End of the fuzz stage.
