# Real-window test harness, sourced by the tests/window/*.sh scripts.
#
# Each script gets the game binary's path as $1 and runs in the repo root.
# wt_start_display starts a private Xvfb; wt_launch runs a program on it and
# wt_find_window waits for its window. Everything waits for what it expects
# with a deadline instead of sleeping a fixed time, and the EXIT trap stops
# the program and the server whatever happens.
#
# Coordinates given to the pointer and pixel functions are client-area
# pixels of the window under test ($WT_WIN), negative ones included.

set -euo pipefail

WT_DEADLINE=${WT_DEADLINE:-10}     # seconds to wait for anything expected
WT_SCREEN=${WT_SCREEN:-1024x768x24} # the Xvfb screen
WT_BUILD=$(cd "$(dirname "$1")" && pwd)
WT_XSHOT=${WT_XSHOT:-$WT_BUILD/xshot} # the X11 pixel reader, built natively
WT_NAME=$(basename "$0" .sh)
WT_TMP=$(mktemp -d "${TMPDIR:-/tmp}/crunchtime-window.XXXXXX")
WT_XVFB_PID=""
WT_PID=""
WT_PIDS=""      # every program launched, for the clean-up
WT_WIN=""
WT_OTHER_WINS="" # windows wt_find_window passes over (another program's)
WT_STATUS=""
WT_X=0 WT_Y=0 WT_W=0 WT_H=0

wt_log() { echo "window test: $*" >&2; }

# From here on the script works in a fresh folder of its own with the
# repo's gfx/ and sfx/ linked in, as the test fixtures do: a game started from it
# reads (and a won run writes) its own highscore.txt, never the repo's.
# Paths given before must be absolute.
wt_enter_scratch() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  mkdir "$WT_TMP/run"
  ln -s "$root/gfx" "$WT_TMP/run/gfx"
  ln -s "$root/sfx" "$WT_TMP/run/sfx"
  cd "$WT_TMP/run"
}

wt_fail() {
  wt_log "FAIL: $*"
  if [[ -n $WT_XVFB_PID ]] && ! kill -0 "$WT_XVFB_PID" 2>/dev/null; then
    wt_log "Xvfb ($DISPLAY) is gone; its log:"
    sed 's/^/  /' "$WT_TMP/xvfb.log" >&2
  fi
  # What the window showed, for a failure in CI that does not repeat here.
  if [[ -n $WT_WIN ]] && "$WT_XSHOT" png "$WT_WIN" "$WT_BUILD/$WT_NAME-failure.png" 2>/dev/null; then
    wt_log "the window at that moment: $WT_BUILD/$WT_NAME-failure.png"
  fi
  if [[ -n $WT_PID && -s $WT_TMP/err ]]; then
    wt_log "stderr of the program:"
    sed 's/^/  /' "$WT_TMP/err" >&2
  fi
  exit 1
}

wt_cleanup() {
  local pid running
  # Only our own jobs still running: an id that ended may belong to another
  # process by now.
  running=" $(jobs -pr | tr '\n' ' ') "
  for pid in $WT_PIDS $WT_XVFB_PID; do
    if [[ $running == *" $pid "* ]]; then
      kill "$pid" 2>/dev/null || true
      wt_wait_gone "$pid" 3 || kill -KILL "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$WT_TMP"
}
trap wt_cleanup EXIT

wt_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || [[ -x $tool ]] ||
      wt_fail "$tool is missing (scripts/deps.sh test installs it)"
  done
}

# Polls a command until it succeeds; false after `seconds`.
#   wt_poll SECONDS COMMAND...
wt_poll() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

wt_alive() { kill -0 "$1" 2>/dev/null; }
wt_dead() { ! kill -0 "$1" 2>/dev/null; }
wt_wait_gone() { wt_poll "$2" wt_dead "$1"; }

# ---------------------------------------------------------------- display

# wt_check_no_display PROGRAM: with no display at all the program must end
# with a non-zero status and one line on stderr saying it cannot open the
# window, not crash and not run on some invisible fallback. Run it before
# wt_start_display (or it is tested without DISPLAY anyway).
wt_check_no_display() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$@" \
    >/dev/null 2>"$WT_TMP/nodisplay" || status=$?
  ((status != 0 && status != 124 && status < 128)) ||
    wt_fail "without a display $1 ended with status $status"
  if [[ $(wc -l <"$WT_TMP/nodisplay") != 1 ]] ||
    ! grep -q 'cannot open the window' "$WT_TMP/nodisplay"; then
    sed 's/^/  /' "$WT_TMP/nodisplay" >&2
    wt_fail "without a display $1 did not say so in one line"
  fi
}

