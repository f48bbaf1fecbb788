#!/usr/bin/env bash
# The real game against a broken install and a hostile machine: every
# picture broken in six ways, no display, a display that cannot be reached
# or drawn on, a working folder it cannot write, a display lost under the
# running game, and standard error closed. $1 is the game binary.
#
# The picture table runs on SDL's offscreen driver with no DISPLAY: the real
# backend opens a window nobody sees and the real loader reads the files,
# and no message box can come up and wait for a click.
source "$(dirname "$0")/lib.bash"

game=$(realpath "$1")
case_deadline=$((WT_DEADLINE * 3))
declare -A boxes

# Every picture of the game's item table: the first quoted text of a row.
mapfile -t pictures < <(sed -nE 's/^(PICTURE|ITEM)\([^"]*"([^"]+)".*/\2.bmp/p' src/state/items.def)
((${#pictures[@]} > 0)) || wt_fail "no pictures in src/state/items.def"
for p in "${pictures[@]}"; do [[ -f gfx/$p ]] || wt_fail "gfx/$p is missing"; done

offscreen=(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen)

# ---------------------------------------------------------------- pictures

pristine=$WT_TMP/pristine
mkdir -p "$pristine"
cp -r gfx sfx "$pristine/"
gfx_bytes=$(cat gfx/*.bmp | wc -c)

# Little-endian 32-bit number at a byte offset.
le32_at() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }

# break_picture FAULT FILE
break_picture() {
  local fault=$1 f=$2 size offset
  size=$(stat -c %s "$f")
  case $fault in
    missing) rm "$f" ;;
    empty) : >"$f" ;;
    short-header) truncate -s 20 "$f" ;;
    short-pixels)
      offset=$(le32_at "$f" 10)
      truncate -s $((offset + (size - offset) / 2)) "$f"
      ;;
    bad-magic) printf 'XX' | dd of="$f" conv=notrunc status=none ;;
    huge)  # 100000 x 100000 (0x186a0), width at 18 and height at 22
      printf '\xa0\x86\x01\x00\xa0\x86\x01\x00' | dd of="$f" bs=1 seek=18 conv=notrunc status=none
      ;;
  esac
}

# A control run first: the same set-up with whole pictures gets through
# start-up into the frame loop. Once it has read every picture, SDL (up
# since the window opened) turns SIGTERM into a close request, so status 0
# shows start-up succeeded.
control=$WT_TMP/control
cp -r "$pristine" "$control"
(cd "$control" && exec "${offscreen[@]}" "$game") >"$WT_TMP/control.out" 2>"$WT_TMP/control.err" &
control_pid=$!
WT_PIDS="$WT_PIDS $control_pid"
read_all() {
  local bytes
  bytes=$(awk '/^rchar/ {print $2}' "/proc/$control_pid/io" 2>/dev/null) || return 0  # gone
  ((${bytes:-0} >= gfx_bytes))
}
wt_poll "$case_deadline" read_all || wt_fail "the control run did not read its pictures"
wt_alive "$control_pid" || { cat "$WT_TMP/control.err" >&2; wt_fail "the control run ended early"; }
kill -TERM "$control_pid"
wt_wait_gone "$control_pid" "$case_deadline" || wt_fail "the control run did not end on SIGTERM"
status=0
wait "$control_pid" || status=$?
[[ $status == 0 && ! -s $WT_TMP/control.err ]] || {
  cat "$WT_TMP/control.err" >&2
  wt_fail "the control run with whole pictures ended with status $status"
}

# The driver named in SDL_VIDEODRIVER is the one SDL uses.
status=0
"${offscreen[@]}" SDL_VIDEODRIVER=nonesuch timeout "$case_deadline" "$game" 2>"$WT_TMP/nodriver" ||
  status=$?
((status != 0 && status != 124 && status < 128)) && grep -q 'cannot open the window' "$WT_TMP/nodriver" ||
  wt_fail "an unknown video driver did not fail to open the window (status $status)"

failures=()
cases=0
for picture in "${pictures[@]}"; do
  for fault in missing empty short-header short-pixels bad-magic huge; do
    dir=$WT_TMP/case
    rm -rf "$dir"
    cp -r "$pristine" "$dir"
    break_picture "$fault" "$dir/gfx/$picture"
    status=0
    (cd "$dir" && exec "${offscreen[@]}" timeout -k 5 "$case_deadline" "$game") >/dev/null 2>"$WT_TMP/fault.err" ||
      status=$?
    ((++cases))
    what="gfx/$picture $fault"
    if ((status == 0 || status == 124 || status >= 128)); then
      failures+=("$what: status $status")
    elif [[ $(wc -l <"$WT_TMP/fault.err") != 1 ]]; then
      failures+=("$what: $(wc -l <"$WT_TMP/fault.err") lines on stderr: $(head -c 300 "$WT_TMP/fault.err")")
    elif ! grep -qF "gfx/$picture" "$WT_TMP/fault.err"; then
      failures+=("$what: the file is not named: $(cat "$WT_TMP/fault.err")")
    fi
  done
done
if ((${#failures[@]})); then
  printf '  %s\n' "${failures[@]}" >&2
  wt_fail "${#failures[@]} of $cases broken-picture cases"
fi
wt_log "$cases broken-picture cases: one line naming the file, status 1..127"

# ---------------------------------------------------------------- no display

wt_check_no_display "$game"

# A display named but not there: the message names it.
free=90
while [[ -e /tmp/.X11-unix/X$free || -e /tmp/.X$free-lock ]]; do ((++free)); done
status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$free" timeout 20 "$game" \
  >/dev/null 2>"$WT_TMP/unreachable" || status=$?
((status != 0 && status != 124 && status < 128)) && [[ $(wc -l <"$WT_TMP/unreachable") == 1 ]] &&
  grep -qF "cannot reach the display :$free" "$WT_TMP/unreachable" ||
  wt_fail "display :$free with no server: status $status, $(cat "$WT_TMP/unreachable")"

# extra_display SCREEN: a private Xvfb with that screen (WxHxDEPTH) beside
# the main one; sets $extra to its name.
extra_display() {
  local fd=$WT_TMP/displayfd-$1
  : >"$fd"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$fd" >"$WT_TMP/xvfb-$1.log" 2>&1 &
  WT_PIDS="$WT_PIDS $!"
  wt_poll "$WT_DEADLINE" grep -q '[0-9]' "$fd" || wt_fail "the $1 Xvfb did not start"
  extra=":$(tr -dc 0-9 <"$fd")"
}

# The visible windows on display $1, "id x y width height" each.
windows_on() {
  local root w WINDOW X Y WIDTH HEIGHT SCREEN
  root=$(DISPLAY=$1 xdotool search --maxdepth 0 --classname '' 2>/dev/null | head -n1)
  for w in $(DISPLAY=$1 xdotool search --maxdepth 1 --onlyvisible --classname '' 2>/dev/null); do
    [[ $w != "$root" ]] || continue
    eval "$(DISPLAY=$1 xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    echo "$w $X $Y $WIDTH $HEIGHT"
  done
}
# Those other than the game's 640 x 480 window: its box.
boxes_on() { windows_on "$1" | awk '$4 != 640 || $5 != 480'; }
box_or_end_on() {
  wt_alive "$WT_PID" || return 0
  [[ -n $(boxes_on "$1") ]]
}

# A screen SDL cannot draw on (8 bits a pixel) is a named start-up error,
# not a blank window. Where a box can open it says so too, and SIGINT to
# the game's process group (Ctrl-C) ends it with the error's status.
extra_display 640x480x8
wt_launch env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$extra" setsid "$game"
wt_poll "$WT_DEADLINE" box_or_end_on "$extra" || wt_fail "an 8-bit screen: neither an end nor a box"
how=ended
if wt_alive "$WT_PID"; then
  how="box, then SIGINT"
  kill -INT -- "-$WT_PID"
fi
wt_wait_exit || wt_fail "an 8-bit screen: the game outlived SIGINT while its box waited"
[[ $WT_STATUS == 1 && $(wc -l <"$WT_TMP/err") == 1 ]] && grep -q "cannot draw in the window" "$WT_TMP/err" ||
  wt_fail "an 8-bit screen: status $WT_STATUS, $(cat "$WT_TMP/err")"
wt_log "no display, an unreachable display and an 8-bit screen ($how): one line each, status 1"

# A missing picture on a 320 x 240 screen, in a folder named with letters
# beyond ASCII, under the C locale and under C.UTF-8: the window and the box
# lie on the screen, the box is the same in both (its text not cut at the
# first such letter), and SIGTERM ends the game while its box waits.
extra_display 320x240x24
dir="$WT_TMP/dé é"
cp -r "$pristine" "$dir"
rm "$dir/gfx/tv.bmp"
cd "$dir"
for locale in C C.UTF-8; do
  wt_launch env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LANG -u LC_CTYPE DISPLAY="$extra" \
    LC_ALL="$locale" "$game"
  wt_poll "$WT_DEADLINE" box_or_end_on "$extra" || wt_fail "$locale: neither an end nor a box"
  wt_alive "$WT_PID" || wt_fail "$locale: no box on the 320 x 240 screen ($(cat "$WT_TMP/err"))"
  read -r _ x y w h < <(boxes_on "$extra")
  ((x >= 0 && y >= 0 && x + w <= 320 && y + h <= 240)) ||
    wt_fail "$locale: the box at ($x, $y), ${w} x $h, is not on the 320 x 240 screen"
  while read -r _ X Y _; do
    ((X >= 0 && Y >= 0)) || wt_fail "$locale: a window at ($X, $Y) on the 320 x 240 screen"
  done < <(windows_on "$extra")
  boxes[$locale]="$w x $h"
  kill -TERM "$WT_PID"
  wt_wait_exit || wt_fail "$locale: the game outlived SIGTERM while its box waited"
  [[ $WT_STATUS == 1 ]] || wt_fail "$locale: status $WT_STATUS after SIGTERM to the box"
  grep -qF "gfx/tv.bmp in $dir: " "$WT_TMP/err" || wt_fail "$locale: stderr: $(cat "$WT_TMP/err")"
done
cd - >/dev/null
[[ ${boxes[C]} == "${boxes[C.UTF-8]}" ]] ||
  wt_fail "the box under the C locale is ${boxes[C]}, under C.UTF-8 ${boxes[C.UTF-8]}: its text is cut"
wt_log "a 320 x 240 screen: window and box on it, the box ${boxes[C]} in C and C.UTF-8, SIGTERM ends it (status 1)"

# ---------------------------------------------------------------- read-only folder

# Root writes anywhere, so as root the game runs as nobody; either way the
# folder is mode 555 and the probe below shows writing is really refused.
chmod 711 "$WT_TMP"
readonly_dir=$WT_TMP/readonly
mkdir -p "$readonly_dir" "$WT_TMP/bin"
cp -r gfx sfx "$readonly_dir/"
cp "$game" "$WT_TMP/bin/crunchtime"
chmod -R a+rX "$readonly_dir" "$WT_TMP/bin"
chmod 555 "$readonly_dir"
player=()
((EUID == 0)) && player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if (cd "$readonly_dir" && "${player[@]}" touch probe) 2>/dev/null; then
  wt_fail "the read-only folder can be written"
fi
before=$(ls -A "$readonly_dir")

wt_start_display
cd "$readonly_dir"
wt_launch "${player[@]}" "$WT_TMP/bin/crunchtime"
cd - >/dev/null
wt_find_window
wt_wait_pixel 405 5 "0 255 155"  # the panel: start-up is through
wt_key Escape
wt_expect_exit0 "after Escape in a read-only folder"
[[ ! -s $WT_TMP/err ]] || wt_fail "the game wrote to stderr in a read-only folder"
[[ $(ls -A "$readonly_dir") == "$before" ]] || wt_fail "the read-only folder changed"
chmod 755 "$readonly_dir"  # so the clean-up can remove it without root too

# ---------------------------------------------------------------- lost display

# From here on the game plays in a folder of its own: a run it keeps as it
# ends goes there, not into the tree.
root=$PWD
cd "$pristine"

# The connection to the display closed under the running game (as by a
# window manager's kill): the game ends at once, saying so, in every run.
for run in 1 2 3 4 5; do
  wt_launch "$game"
  wt_find_window
  wt_wait_pixel 405 5 "0 255 155"
  xdotool windowkill "$WT_WIN"
  wt_wait_exit || wt_fail "run $run: the game outlived its display connection"
  ((WT_STATUS != 0 && WT_STATUS < 128)) || wt_fail "run $run: status $WT_STATUS after losing the display"
  [[ $(wc -l <"$WT_TMP/err") == 1 ]] && grep -qF "lost the display $DISPLAY" "$WT_TMP/err" ||
    wt_fail "run $run: not one line saying the display was lost"
done
wt_log "a killed display connection: 5 of 5 runs ended at once with one line"

# The display gone at any moment of start-up: through a relay that cuts the
# connection once the server has sent so many bytes, first measured to the
# first frame, then cut at points across that span. Each run ends with the
# game's own one line (the display lost, or not reached when the cut comes
# before the connection is made), never Xlib's.
relay() {
  rm -f "$WT_TMP/relay" "$WT_TMP/relay.bytes"
  python3 "$root/tests/window/cut_display.py" "/tmp/.X11-unix/X${DISPLAY#:}" "$WT_TMP/relay" "$@" &
  relay_pid=$!
  WT_PIDS="$WT_PIDS $relay_pid"
  wt_poll "$WT_DEADLINE" test -s "$WT_TMP/relay" || wt_fail "the display relay did not start"
  relayed="127.0.0.1:$(cat "$WT_TMP/relay")"
}
stop_relay() {
  kill "$relay_pid" 2>/dev/null || true
  wait "$relay_pid" 2>/dev/null || true
}
relay
DISPLAY=$relayed wt_launch "$game"
wt_find_window
wt_wait_pixel 405 5 "0 255 155"
to_first_frame=$(cat "$WT_TMP/relay.bytes")
wt_key Escape
wt_expect_exit0 "after Escape through the relay"
stop_relay
cuts=0
for ((i = 0; i < 16; ++i)); do
  cut=$((to_first_frame * i / 16))
  relay "$cut"
  DISPLAY=$relayed wt_launch "$game"
  wt_wait_exit || wt_fail "the display cut after $cut of $to_first_frame bytes: the game hangs"
  stop_relay
  ((WT_STATUS != 0 && WT_STATUS < 128)) && [[ $(wc -l <"$WT_TMP/err") == 1 ]] &&
    grep -qE "^crunchtime: (lost|cannot open the window: cannot reach) the display $relayed" \
      "$WT_TMP/err" ||
    wt_fail "the display cut after $cut of $to_first_frame bytes: status $WT_STATUS, $(cat "$WT_TMP/err")"
  ((++cuts))
done
wt_log "the display cut at $cuts points of start-up ($to_first_frame bytes): one line each, status 1..127"

# ---------------------------------------------------------------- a display that does not answer

# SIGTERM and SIGINT end the game at once while the display server takes
# its requests and never answers: a socket that only listens (start-up
# hangs in the connection's set-up), and our own Xvfb stopped under a
# running game (the run is then kept as it ends).
python3 "$root/tests/window/silent_socket.py" tcp "$WT_TMP/silent" &
WT_PIDS="$WT_PIDS $!"
wt_poll "$WT_DEADLINE" test -s "$WT_TMP/silent" || wt_fail "the silent display did not start"
silent=127.0.0.1:$(cat "$WT_TMP/silent")
ended_within() {
  local what=$1 start=$SECONDS
  wt_wait_exit || wt_fail "$what: the game outlived the signal"
  ((SECONDS - start <= 3)) || wt_fail "$what: $((SECONDS - start)) s to end"
  [[ $WT_STATUS == 1 ]] || wt_fail "$what: status $WT_STATUS"
  grep -qF "did not answer" "$WT_TMP/err" || wt_fail "$what: $(cat "$WT_TMP/err")"
}
for sig in TERM INT; do
  DISPLAY=$silent wt_launch "$game"
  sleep 0.5  # not waiting for anything: the game is to be inside its connect
  kill -"$sig" "$WT_PID"
  ended_within "SIG$sig while the display never answers"
done
rm -f run.txt
wt_launch "$game"
wt_find_window
wt_wait_pixel 405 5 "0 255 155"
kill -STOP "$WT_XVFB_PID"
kill -TERM "$WT_PID"
ended_within "SIGTERM with the display server stopped"
kill -CONT "$WT_XVFB_PID"
[[ -s run.txt ]] || wt_fail "the display server stopped: no run kept"
rm -f run.txt
wt_log "a display that never answers: SIGTERM and SIGINT end the game (status 1), the run kept"

# ---------------------------------------------------------------- closed stderr

# Started with standard error closed and a picture missing: the message
# must not go into whatever the next open file is (the display connection).
# The game ends, perhaps after a message box, which is answered.
dir=$WT_TMP/closed-stderr
rm -rf "$dir"
cp -r "$pristine" "$dir"
rm "$dir/gfx/tv.bmp"
cd "$dir"
wt_launch bash -c 'exec 2>&- "$0"' "$game"
cd - >/dev/null
box_or_exit() {
  wt_alive "$WT_PID" || return 0
  [[ -n $(wt_other_windows) ]]
}
wt_poll "$WT_DEADLINE" box_or_exit || wt_fail "closed stderr: neither an exit nor a message box"
if wt_alive "$WT_PID"; then
  for w in $(wt_other_windows); do
    xdotool windowfocus "$w" 2>/dev/null || true
    xdotool key Return
  done
fi
wt_wait_exit || wt_fail "closed stderr: the game hangs"
[[ $WT_STATUS == 1 ]] || wt_fail "closed stderr: status $WT_STATUS"
wt_log "closed stderr and a missing picture: status 1"

wt_log "passed"
