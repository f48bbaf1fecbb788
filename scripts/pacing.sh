#!/usr/bin/env bash
# Frame pacing of the real SDL backend under Xvfb: 600 frames that change,
# presented as the game presents them, with the interval of every frame
# held against the 16/17/17 ms schedule (bench/pacing_bench.cpp). Beside it,
# interleaved in the same run, the anchor: a loop that only sleeps to the
# same slots (BM_SleepPacing). Each line gives the mean interval and the
# share of intervals within 1 ms of their slot, measured in microseconds
# (for the game: when the window has the frame).
#   scripts/pacing.sh [RUNS]     (default 3; each run is 600 frames of each)
# CRUNCHTIME_PACING_DUMP=FILE writes the times of every frame of a run;
# PACING_PREFIX runs the benchmark under a command, e.g. "nice -n -10", to
# see how much of a miss is other load on the machine.
# Wanted: mean interval 16.67 ms within 0.05 ms, and at least the anchor's
# share of intervals within 1 ms of their slot.
set -euo pipefail
runs=${1:-3}
bench=build/default/crunchtime_bench
[[ -x $bench ]] || { echo "$bench is missing: build first (cmake --build --preset default)" >&2; exit 1; }
set -- "$(realpath "$bench")"
source "$(dirname "$0")/../tests/window/lib.bash"

wt_start_display
# The game's loop and the anchor take turns, so both meet the same load.
for ((run = 1; run <= runs; ++run)); do
  for name in SdlPacing SleepPacing; do
    ${PACING_PREFIX:-} "$1" --benchmark_filter="^BM_$name/" --benchmark_format=json 2>/dev/null |
      python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
p = "shown_" if "shown_mean_ms_fine" in b else ""
print("%-12s mean %.3f ms, within 1 ms: %.1f %% (in whole ticks %.1f %%), worst %.2f ms%s" % (
    sys.argv[1], b[p + "mean_ms_fine"], b[p + "within_1ms_fine_pct"], b[p + "within_1ms_pct"],
    b[p + "worst_dev_ms"], ", waited for a CPU %.0f ms" % b["waited_for_cpu_ms"]
    if "waited_for_cpu_ms" in b else ""))' "$([[ $name == SdlPacing ]] && echo game || echo anchor)"
  done
done
