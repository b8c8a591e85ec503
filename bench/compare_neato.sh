#!/usr/bin/env bash
# Lays out the same connected sparse graphs with our stress majorization and with Graphviz neato
# in stress-majorization mode (200 iterations), then prints both times, the final stress of both
# layouts computed by one formula (sum over pairs of (|x_i - x_j| - d_ij)^2 / d_ij^2 with edge
# length 1, which is also neato's own energy) and the ratios.
#
# Both start from random positions, and single runs of either vary by about +-2% in final stress;
# so every graph is laid out from several start seeds (ours and neato's -Gstart) and the means
# are compared as well.
#
#   bench/compare_neato.sh [BUILD_DIR]     (default: build; needs the target stress_layout_tool)
#   SIZES="500 2000" STARTS="1 2 3" GRAPH_SEED=1 bench/compare_neato.sh build-release
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$REPO/build}"
TOOL="$BUILD/bin/stress_layout_tool"
SIZES="${SIZES:-500 2000}"
STARTS="${STARTS:-1 2 3}"
GRAPH_SEED="${GRAPH_SEED:-1}"

if [[ ! -x "$TOOL" ]]; then
    echo "Missing $TOOL; build it with: cmake --build $BUILD --target stress_layout_tool" >&2
    exit 1
fi
if ! command -v neato >/dev/null; then
    echo "neato not found (Debian package graphviz)" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

echo "Seconds: 'ours' and 'neato' are whole processes (read the graph, lay out, write or measure);"
echo "'layout' is our layout call alone, 'solve' neato's own solve time (from neato -v)."
echo "speed-up = neato / ours (whole processes); stress % = (ours - neato) / neato."
printf "%6s %6s | %8s %8s %8s %8s | %8s | %12s %12s %8s\n" \
    nodes start ours layout neato solve speed-up "our stress" "neato stress" "stress %"
for n in $SIZES; do
    graph="$work/g$n.dot"
    "$TOOL" generate "$n" "$GRAPH_SEED" >"$graph"
    rows="$work/rows$n"
    : >"$rows"
    for start_seed in $STARTS; do
        t0="$(now)"
        read -r layout_time our_stress < <("$TOOL" layout "$graph" "$start_seed")
        t1="$(now)"
        neato -v -Gmode=major -Gmaxiter=200 -Gstart="$start_seed" -Tplain "$graph" \
            >"$work/neato.plain" 2>"$work/neato.log"
        t2="$(now)"
        # neato -v ends its solve with "final e = <stress> <k> iterations <t> sec".
        solve_time="$(awk '/final e =/ { print $(NF - 1) }' "$work/neato.log")"
        neato_stress="$("$TOOL" stress "$graph" "$work/neato.plain")"
        echo "$start_seed $(elapsed "$t0" "$t1") $layout_time $(elapsed "$t1" "$t2") ${solve_time:-0}" \
            "$our_stress $neato_stress" >>"$rows"
    done
    awk -v n="$n" '
        function row(label, ot, lt, nt, st, os, ns) {
            printf "%6s %6s | %8.3f %8.3f %8.3f %8.3f | %7.2fx | %12.1f %12.1f %+7.2f%%\n",
                n, label, ot, lt, nt, st, nt / ot, os, ns, 100 * (os - ns) / ns
        }
        { row($1, $2, $3, $4, $5, $6, $7)
          for (k = 2; k <= 7; ++k) sum[k] += $k }
        END { row("mean", sum[2] / NR, sum[3] / NR, sum[4] / NR, sum[5] / NR, sum[6] / NR, sum[7] / NR) }
    ' "$rows"
done
