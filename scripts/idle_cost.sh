#!/usr/bin/env bash
# What programs cost while they idle in their window under Xvfb: CPU time
# of the program and of the X server as a share of one core (the kernel's
# per-thread nanoseconds), the program's wakes a second, and its resident
# memory (now and at its peak).
#
#   scripts/idle_cost.sh [SECONDS]
#       the game, the bare presenter of build/default showing the same
#       unchanged frame 60 times a second (--still) and a plain SDL2
#       program with nothing of the game in it waking every 500 ms to show
#       one changed square (bare_sdl --blink), one after the other on one X
#       server, each idle for SECONDS (default 10) with the pointer still;
#       then the game's portrait blink, read off the screen (it must change
#       every 500 ms while everything else stands still). GAME=path runs
#       another build of the game. Wanted: the game's wakes at most 1.3
#       times the 500 ms waker's, its CPU at most 1.5 times.
#   scripts/idle_cost.sh PROGRAM [SECONDS] [ARGS...]
#       one program alone
#
# Run it from the repo root: the game runs in a scratch folder with its
# gfx/ linked in (never reading the repo's highscore.txt).
# The programs must be in a build folder beside the xshot helper.
set -euo pipefail

if [[ $# == 0 || $1 =~ ^[0-9]+$ ]]; then
  seconds=${1:-10}
  programs=("${GAME:-build/default/crunchtime}" build/default/bare_presenter
    build/default/bare_sdl)
  modes=("" --still --blink)
  args=()
  blink=1
else
  seconds=${2:-10}
  programs=("$1")
  shift $(($# >= 2 ? 2 : 1))
  args=("$@")
  modes=("")
  blink=0
fi
for i in "${!programs[@]}"; do
  p=${programs[$i]}
  [[ -x $p ]] || { echo "$p is missing: build first (cmake --build --preset default)" >&2; exit 1; }
  programs[$i]=$(realpath "$p")
done
set -- "${programs[0]}"
source "$(dirname "$0")/../tests/window/lib.bash"
wt_enter_scratch

cpu_ns() { wt_cpu_ns "$@"; }
wakes() { wt_wakes "$@"; }
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

# Sets CPU, XCPU (percent of a core), WAKES (a second), RSS and HWM (MB) of
# the program in WT_PID over `seconds`.
measure() {
  local p0 x0 w0 t0 p1 x1 w1 t1
  p0=$(cpu_ns "$WT_PID") x0=$(cpu_ns "$WT_XVFB_PID") w0=$(wakes "$WT_PID") t0=$(date +%s.%N)
  sleep "$seconds"
  p1=$(cpu_ns "$WT_PID") x1=$(cpu_ns "$WT_XVFB_PID") w1=$(wakes "$WT_PID") t1=$(date +%s.%N)
  read -r CPU XCPU WAKES < <(awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) \
    -v t0="$t0" -v t1="$t1" 'BEGIN { t = t1 - t0; printf "%.3f %.3f %.2f\n", p / 1e7 / t, x / 1e7 / t, w / t }')
  RSS=$(awk -v k="$(status_kb "$WT_PID" VmRSS)" 'BEGIN { printf "%.1f", k / 1024 }')
  HWM=$(awk -v k="$(status_kb "$WT_PID" VmHWM)" 'BEGIN { printf "%.1f", k / 1024 }')
}

# The portrait's cell follows the clock: cell 0 for the first half of each
# second, cell 1 for the second. One of its eyes (open, then shut) is read
# off the screen for a few seconds and every change is timed; a change lies
# between the sample that saw it and the one before, and both are printed.
portrait_blink() {
  local x=590 y=379 last="" now t prev=0 lines=() samples=0 end=$((SECONDS + 6))
  while ((SECONDS < end)); do
    now=$(wt_pixel $x $y)
    t=${EPOCHREALTIME/./}
    ((++samples))
    if [[ -n $last && $now != "$last" ]]; then lines+=("$((prev / 1000)) $((t / 1000)) $now"); fi
    last=$now prev=$t
  done
  ((${#lines[@]} >= 3)) || { echo "portrait ($x, $y): ${#lines[@]} changes in 6 s" >&2; return 1; }
  printf '%s\n' "${lines[@]}" | awk -v n="$samples" '
    { lo[NR] = $1; hi[NR] = $2; seen[$3 " " $4 " " $5]++ }
    END {
      for (i = 2; i <= NR; i++) {
        mid = (lo[i] + hi[i]) / 2 - (lo[i - 1] + hi[i - 1]) / 2
        list = list sprintf(" %d", mid)
      }
      span = ((lo[NR] + hi[NR]) - (lo[1] + hi[1])) / 2
      printf "portrait blink: %d changes in 6 s between %d colours (%d samples, %.0f ms apart)\n",
        NR, length(seen), n, 6000 / n
      printf "  intervals ms:%s\n  mean %.1f ms over %d intervals\n", list, span / (NR - 1), NR - 1
    }'
}

wt_start_display
results=()
for i in "${!programs[@]}"; do
  p=${programs[$i]} mode=${modes[$i]}
  name=$(basename "$p")${mode:+ $mode}
  if [[ -n $mode ]]; then
    wt_launch "$p" "$mode"
  else
    wt_launch "$p" "${args[@]}"
  fi
  wt_find_window
  wt_move 320 240  # over the apartment, then still
  sleep 2          # let start-up settle before measuring
  measure
  results+=("${name// /} $CPU $XCPU $WAKES")
  printf '%s: %.2f %% of a core, X server %.2f %%, %.2f wakes a second, resident %s MB (peak %s MB) over %s s\n' \
    "$name" "$CPU" "$XCPU" "$WAKES" "$RSS" "$HWM" "$seconds"
  if ((blink)) && [[ $name == crunchtime ]]; then portrait_blink; fi
  wt_key Escape
  wt_expect_exit0 "$name after Escape"
done
if ((${#results[@]} == 3)); then
  printf '%s\n' "${results[@]}" | awk '
    { name[NR] = $1; cpu[NR] = $2; x[NR] = $3; w[NR] = $4 }
    END {
      for (i = 2; i <= 3; i++)
        printf "%s against %s: CPU %.3f / %.3f = %.2f; with the X server %.3f / %.3f = %.2f; wakes %.2f / %.2f = %.2f\n",
          name[1], name[i], cpu[1], cpu[i], cpu[i] ? cpu[1] / cpu[i] : 0,
          cpu[1] + x[1], cpu[i] + x[i], (cpu[i] + x[i]) ? (cpu[1] + x[1]) / (cpu[i] + x[i]) : 0,
          w[1], w[i], w[i] ? w[1] / w[i] : 0
    }'
fi
