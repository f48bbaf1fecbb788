#!/usr/bin/env bash
# What programs cost while they idle in their window under Xvfb: CPU time
# of the program and of the X server as a share of one core (the kernel's
# per-thread nanoseconds), the program's wakes a second, and its resident
# memory (now and at its peak). Only processes this script started count:
# the program launched and any it starts in turn, found by parent ids.
#
#   scripts/idle_cost.sh [SECONDS] [ROUNDS]
#       the game against a plain SDL2 program with nothing of the game in
#       it, waking every 500 ms to show one changed square (bare_sdl
#       --blink), on one X server, each idle for SECONDS (default 10) with
#       the pointer still, alternating for ROUNDS rounds (default 3; every
#       other round the yardstick goes first): each round's figures, then
#       medians; then the game's portrait blink, read off the screen (it
#       must change every 500 ms while everything else stands still).
#       GAME=path runs another build of the game. Wanted: the game's wakes
#       at most 1.3 times the 500 ms waker's, its CPU at most 1.5 times.
#   scripts/idle_cost.sh PROGRAM [SECONDS] [ARGS...]
#       one program alone
#
# Run it from the repo root: the game runs in a scratch folder with its
# gfx/ linked in (never reading the repo's highscore.txt).
# The programs must be in a build folder beside the xshot helper.
set -euo pipefail

if [[ $# == 0 || $1 =~ ^[0-9]+$ ]]; then
  seconds=${1:-10}
  rounds=${2:-3}
  programs=("${GAME:-build/default/crunchtime}" build/default/bare_sdl)
  modes=("" --blink)
  args=()
  blink=1
else
  seconds=${2:-10}
  rounds=1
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

status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

# Sets CPU, XCPU (percent of a core), WAKES (a second), RSS and HWM (MB) of
# the program in WT_PID, with whatever it started, over `seconds`.
measure() {
  local t0 t1 ns wakes program
  program=$(wt_tree_pids "$WT_PID")
  t0=$(date +%s.%N)
  wt_tasks $program >"$WT_TMP/p0"
  wt_tasks "$WT_XVFB_PID" >"$WT_TMP/x0"
  sleep "$seconds"
  wt_tasks $program >"$WT_TMP/p1"
  wt_tasks "$WT_XVFB_PID" >"$WT_TMP/x1"
  t1=$(date +%s.%N)
  read -r ns wakes < <(wt_tasks_between "$WT_TMP/p0" "$WT_TMP/p1")
  read -r CPU XCPU WAKES < <(awk -v p="$ns" -v w="$wakes" \
    -v x="$(wt_tasks_between "$WT_TMP/x0" "$WT_TMP/x1" | cut -d' ' -f1)" \
    -v t0="$t0" -v t1="$t1" 'BEGIN { t = t1 - t0; printf "%.4f %.4f %.2f\n", p / 1e7 / t, x / 1e7 / t, w / t }')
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

# Each program gets an X server of its own: nothing one left behind there
# reaches the next (SDL's wake-up message to a window gone, X's reused ids).
fresh_display() {
  if [[ -n $WT_XVFB_PID ]]; then
    kill "$WT_XVFB_PID"
    wait "$WT_XVFB_PID" 2>/dev/null || true
  fi
  wt_start_display
}

echo "load: $(uptime | sed 's/.*load average: //')"
results=()
one_side() {
  local round=$1 i=$2 p name mode
  p=${programs[$i]} mode=${modes[$i]}
  name=$(basename "$p")${mode:+ $mode}
  fresh_display
  if [[ -n $mode ]]; then
    wt_launch "$p" "$mode"
  else
    wt_launch "$p" "${args[@]}"
  fi
  wt_find_window
  wt_move 320 240  # over the apartment, then still
  sleep 2          # let start-up settle before measuring
  measure
  results+=("$i $CPU $(awk -v c="$CPU" -v x="$XCPU" 'BEGIN { printf "%.4f", c + x }') $WAKES")
  printf 'round %d, %s: %.3f %% of a core, X server %.3f %%, %.2f wakes a second, resident %s MB (peak %s MB) over %s s\n' \
    "$round" "$name" "$CPU" "$XCPU" "$WAKES" "$RSS" "$HWM" "$seconds"
  if ((blink && round == rounds && i == 0)); then portrait_blink; fi
  wt_key Escape
  wt_expect_exit0 "$name after Escape"
}
wt_alternate "$rounds" "${#programs[@]}" one_side
echo "load: $(uptime | sed 's/.*load average: //')"
if ((${#programs[@]} == 2)); then
  printf '%s\n' "${results[@]}" |
    wt_medians "$rounds" "$seconds" "game against bare_sdl --blink" "with the X server"
fi
