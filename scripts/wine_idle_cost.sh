#!/usr/bin/env bash
# What the Windows program costs while it idles under Wine, against a
# minimal Win32 program that wakes every 500 ms to show one changed square
# (tests/win32/bare_win32.cpp): CPU of the program as a share of one core,
# and with Wine's server and the X server, and the program's wakes a second
# (the kernel's per-thread counts), each idle for SECONDS (default 10) with
# the pointer still, one after the other on one X server, alternating
# ROUNDS times (default 2).
#
#   scripts/wine_idle_cost.sh [SECONDS] [ROUNDS]
#
# Wanted: the game's wakes at most 1.3 times the waker's, its CPU at most
# 1.5 times. Needs `make windows` (build/windows/crunchtime-windows.zip and
# bare_win32.exe) and build/default/xshot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
rounds=${2:-2}
zip=$root/build/windows/crunchtime-windows.zip
bare=$root/build/windows/bare_win32.exe
for f in "$zip" "$bare" "$root/build/default/xshot"; do
  [[ -e $f ]] || { echo "$f is missing: make windows, and build the default preset" >&2; exit 1; }
done
set -- "$root/build/default/xshot"
source "$root/tests/window/lib.bash"
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wine}
wine_cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  wt_cleanup
}
trap wine_cleanup EXIT
# A session of the prefix bound to another display would take ours in.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true
WT_DEADLINE=120
wt_start_display
unzip -q "$zip" -d "$WT_TMP" || wt_fail "cannot unpack $zip"
cd "$WT_TMP/crunchtime"

# The process named $1 among those the script started ($2 and what it
# started in turn): never another user's, nor a later one of the machine.
descendant() {
  local name=$1 pid=$2 kid found
  [[ $(cat "/proc/$pid/comm" 2>/dev/null) == "$name" ]] && { echo "$pid"; return 0; }
  for kid in $(pgrep -P "$pid"); do
    found=$(descendant "$name" "$kid") && { echo "$found"; return 0; }
  done
  return 1
}

# The Wine server of this script's prefix (it leaves the tree of the
# program that started it, so it is known by its prefix).
prefix_server() {
  local pid
  for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      { echo "$pid"; return 0; }
  done
  return 1
}

# Sets CPU, ALL (with wineserver and X) and WAKES of the Windows process.
measure() {
  local pid=$1 server c0 s0 x0 w0 t0 c1 s1 x1 w1 t1
  server=$(prefix_server) || wt_fail "no Wine server of $WINEPREFIX"
  c0=$(wt_cpu_ns "$pid") s0=$(wt_cpu_ns "$server") x0=$(wt_cpu_ns "$WT_XVFB_PID")
  w0=$(wt_wakes "$pid") t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(wt_cpu_ns "$pid") s1=$(wt_cpu_ns "$server") x1=$(wt_cpu_ns "$WT_XVFB_PID")
  w1=$(wt_wakes "$pid") t1=$(date +%s.%N)
  read -r CPU ALL WAKES < <(awk -v c=$((c1 - c0)) -v a=$((c1 - c0 + s1 - s0 + x1 - x0)) \
    -v w=$((w1 - w0)) -v t0="$t0" -v t1="$t1" \
    'BEGIN { t = t1 - t0; printf "%.3f %.3f %.2f\n", c / 1e7 / t, a / 1e7 / t, w / t }')
}

results=()
for ((round = 1; round <= rounds; round++)); do
  for exe in "$WT_TMP/crunchtime/crunchtime.exe" "$bare"; do
    name=$(basename "$exe")
    wt_launch "$root/scripts/wine.sh" "$exe"
    wt_find_window
    wt_move 320 240  # over the apartment, then still
    sleep 3          # let start-up settle before measuring
    pid=$(descendant "${name:0:15}" "$WT_PID") || wt_fail "no process for $name started here"
    measure "$pid"
    results+=("$name $CPU $ALL $WAKES")
    printf '%s: %.2f %% of a core (with wineserver and X %.2f %%), %.2f wakes a second over %s s\n' \
      "$name" "$CPU" "$ALL" "$WAKES" "$seconds"
    wt_key Escape
    wt_expect_exit0 "$name after Escape"
  done
done
printf '%s\n' "${results[@]}" | awk '
  $1 == "crunchtime.exe" { gc += $2; ga += $3; gw += $4; n++ }
  $1 == "bare_win32.exe" { bc += $2; ba += $3; bw += $4 }
  END {
    printf "crunchtime.exe against bare_win32.exe, means of %d rounds: CPU %.3f / %.3f = %.2f; with wineserver and X %.3f / %.3f = %.2f; wakes %.2f / %.2f = %.2f\n",
      n, gc / n, bc / n, bc ? gc / bc : 0, ga / n, ba / n, ba ? ga / ba : 0, gw / n, bw / n, bw ? gw / bw : 0
  }'