wt_start_display() {
  wt_need Xvfb xdotool "$WT_XSHOT"
  : >"$WT_TMP/displayfd"
  # -noreset: by default the server resets whenever its last client leaves,
  # which puts the pointer back in the middle and can turn away a program
  # that connects meanwhile ("x11 not available").
  Xvfb -displayfd 3 -screen 0 "$WT_SCREEN" -nolisten tcp -noreset 3>"$WT_TMP/displayfd" \
    >"$WT_TMP/xvfb.log" 2>&1 &
  WT_XVFB_PID=$!
  wt_poll "$WT_DEADLINE" grep -q '[0-9]' "$WT_TMP/displayfd" ||
    { cat "$WT_TMP/xvfb.log" >&2; wt_fail "Xvfb did not start"; }
  export DISPLAY=":$(tr -dc 0-9 <"$WT_TMP/displayfd")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  wt_poll "$WT_DEADLINE" xdotool getdisplaygeometry >/dev/null 2>&1 ||
    { cat "$WT_TMP/xvfb.log" >&2; wt_fail "Xvfb on $DISPLAY does not answer"; }
}

# ---------------------------------------------------------------- cost

# CPU in nanoseconds, summed over the process's threads (the scheduler's
# own count: clock ticks of 10 ms say nothing of an idle program), and its
# wakes: the times its threads went to sleep of their own accord.
wt_cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
wt_wakes() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '$1 == "voluntary_ctxt_switches:" { s += $2 } END { printf "%d", s }'
}

