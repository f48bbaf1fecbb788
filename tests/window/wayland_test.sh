#!/usr/bin/env bash
# The game on a Wayland desktop with no X server in its reach: weston
# (nested in Xvfb, output scale 2) and WAYLAND_DISPLAY only. The window
# must open and show the game at the output's scale, with nothing said on
# stderr, and Escape must end it. $1 is the game binary.
WT_DEADLINE=${WT_DEADLINE:-30}
WT_SCREEN=1700x1300x24
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"
source "$(dirname "$0")/game_checks.bash"

game=$WT_BUILD/$(basename "$1")
[[ -d gfx ]] || wt_fail "run from the repo root: gfx/ is missing"
wt_start_display
wt_need weston
gc_play_folder

export XDG_RUNTIME_DIR=$WT_TMP/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --width=800 --height=600 --scale=2 --use-pixman \
  --socket=crunchtime-test --idle-time=0 --no-config >"$WT_TMP/weston.log" 2>&1 &
weston_pid=$!
WT_PIDS="$WT_PIDS $weston_pid"
wt_poll "$WT_DEADLINE" test -S "$XDG_RUNTIME_DIR/crunchtime-test" ||
  { cat "$WT_TMP/weston.log" >&2; wt_fail "weston did not start"; }
compositor() {
  WT_WIN=$(xdotool search --onlyvisible --class 'Weston Compositor' 2>/dev/null | head -n1)
  [[ -n $WT_WIN ]]
}
wt_poll "$WT_DEADLINE" compositor || wt_fail "weston's window did not appear"
wt_geometry
weston_win=$WT_WIN

wt_launch env -u DISPLAY WAYLAND_DISPLAY=crunchtime-test "$game"
# The panel's green, 240 x 480 game pixels, at 2 x 2 device pixels each.
WT_WIN=$weston_win
panel_shown() { wt_alive "$WT_PID" && wt_grab && wt_at_least 400000 0 0 "$WT_W" "$WT_H" "$panel"; }
wt_poll "$WT_DEADLINE" panel_shown || {
  cat "$WT_TMP/err" >&2
  wt_fail "the game did not show its panel at 2x on Wayland"
}
[[ ! -s $WT_TMP/err ]] || { cat "$WT_TMP/err" >&2; wt_fail "the game wrote to stderr on Wayland"; }
xdotool mousemove "$((WT_X + 20))" "$((WT_Y + 300))"
# F11: the frame's buffer made anew at the output's size, 1600 x 1200, the
# game at 2x in its middle and black on either side, where weston's panel
# and background were (the pointer, which weston draws, parked on the panel).
xdotool key F11
xdotool mousemove "$((WT_X + 1200))" "$((WT_Y + 300))"
# Game pixel (400, 200), the panel's, is device (160 + 800, 120 + 400).
full_shown() {
  wt_alive "$WT_PID" && wt_grab && wt_none 0 0 150 "$WT_H" "!($black)" &&
    wt_at_least 1500 960 520 40 40 "$panel"
}
wt_poll "$WT_DEADLINE" full_shown || wt_fail "F11 on Wayland: not the game at 2x, centred on black"
xdotool key F11
xdotool key Escape
wt_expect_exit0 "Escape on Wayland"

# The compositor gone under the running game: the same line and status as
# a lost X display, and the run kept.
rm -f run.txt
wt_launch env -u DISPLAY WAYLAND_DISPLAY=crunchtime-test "$game"
WT_WIN=$weston_win
wt_poll "$WT_DEADLINE" panel_shown || wt_fail "the game did not show its panel again"
kill -KILL "$weston_pid" || wt_fail "no weston to end"
wt_wait_exit || wt_fail "the game outlived its compositor"
[[ $WT_STATUS == 1 ]] || wt_fail "status $WT_STATUS after losing the compositor"
[[ $(wc -l <"$WT_TMP/err") == 1 ]] && grep -qF "lost the display crunchtime-test" "$WT_TMP/err" ||
  wt_fail "not one line saying the display was lost: $(cat "$WT_TMP/err")"
[[ -s run.txt ]] || wt_fail "the compositor gone: no run kept"

# A Wayland socket that takes the connection and never answers: SIGTERM
# still ends the game, at once.
python3 "$here/silent_socket.py" unix "$XDG_RUNTIME_DIR/silent" &
WT_PIDS="$WT_PIDS $!"
wt_poll "$WT_DEADLINE" test -S "$XDG_RUNTIME_DIR/silent" || wt_fail "the silent socket did not start"
wt_launch env -u DISPLAY WAYLAND_DISPLAY=silent "$game"
sleep 0.5 # not waiting for anything: the game is to be inside its connect
start=$SECONDS
kill -TERM "$WT_PID"
wt_wait_exit || wt_fail "the game outlived SIGTERM on a silent Wayland socket"
((SECONDS - start <= 3)) || wt_fail "$((SECONDS - start)) s to end on SIGTERM"
[[ $WT_STATUS == 1 ]] || wt_fail "status $WT_STATUS after SIGTERM on a silent Wayland socket"
wt_log "passed"
