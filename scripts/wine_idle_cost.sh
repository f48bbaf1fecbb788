#!/usr/bin/env bash
# What the Windows program costs while it idles under Wine, against a
# minimal Win32 program that wakes every 500 ms to show one changed square
# (tests/win32/bare_win32.cpp): CPU of the program as a share of one core,
# and with Wine's server and the X server, and the program's wakes a second
# (the kernel's per-thread counts), each idle for SECONDS (default 10) with
# the pointer still, on one X server, alternating for ROUNDS rounds
# (default 3; every other round the yardstick goes first): each round's
# figures, then medians.
#
#   scripts/wine_idle_cost.sh [SECONDS] [ROUNDS]
#
# Only what this script started counts: the program is the process tree
# under the wine it launched, and the session runs in a prefix of its own
# (a copy of build/windows/wine) under a Wine server the script starts
# itself in the foreground, so its id is known.
# Wanted: the game's wakes at most 1.3 times the waker's, its CPU at most
# 1.5 times. Needs `make windows` (build/windows/crunchtime-windows.zip and
# bare_win32.exe) and build/default/xshot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
rounds=${2:-3}
zip=$root/build/windows/crunchtime-windows.zip
bare=$root/build/windows/bare_win32.exe
for f in "$zip" "$bare" "$root/build/default/xshot"; do
  [[ -e $f ]] || { echo "$f is missing: make windows, and build the default preset" >&2; exit 1; }
done
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
set -- "$root/build/default/xshot"
source "$root/tests/window/lib.bash"
WT_DEADLINE=120

# A prefix of the script's own, a copy of the one wine.sh makes: no other
# session of Wine shares its server.
made=$root/build/windows/wine
[[ -f $made/.crunchtime-ready ]] ||
  WINEPREFIX=$made "$root/scripts/wine.sh" --console cmd /c exit 0 </dev/null >/dev/null 2>&1 ||
  { echo "cannot make the Wine prefix $made" >&2; exit 1; }
export WINEPREFIX=$WT_TMP/prefix
cp -a "$made" "$WINEPREFIX"
server_pid=""
wine_cleanup() {
  if [[ -n $server_pid ]]; then
    "$wineserver" -k 2>/dev/null || true
    wt_wait_gone "$server_pid" 10 || kill -KILL "$server_pid" 2>/dev/null || true
  fi
  wt_cleanup
}
trap wine_cleanup EXIT
wt_start_display
# In the foreground and persistent: its id is the one started here, and
# the session's services live through every round.
"$wineserver" -f -p >"$WT_TMP/wineserver.log" 2>&1 &
server_pid=$!
# The session's services start with its first program.
"$root/scripts/wine.sh" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
unzip -q "$zip" -d "$WT_TMP" || wt_fail "cannot unpack $zip"
cd "$WT_TMP/crunchtime"

# Sets CPU, ALL (with the Wine server and X) and WAKES of the program
# launched in WT_PID. The session's services are left out: they run the
# same whichever program is up (winedevice.exe polls, a few % of a core
# here, far more than either program).
measure() {
  local t0 t1 ns wakes all program session
  program=$(wt_tree_pids "$WT_PID")
  session="$program $server_pid $WT_XVFB_PID"
  t0=$(date +%s.%N)
  wt_tasks $program >"$WT_TMP/p0"
  wt_tasks $session >"$WT_TMP/a0"
  sleep "$seconds"
  wt_tasks $program >"$WT_TMP/p1"
  wt_tasks $session >"$WT_TMP/a1"
  t1=$(date +%s.%N)
  read -r ns wakes < <(wt_tasks_between "$WT_TMP/p0" "$WT_TMP/p1")
  all=$(wt_tasks_between "$WT_TMP/a0" "$WT_TMP/a1" | cut -d' ' -f1)
  read -r CPU ALL WAKES < <(awk -v c="$ns" -v a="$all" -v w="$wakes" -v t0="$t0" -v t1="$t1" \
    'BEGIN { t = t1 - t0; printf "%.4f %.4f %.2f\n", c / 1e7 / t, a / 1e7 / t, w / t }')
}

echo "load: $(uptime | sed 's/.*load average: //')"
exes=("$WT_TMP/crunchtime/crunchtime.exe" "$bare")
results=()
one_side() {
  local round=$1 i=$2 exe name
  exe=${exes[$i]}
  name=$(basename "$exe")
  wt_launch "$root/scripts/wine.sh" "$exe"
  wt_find_window
  wt_move 320 240  # over the apartment, then still
  sleep 3          # let start-up settle before measuring
  measure
  results+=("$i $CPU $ALL $WAKES")
  printf 'round %d, %s: %.3f %% of a core (with wineserver and X %.3f %%), %.2f wakes a second over %s s\n' \
    "$round" "$name" "$CPU" "$ALL" "$WAKES" "$seconds"
  wt_key Escape
  wt_expect_exit0 "$name after Escape"
}
wt_alternate "$rounds" 2 one_side
echo "load: $(uptime | sed 's/.*load average: //')"
printf '%s\n' "${results[@]}" |
  wt_medians "$rounds" "$seconds" "crunchtime.exe against bare_win32.exe" "with wineserver and X"
