#!/usr/bin/env bash
# Input to screen: how long a pointer move and a click take to change the
# game's window under Xvfb (tests/window/input_latency.cpp sends them
# through XTest at a random phase of the frame and polls a 4 x 4 box).
#   scripts/input_latency.sh [ROUNDS]      (default 30 moves and 30 clicks)
# GAME=path runs another build of the game (for a before and after).
# Move: the pointer goes between the hall and the panel, and the hall's
# floor takes and loses its hover tint. Click: the chair in the study,
# sitting down and standing up in turn.
# Wanted: a median of at most one frame (16.7 ms).
set -euo pipefail
rounds=${1:-30}
game=${GAME:-build/default/crunchtime}
latency=build/default/input_latency
for p in "$game" "$latency"; do
  [[ -x $p ]] || { echo "$p is missing: build first (cmake --build --preset default)" >&2; exit 1; }
done
latency=$(realpath "$latency")
set -- "$(realpath "$game")"
source "$(dirname "$0")/../tests/window/lib.bash"

wt_enter_scratch
wt_start_display
wt_launch "$1"
wt_find_window
wt_move 620 20
wt_wait_frame "the hall's plain floor" wt_rgb_is 350 252 "25 30 40"
# The box sits up and left of the pointer, clear of its sprite.
"$latency" "$WT_WIN" move 357 259 620 20 346 248 "$rounds" | ${LATENCY_FILTER:-tail -1}
wt_move 137 116
sleep 0.2
"$latency" "$WT_WIN" click 137 116 110 100 "$rounds" | ${LATENCY_FILTER:-tail -1}
wt_key Escape
wt_expect_exit0 "the game after Escape"
