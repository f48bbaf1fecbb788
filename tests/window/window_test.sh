#!/usr/bin/env bash
# The real SDL window under Xvfb, driven by real pointer and key events.
# $1 is the game binary; the backend's own checks run through the bare
# presenter built beside it, which shows the backend's window without the
# game on top.
source "$(dirname "$0")/lib.bash"

presenter=$WT_BUILD/bare_presenter
[[ -x $presenter ]] || wt_fail "$presenter is missing"

# No display: one clear line on stderr and a non-zero status, no crash.
wt_check_no_display "$presenter"

wt_start_display

# The window: caption, client area, centred on the 1024 x 768 screen.
wt_launch "$presenter"
wt_find_window
[[ $(wt_title) == "Halvorin Application" ]] || wt_fail "caption is '$(wt_title)'"
[[ $WT_W == 640 && $WT_H == 480 ]] || wt_fail "client area is ${WT_W}x$WT_H"
[[ $WT_X == 192 && $WT_Y == 144 ]] || wt_fail "window at $WT_X,$WT_Y, not centred"

# What was presented reaches the screen: the corner marks, then a click
# changes the background.
wt_wait_pixel 0 0 "255 0 255"
wt_wait_pixel 639 479 "0 255 255"
wt_wait_pixel 320 100 "20 40 90"
wt_click 320 100
wt_wait_pixel 320 100 "200 60 30"
wt_wait_output '^press 1$'

# A held right button keeps the pointer reporting outside the window, at
# negative positions too; released outside, it reports nothing more.
wt_move 100 100
wt_button_down 3
wt_move 50 50
wt_move -60 -40
wt_wait_output '^motion -60 -40 2$'
wt_move -90 -20
wt_wait_output '^motion -90 -20 2$'
wt_button_up 3
wt_wait_output '^motion -90 -20 0$'
wt_move -30 -30
wt_move 600 400
wt_wait_output '^motion 600 400 0$'
grep -q '^motion -30 -30' "$WT_TMP/out" && wt_fail "motion outside reported with no button held"

# Wheel away from the user counts up, towards counts down.
wt_wheel 2
wt_wait_output '^wheel 2$'
wt_wheel -3
wt_wait_output '^wheel -1$'

# The keys the game reads, by their Windows codes.
wt_key Prior Next KP_Add KP_Subtract
for code in 33 34 107 109; do wt_wait_output "^key $code\$"; done

# The screenshot helper writes a PNG of the client area.
wt_screenshot "$WT_TMP/shot.png"
[[ $(head -c 8 "$WT_TMP/shot.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  wt_fail "the screenshot is not a PNG"

wt_key Escape
wt_expect_exit0 "after Escape"

# An unchanged frame is not sent again, yet the window shows it again after
# another window covered it: the backend repaints when the system asks.
wt_launch "$presenter" --still
wt_find_window
wt_wait_pixel 320 100 "20 40 90"
first_pid=$WT_PID first_win=$WT_WIN
WT_OTHER_WINS=$first_win
wt_launch "$presenter"
wt_find_window  # the same place, on top
wt_click 320 100
wt_wait_pixel 320 100 "200 60 30"
wt_key Escape
wt_expect_exit0 "after Escape in the covering window"
WT_PID=$first_pid WT_WIN=$first_win WT_OTHER_WINS=""
wt_wait_pixel 320 100 "20 40 90"
wt_key Escape
wt_expect_exit0 "after Escape in the uncovered window"

# The close box raises a close request, which the program answers by ending.
wt_launch "$presenter"
wt_find_window
wt_wait_pixel 0 0 "255 0 255"
wt_close
wt_wait_output '^close$'
wt_expect_exit0 "after a close request"

wt_log "passed"
