#!/usr/bin/env bash
# Start-up of the real game under Xvfb: from launching the program to its
# first frame on the screen, and its peak resident memory.
#   scripts/startup_cost.sh [RUNS]     (default 10)
# Run it from the repo root. The first frame is seen when the panel's green
# shows in the window, read off the screen in a tight loop; the figure
# includes the few milliseconds of that polling. Peak memory is VmHWM after
# the game has run a second more. Wanted: at most 100 ms and 24 MB.
set -euo pipefail
runs=${1:-10}
game=build/default/crunchtime
[[ -x $game ]] || { echo "$game is missing: build first (cmake --build --preset default)" >&2; exit 1; }
set -- "$(realpath "$game")"
source "$(dirname "$0")/../tests/window/lib.bash"

now_us() { echo "${EPOCHREALTIME/./}"; }

wt_start_display
results=()
for ((run = 1; run <= runs; ++run)); do
  t0=$(now_us)
  wt_launch "$1"
  until WT_WIN=$(xdotool search --onlyvisible --name '^Halvorin Application$' 2>/dev/null | head -1) &&
    [[ -n $WT_WIN ]]; do
    wt_alive "$WT_PID" || wt_fail "the game ended before its window appeared"
    (($(now_us) - t0 < WT_DEADLINE * 1000000)) || wt_fail "no window"
  done
  t_window=$(now_us)
  until [[ $(wt_pixel 405 5 2>/dev/null) == "0 255 155" ]]; do
    (($(now_us) - t0 < WT_DEADLINE * 1000000)) || wt_fail "no first frame"
  done
  t_frame=$(now_us)
  sleep 1
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$WT_PID/status")
  wt_geometry
  wt_key Escape
  wt_expect_exit0 "after Escape"
  results+=("$(((t_window - t0) / 1000)) $(((t_frame - t0) / 1000)) $hwm")
  printf 'run %d: window %d ms, first frame %d ms, peak resident %.1f MB\n' "$run" \
    $(((t_window - t0) / 1000)) $(((t_frame - t0) / 1000)) "$(awk -v k="$hwm" 'BEGIN {print k / 1024}')"
done
printf '%s\n' "${results[@]}" | sort -n -k2 | awk '
  { w[NR] = $1; f[NR] = $2; if ($3 > m) m = $3 }
  END {
    mid = int((NR + 1) / 2)
    printf "first frame: median %d ms (min %d, max %d) over %d runs; window shown by then: %d ms\n",
      f[mid], f[1], f[NR], NR, w[mid]
    printf "peak resident memory: %.1f MB (largest of the runs)\n", m / 1024
  }'
