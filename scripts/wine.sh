#!/usr/bin/env bash
# Runs a Windows program under Wine:
#   scripts/wine.sh [--console] PROGRAM.exe [ARGS...]
# The Wine prefix is build/windows/wine (WINEPREFIX overrides it), made on
# first use. Without a display a window program gets a private Xvfb, and
# the prefix's Wine session, bound to that display, ends with it
# (WINE_SCREEN=WxHxD sets its screen, 1024x768x24 by default).
# --console: a program that opens no window (the tests) runs with no
# display at all. The program's exit status comes back as ours.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No offers to download Mono or Gecko into a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine || true)
[[ -n $wine ]] || { echo "wine.sh: Wine is missing (scripts/deps.sh windows installs it)" >&2; exit 1; }
wineboot=$(command -v wineboot || echo /usr/lib/wine/wineboot)

wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=wineserver
console=0
if [[ ${1:-} == --console ]]; then
  console=1
  shift
  unset DISPLAY WAYLAND_DISPLAY
fi

xvfb_pid=""
stop_xvfb() {
  if [[ -n $xvfb_pid ]]; then
    "$wineserver" -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_xvfb EXIT

if ((!console)) && [[ -z ${DISPLAY:-} ]]; then
  command -v Xvfb >/dev/null || { echo "wine.sh: no DISPLAY and no Xvfb" >&2; exit 1; }
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${WINE_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    grep -q '[0-9]' "$fd_file" && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  DISPLAY=":$(tr -dc 0-9 <"$fd_file")"
  rm -f "$fd_file"
  [[ $DISPLAY != : ]] || { echo "wine.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY
fi

# The prefix is made once, under a lock: tests may start side by side.
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [[ ! -f $WINEPREFIX/.crunchtime-ready ]]; then
    rm -rf "$WINEPREFIX"
    "$wineboot" -i >/dev/null 2>&1
    "$wineserver" -w
    touch "$WINEPREFIX/.crunchtime-ready"
  fi
) 9>"$WINEPREFIX.lock"

# Wine's server ends as its last program does; kept 30 s more, it spares
# each of a series of short programs (the tests) a second of starting it,
# then ends with its services. (-p30: "-p 30" would keep it for ever.)
# The session's services start with the first program and would hold its
# output open after it ended (a test runner waits for that), so an empty
# program starts them, with none of our output.
if "$wineserver" -p30 </dev/null >/dev/null 2>&1; then
  "$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
fi

status=0
"$wine" "$@" || status=$?
exit "$status"
