#!/usr/bin/env bash
# Frame pacing of the real SDL backend under Xvfb: 600 frames that change,
# presented as the game presents them, with the interval of every frame
# held against the 16/17/17 ms schedule (bench/pacing_bench.cpp). Beside it,
# interleaved in the same run, the anchor: a loop that only sleeps to the
# same slots (BM_SleepPacing). The figures to hold against each other are
# shown_within_1ms_fine_pct (microseconds, when the window has the frame)
# and the anchor's within_1ms_fine_pct.
#   scripts/pacing.sh [RUNS]     (default 3; each run is 600 frames)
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
${PACING_PREFIX:-} "$1" --benchmark_filter='^BM_(SdlPacing|SleepPacing)/' \
  --benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=false
