#!/usr/bin/env bash
# Builds the libFuzzer targets of the data readers with clang (build-fuzz/), replays each target's
# seed corpus and the reproducers of mended faults once, then fuzzes each target for SECONDS
# (default 30), a few targets at a time. Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$REPO/scripts/setup.sh"

seconds="${1:-30}"
install_missing_packages "${MOXVIEW_FUZZ_PACKAGES[@]}"
build="$REPO/build-fuzz"
CC=clang CXX=clang++ cmake -S "$REPO" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOXVIEW_FUZZ=ON \
    -DMOXVIEW_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target moxview_fuzzers

targets=(network_file attribute_file meta_file region_table outline_file bundle_cache bmp_template shipping_tables)
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for target in "${targets[@]}"; do
    echo "-- replaying the seeds and reproducers of $target"
    # Files given one by one are each run once, without fuzzing.
    "$build/bin/${target}_fuzzer" "$REPO"/fuzz/corpus/"$target"/* \
        $(ls -d "$REPO"/fuzz/reproducers/"$target"/* 2>/dev/null || true) 2>"$build/$target.replay.log" ||
        { cat "$build/$target.replay.log"; exit 1; }
done

# Fuzzing: new inputs go to a work corpus beside the build, never into the repository; a crash
# leaves its input in build-fuzz/artifacts/.
mkdir -p "$build/artifacts"
parallel=$(( $(nproc) / 2 ))
[ "$parallel" -lt 1 ] && parallel=1
[ "$parallel" -gt 4 ] && parallel=4
fuzz_one() {
    local target="$1"
    mkdir -p "$build/corpus/$target"
    "$build/bin/${target}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$REPO/fuzz/corpus/$target" >"$build/$target.fuzz.log" 2>&1
}
failed=0
passed=0
for ((i = 0; i < ${#targets[@]}; i += parallel)); do
    pids=()
    for target in "${targets[@]:i:parallel}"; do
        fuzz_one "$target" &
        pids+=("$!:$target")
    done
    for entry in "${pids[@]}"; do
        target="${entry#*:}"
        runs=""
        if wait "${entry%%:*}"; then
            passed=$((passed + 1))
            runs=$(grep -o 'number_of_executed_units: [0-9]*' "$build/$target.fuzz.log" | tail -1 | grep -o '[0-9]*$' || true)
            echo "-- fuzzed $target for ${seconds} s: ${runs:-?} runs, nothing found"
        else
            failed=$((failed + 1))
            echo "-- fuzzing $target FAILED:"
            tail -n 60 "$build/$target.fuzz.log"
        fi
    done
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