# A process and every process under it, by the parent ids the kernel keeps
# (never by name: another user's program of the same name is not ours).
wt_tree_pids() {
  local -A kids=()
  local f line rest ppid todo=("$@") p
  for f in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$f" || continue
    rest=${line##*) } # the name before it may hold spaces
    ppid=${rest#* }
    kids[${ppid%% *}]+=" ${line%% *}"
  done
  while ((${#todo[@]})); do
    p=${todo[-1]}
    unset 'todo[-1]'
    echo "$p"
    for f in ${kids[$p]:-}; do todo+=("$f"); done
  done
}

# "TASK NS WAKES" for every thread of the given processes; two of these
# taken apart go to wt_tasks_between.
wt_tasks() {
  local p dirs=()
  for p in "$@"; do dirs+=(/proc/"$p"/task/*); done
  awk 'BEGIN {
    for (i = 1; i < ARGC; i++) {
      d = ARGV[i]; ns = w = ""
      if ((getline l < (d "/schedstat")) > 0) { split(l, f, " "); ns = f[1] }
      close(d "/schedstat")
      while ((getline l < (d "/status")) > 0)
        if (l ~ /^voluntary_ctxt_switches:/) { split(l, f, " "); w = f[2] }
      close(d "/status")
      if (ns != "" && w != "") print d, ns, w
    }
  }' "${dirs[@]}"
}

# wt_tasks_between BEFORE AFTER: "NS WAKES" spent between two wt_tasks
# lists; a thread that started meanwhile counts whole, one that ended is
# left out.
wt_tasks_between() {
  awk 'NR == FNR { ns[$1] = $2; w[$1] = $3; next }
       { s += $2 - ns[$1]; k += $3 - w[$1] }
       END { printf "%d %d\n", s, k }' "$1" "$2"
}

# wt_alternate ROUNDS SIDES FUNCTION: FUNCTION ROUND SIDE for each side
# (0 .. SIDES-1) of each round; two sides take turns going first, so
# neither always meets the machine as the other left it.
wt_alternate() {
  local rounds=$1 sides=$2 round i order
  for ((round = 1; round <= rounds; round++)); do
    order=()
    for ((i = 0; i < sides; i++)); do order+=("$i"); done
    ((sides != 2 || round % 2)) || order=(1 0)
    for i in "${order[@]}"; do "$3" "$round" "$i"; done
  done
}

# Lines "SIDE CPU WITH WAKES" of two sides' rounds on stdin: their medians
# and side 0 over side 1, as one line.
#   wt_medians ROUNDS SECONDS "GAME against YARDSTICK" "with WHAT"
wt_medians() {
  awk -v n="$1" -v s="$2" -v what="$3" -v with="$4" '
    function median(a, k,   i, j, t) {
      for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    { k = ++count[$1]; c[$1, k] = $2; a[$1, k] = $3; w[$1, k] = $4 }
    END {
      for (p = 0; p < 2; p++) {
        for (k = 1; k <= n; k++) { cc[k] = c[p, k]; aa[k] = a[p, k]; ww[k] = w[p, k] }
        mc[p] = median(cc, n); ma[p] = median(aa, n); mw[p] = median(ww, n)
      }
      printf "%s, medians of %d alternating rounds of %d s: CPU %.4f / %.4f %% of a core = %.2f; %s %.4f / %.4f = %.2f; wakes %.2f / %.2f a second = %.2f\n",
        what, n, s, mc[0], mc[1], mc[1] ? mc[0] / mc[1] : 0, with, ma[0], ma[1], ma[1] ? ma[0] / ma[1] : 0,
        mw[0], mw[1], mw[1] ? mw[0] / mw[1] : 0
    }'
}

# ---------------------------------------------------------------- program

# Runs a program in the background; its stdout goes to $WT_TMP/out and its
# stderr to $WT_TMP/err.
wt_launch() {
  WT_STATUS=""
  WT_WIN=""
  "$@" >"$WT_TMP/out" 2>"$WT_TMP/err" &
  WT_PID=$!
  WT_PIDS="$WT_PIDS $WT_PID"
}

wt_window_found() {
  wt_alive "$WT_PID" || return 0  # stop polling: the program is gone
  local w
  WT_WIN=""
  for w in $(xdotool search --onlyvisible --name '^Halvorin Application$' 2>/dev/null || true); do
    [[ " $WT_OTHER_WINS " == *" $w "* ]] || { WT_WIN=$w; return 0; }
  done
  return 1
}

# Waits for the program's window and reads its geometry.
wt_find_window() {
  wt_poll "$WT_DEADLINE" wt_window_found || wt_fail "no window appeared"
  [[ -n $WT_WIN ]] || { wt_wait_exit; wt_fail "the program ended (status $WT_STATUS) before its window appeared"; }
  wt_geometry
}

# Sets WT_X, WT_Y (client area on the screen), WT_W and WT_H.
wt_geometry() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WT_WIN")"
  WT_X=$X WT_Y=$Y WT_W=$WIDTH WT_H=$HEIGHT
}

wt_title() { xdotool getwindowname "$WT_WIN"; }

# Waits for the program to end and sets WT_STATUS; false on timeout.
wt_wait_exit() {
  local seconds=${1:-$WT_DEADLINE}
  wt_wait_gone "$WT_PID" "$seconds" || return 1
  WT_STATUS=0
  wait "$WT_PID" || WT_STATUS=$?
}

# Fails unless the program ends within the deadline with status 0.
wt_expect_exit0() {
  wt_wait_exit || wt_fail "the program did not end within ${WT_DEADLINE}s ($1)"
  [[ $WT_STATUS == 0 ]] || wt_fail "the program ended with status $WT_STATUS ($1)"
}

# Polls the program's stdout for a line matching an extended regex.
wt_wait_output() {
  wt_poll "$WT_DEADLINE" grep -qE -- "$1" "$WT_TMP/out" ||
    { sed 's/^/  /' "$WT_TMP/out" >&2; wt_fail "expected output /$1/"; }
}

# ---------------------------------------------------------------- pointer and keys

wt_move() { xdotool mousemove "$((WT_X + $1))" "$((WT_Y + $2))"; }

# wt_click X Y [BUTTON]: 1 left, 2 middle, 3 right (X numbering).
wt_click() {
  wt_move "$1" "$2"
  xdotool click "${3:-1}"
}

wt_button_down() { xdotool mousedown "$1"; }
wt_button_up() { xdotool mouseup "$1"; }

# wt_drag BUTTON X0 Y0 X1 Y1: press at the first point, move in a few steps
# to the second (which may lie outside the window), release there.
wt_drag() {
  local b=$1 x0=$2 y0=$3 x1=$4 y1=$5 i
  wt_move "$x0" "$y0"
  xdotool mousedown "$b"
  for i in 1 2 3 4; do
    wt_move "$((x0 + (x1 - x0) * i / 4))" "$((y0 + (y1 - y0) * i / 4))"
  done
  xdotool mouseup "$b"
}

# wt_wheel NOTCHES: positive turns away from the user (X button 4).
wt_wheel() {
  local n=$1 b=4
  ((n < 0)) && { b=5; n=$((-n)); }
  ((n > 0)) && xdotool click --repeat "$n" --delay 20 "$b"
  return 0
}

# wt_key KEYSYM...: bare Xvfb has no window manager to give the focus, so
# the window is given it here and the pointer parked inside.
wt_key() {
  wt_move 1 1
  xdotool windowfocus "$WT_WIN"
  xdotool key "$@"
}

# Asks the window to close the way a window manager's close box does.
wt_close() { "$WT_XSHOT" close "$WT_WIN"; }

# ---------------------------------------------------------------- pixels

# Prints "R G B" of a client-area pixel.
wt_pixel() { "$WT_XSHOT" pixel "$WT_WIN" "$1" "$2"; }

wt_pixel_is() { [[ $(wt_pixel "$1" "$2") == "$3" ]]; }

# wt_wait_pixel X Y "R G B": waits until the pixel has that colour.
wt_wait_pixel() {
  wt_poll "$WT_DEADLINE" wt_pixel_is "$1" "$2" "$3" ||
    wt_fail "pixel ($1, $2) is $(wt_pixel "$1" "$2"), expected $3"
}

# wt_screenshot FILE: the client area as a PNG.
wt_screenshot() {
  mkdir -p "$(dirname "$1")"
  "$WT_XSHOT" png "$WT_WIN" "$1"
}

# ---------------------------------------------------------------- whole frames
#
# Reading pixels one by one costs a round trip each, and the frame may change
# between two reads; a grab reads the client area in one request, so every
# test on it sees one presented frame.

# wt_grab: reads the client area into $WT_TMP/frame.rgb: rows of a filter
# byte followed by R G B bytes of each pixel.
wt_grab() {
  local png=$WT_TMP/frame.png raw=$WT_TMP/frame.rgb len
  "$WT_XSHOT" png "$WT_WIN" "$png" 2>/dev/null || return 1
  # xshot writes the rows unfiltered in a single IDAT chunk right after IHDR.
  [[ $(od -An -c -j37 -N4 "$png" | tr -d ' ') == IDAT ]] || return 1
  len=$(od -An -tu1 -j33 -N4 "$png" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  # gzip inflates the zlib data (without its 2-byte head) behind a gzip
  # head; it then misses a gzip trailer and complains, which is expected:
  # the size check below tells whether the rows came out whole.
  {
    printf '\037\213\010\000\000\000\000\000\000\377'
    tail -c +44 "$png" | head -c "$((len - 2))"
  } | gzip -dc >"$raw.part" 2>/dev/null || true
  [[ $(stat -c %s "$raw.part") == $((WT_H * (WT_W * 3 + 1))) ]] || return 1
  mv "$raw.part" "$raw"
}

# wt_rows Y H: rows Y to Y + H - 1 of the last grab, one line each: the
# filter byte, then R G B of each pixel in decimal. In awk, pixel x of a
# line is $(3 * x + 2), $(3 * x + 3), $(3 * x + 4).
wt_rows() {
  local row=$((WT_W * 3 + 1))
  dd if="$WT_TMP/frame.rgb" bs="$row" skip="$1" count="$2" 2>/dev/null | od -An -v -tu1 -w"$row"
}

# wt_count X Y W H EXPR: the number of pixels of the last grab in the box
# for which the awk expression over r, g and b holds.
wt_count() {
  wt_rows "$2" "$4" | awk -v x0="$1" -v w="$3" '
    {
      for (x = x0; x < x0 + w; x++) {
        i = 3 * x + 2; r = $i; g = $(i + 1); b = $(i + 2)
        if ('"$5"') n++
      }
    }
    END { print n + 0 }'
}

# wt_at_least N X Y W H EXPR: true when at least N pixels of the box match.
wt_at_least() { (($(wt_count "${@:2}") >= $1)); }

# wt_none X Y W H EXPR: true when no pixel of the box matches.
wt_none() { (($(wt_count "$@") == 0)); }

# wt_rgb X Y: "R G B" of a pixel of the last grab.
wt_rgb() {
  local r g b
  read -r r g b < <(od -An -tu1 -j $((($2 * WT_W + $1) * 3 + $2 + 1)) -N3 "$WT_TMP/frame.rgb")
  echo "$r $g $b"
}

wt_rgb_is() { [[ $(wt_rgb "$1" "$2") == "$3" ]]; }

# wt_sig X Y W H: a checksum of the box in the last grab, to see it change.
wt_sig() {
  wt_rows "$2" "$4" | awk -v x0="$1" -v w="$3" '
    { for (x = x0; x < x0 + w; x++) { i = 3 * x + 2; print $i, $(i + 1), $(i + 2) } }' | cksum
}

wt_grab_and() { wt_grab && "$@"; }

# wt_wait_frame WHAT TEST...: grabs frames until TEST (a command run on
# each grab) holds; fails with WHAT after the deadline.
wt_wait_frame() {
  local what=$1
  shift
  wt_poll "$WT_DEADLINE" wt_grab_and "$@" || wt_fail "waited in vain for $what"
}

# ---------------------------------------------------------------- other windows

# Prints the ids of the visible top-level windows other than the root and
# $WT_WIN, such as a message box. (Matching by name misses windows whose
# name is only set as UTF-8 text, as SDL's message boxes do.)
wt_other_windows() {
  local root w
  root=$(xdotool search --maxdepth 0 --classname '' 2>/dev/null | head -n1)
  for w in $(xdotool search --maxdepth 1 --onlyvisible --classname '' 2>/dev/null); do
    [[ $w != "$root" && $w != "$WT_WIN" ]] && echo "$w"
  done
  return 0
}
