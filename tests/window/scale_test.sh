#!/usr/bin/env bash
# The window on a desktop scaled twice (GDK_SCALE=2): 1280 x 960, every
# game pixel 2 x 2, the pointer mapped back; then full screen (F11), where
# the game is shown at the largest whole scale, centred on black; then the
# help box (F1), which a click closes; and its icon. Then the scale from
# Xft.dpi 192 instead, and a fractional one (144). $1 is the game binary.
#
# CRUNCHTIME_SAVE_SHOTS=DIR also saves the 2x window, the help box and the
# full screen there (for the README).
WT_DEADLINE=${WT_DEADLINE:-30}
WT_SCREEN=2560x1600x24
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/game_checks.bash"

game=$WT_BUILD/$(basename "$1")
shots=${CRUNCHTIME_SAVE_SHOTS:-}
[[ -z $shots || $shots == /* ]] || shots=$PWD/$shots
[[ -d gfx ]] || wt_fail "run from the repo root: gfx/ is missing"

wt_start_display
# Full screen is the window manager's to give: a small one that does.
wt_need evilwm xprop
evilwm -fn fixed >"$WT_TMP/wm.log" 2>&1 &
WT_PIDS="$WT_PIDS $!"
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wt_poll "$WT_DEADLINE" wm_ready || { cat "$WT_TMP/wm.log" >&2; wt_fail "evilwm did not start"; }
gc_play_folder
GDK_SCALE=2 wt_launch "$game"
wt_find_window
[[ ${WT_W}x$WT_H == 1280x960 ]] || wt_fail "the window is ${WT_W}x$WT_H at scale 2, not 1280x960"
# The portrait's head as the window's icon, for the task bar.
has_icon() { xprop -id "$WT_WIN" _NET_WM_ICON | grep -q 'Icon (92 x 92)'; }
wt_poll "$WT_DEADLINE" has_icon || wt_fail "the window has no 92 x 92 icon"

# Game pixel (x, y) is the device square (S*x + X0, S*y + Y0) of side S.
S=2 X0=0 Y0=0
at() { echo $((S * $1 + X0)) $((S * $2 + Y0)); }
# A click at the chair's spot (137, 116) at the scale of the moment: the
# chair's square (sets `chair`) must change.
click_chair() {
  chair=($(at 93 72) $((88 * S)) $((88 * S)))
  local before
  before=$(wt_sig "${chair[@]}")
  hover $(at 137 116) "the chair $1"
  xdotool click 1
  wt_wait_frame "the chair, clicked $1" changed "$before" "${chair[@]}"
}
# The panel's green fills game column 400 on, doubled, with no blur.
wt_wait_frame "the panel at 2x" wt_grab_and wt_at_least 400 $(at 400 200) 20 20 "$panel"
wt_grab
[[ $(wt_rgb $(at 399 200)) != "0 255 155" && $(wt_rgb $((2 * 399 + 1)) 400) != "0 255 155" ]] ||
  wt_fail "game column 399 shows the panel: not two device pixels a game pixel"
[[ $(wt_rgb 800 400) == "0 255 155" ]] || wt_fail "game column 400 is not the panel"

# Sit down: the chair's spot doubled.
click_chair "at 2x"
[[ -n $shots ]] && wt_screenshot "$shots/window-2x.png"

# F1: the box over the game; a click closes it and reaches nothing.
wt_grab
seated=$(wt_sig "${chair[@]}")
border='r == 255 && g == 210 && b == 127'
box_top=($(at 20 16) 1200 2)
wt_key F1
wt_wait_frame "the help box" wt_at_least 1000 "${box_top[@]}" "$border"
[[ -n $shots ]] && wt_screenshot "$shots/help.png"
wt_move $(at 137 116)
xdotool click 1
wt_wait_frame "the help box closed" wt_none "${box_top[@]}" "$border"
[[ $(wt_sig "${chair[@]}") == "$seated" ]] || wt_fail "the click that closed the box reached the chair"

# F11: full screen, 2560 x 1600 at 3x (1920 x 1440), centred.
wt_key F11
full() { wt_geometry && [[ ${WT_W}x$WT_H == 2560x1600 ]]; }
wt_poll "$WT_DEADLINE" full || wt_fail "F11: the window is ${WT_W}x$WT_H, not the screen's 2560x1600"
S=3 X0=320 Y0=80
wt_wait_frame "the game at 3x in the middle, black around" wt_grab_and \
  wt_at_least 400 $(at 400 200) 20 20 "$panel"
wt_none 0 0 320 1600 "!($black)" || wt_fail "the left margin is not black"
[[ -n $shots ]] && wt_screenshot "$shots/full-screen.png"
# Stand up: the same chair, at its place at 3x.
wt_grab
click_chair "in full screen at 3x"

# F11 again: back to the 2x window; Escape ends the game.
wt_key F11
windowed() { wt_geometry && [[ ${WT_W}x$WT_H == 1280x960 ]]; }
wt_poll "$WT_DEADLINE" windowed || wt_fail "F11 again: the window is ${WT_W}x$WT_H"
wt_key Escape
wt_expect_exit0

# The scale as X desktops state it: Xft.dpi among the root window's
# resources (what xrdb loads), 192 dots per inch, no GDK_SCALE.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.antialias:\t1\nXft.dpi:\t192\n' ||
  wt_fail "cannot set the root window's resources"
wt_launch env -u GDK_SCALE "$game"
wt_find_window
[[ ${WT_W}x$WT_H == 1280x960 ]] || wt_fail "the window is ${WT_W}x$WT_H at Xft.dpi 192, not 1280x960"
wt_key Escape
wt_expect_exit0

# A fractional scale, 1.5: the window is 640 x 480 of the desktop's units
# (960 x 720), the game in it at the largest whole scale, 1, centred.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t144\n' ||
  wt_fail "cannot set the root window's resources"
wt_launch env -u GDK_SCALE "$game"
wt_find_window
[[ ${WT_W}x$WT_H == 960x720 ]] || wt_fail "the window is ${WT_W}x$WT_H at Xft.dpi 144, not 960x720"
S=1 X0=160 Y0=120
wt_wait_frame "the panel at 1x, centred" wt_grab_and wt_at_least 400 $(at 400 200) 20 20 "$panel"
wt_none 0 0 160 720 "!($black)" || wt_fail "the left margin is not black"
wt_grab
click_chair "at 1x, centred in a 1.5x window"
wt_key Escape
wt_expect_exit0
wt_log "passed"
