#!/usr/bin/env bash
# Start-up of the real game under Xvfb: from launching the program to its
# first frame on the screen, and its peak resident memory.
#   scripts/startup_cost.sh [RUNS]     (default 10)
# Run it from the repo root (the game runs in a scratch folder with its
# gfx/ linked in, never reading the repo's highscore.txt). The first frame
# is seen when the panel's green shows where the centred window's client
# area lies, read off the screen in a tight loop (one small helper process
# per look, so the figure includes a few milliseconds of polling). Peak memory is VmHWM after the
# game has run a second more. Wanted: at most 100 ms and 24 MB.
#
# On a busy machine the wall time says little, so the game's own CPU time
# and the time it stood ready but waited for a CPU (both from the
# scheduler, summed over its threads, read as the frame is seen) are given
# beside it.
set -euo pipefail
runs=${1:-10}
game=build/default/crunchtime
[[ -x $game ]] || { echo "$game is missing: build first (cmake --build --preset default)" >&2; exit 1; }
set -- "$(realpath "$game")"
source "$(dirname "$0")/../tests/window/lib.bash"
wt_enter_scratch

now_us() { echo "${EPOCHREALTIME/./}"; }
# "CPU WAIT" in milliseconds, summed over the threads of a process.
sched_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ c += $1; w += $2 } END { printf "%d %d\n", c / 1e6, w / 1e6 }'; }

wt_start_display
root=$(xdotool search --maxdepth 0 --name '')
# The panel's top-left corner, (405, 5) in the client area of the window
# centred on the 1024 x 768 screen.
panel_x=$(((1024 - 640) / 2 + 405)) panel_y=$(((768 - 480) / 2 + 5))
results=()
for ((run = 1; run <= runs; ++run)); do
  t0=$(now_us)
  wt_launch "$1"
  until [[ $("$WT_XSHOT" pixel "$root" "$panel_x" "$panel_y") == "0 255 155" ]]; do
    wt_alive "$WT_PID" || wt_fail "the game ended before its first frame"
    (($(now_us) - t0 < WT_DEADLINE * 1000000)) || wt_fail "no first frame"
  done
  t_frame=$(now_us)
  read -r cpu wait < <(sched_ms "$WT_PID")
  wt_find_window
  sleep 1
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$WT_PID/status")
  wt_key Escape
  wt_expect_exit0 "after Escape"
  results+=("$(((t_frame - t0) / 1000)) $cpu $wait $hwm")
  printf 'run %d: first frame %d ms (CPU %d ms, waiting for a CPU %d ms), peak resident %.1f MB\n' \
    "$run" $(((t_frame - t0) / 1000)) "$cpu" "$wait" "$(awk -v k="$hwm" 'BEGIN {print k / 1024}')"
done
median() { printf '%s\n' "${results[@]}" | awk -v k="$1" '{ print $k }' | sort -n | awk '
  { v[NR] = $1 } END { printf "%d", v[int((NR + 1) / 2)] }'; }
printf 'medians: first frame %d ms, CPU %d ms, waiting for a CPU %d ms\n' \
  "$(median 1)" "$(median 2)" "$(median 3)"
printf '%s\n' "${results[@]}" | sort -n | awk '
  { f[NR] = $1; if ($4 > m) m = $4 }
  END {
    printf "first frame: median %d ms (min %d, max %d) over %d runs\n",
      f[int((NR + 1) / 2)], f[1], f[NR], NR
    printf "peak resident memory: %.1f MB (largest of the runs)\n", m / 1024
  }'
