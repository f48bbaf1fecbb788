#!/usr/bin/env bash
# What a program costs while it idles in its window under Xvfb: CPU time
# of the program and of the X server as a share of one core, and the
# program's resident memory.
#   scripts/idle_cost.sh PROGRAM [SECONDS] [ARGS...]
# e.g. scripts/idle_cost.sh build/default/bare_presenter 20
#      scripts/idle_cost.sh build/default/crunchtime 20
# The program must be in a build folder beside the xshot helper.
set -euo pipefail
program=$(realpath "${1:?usage: scripts/idle_cost.sh PROGRAM [SECONDS] [ARGS...]}")
seconds=${2:-20}
shift $(($# >= 2 ? 2 : 1))
set -- "$program" "$@"
source "$(dirname "$0")/../tests/window/lib.bash"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

wt_start_display
wt_launch "$@"
wt_find_window
wt_move 320 240
sleep 2  # let start-up settle before measuring
hz=$(getconf CLK_TCK)
p0=$(cpu_ticks "$WT_PID") x0=$(cpu_ticks "$WT_XVFB_PID") t0=$(date +%s.%N)
sleep "$seconds"
p1=$(cpu_ticks "$WT_PID") x1=$(cpu_ticks "$WT_XVFB_PID") t1=$(date +%s.%N)
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$WT_PID/status")
awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t0="$t0" -v t1="$t1" -v hz="$hz" -v rss="$rss" \
  -v name="$(basename "$program")" 'BEGIN {
    t = t1 - t0
    printf "%s: %.1f %% of a core, X server %.1f %%, resident %.1f MB (%.0f s)\n",
      name, 100 * p / hz / t, 100 * x / hz / t, rss / 1024, t
  }'
wt_key Escape
wt_expect_exit0 "after Escape"
