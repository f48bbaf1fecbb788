#!/usr/bin/env bash
# The game itself in a real window under Xvfb: real pointer, wheel and key
# events from xdotool, and what a player would see read back from the
# screen. $1 is the game binary; the checks are in game_checks.bash.
#
# CRUNCHTIME_SAVE_SCREENSHOT=FILE also saves the start-up scene with a hover
# label to FILE (for the README).
WT_DEADLINE=${WT_DEADLINE:-30} # generous: CI runs this on a busy machine
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/game_checks.bash"

game=$WT_BUILD/$(basename "$1")
shot=${CRUNCHTIME_SAVE_SCREENSHOT:-}
[[ -z $shot || $shot == /* ]] || shot=$PWD/$shot
[[ -d gfx ]] || wt_fail "run from the repo root: gfx/ is missing"
GC_GAME=("$game")

wt_start_display
gc_play_folder
gc_launch
gc_start_scene
gc_hover_and_select
gc_items_and_menus
gc_zoom_in wt_wheel 1
gc_escape
wt_log "played: window, start-up scene, hover, rooms, items, menu, zoom, Escape"
gc_keys "$PWD/run.txt"
wt_log "played by keys: Tab, Shift+Tab, Enter, Space, an arrow"
GC_GAME=("$WT_BUILD/crunchtime_calm")
gc_keys_run "$PWD"
GC_GAME=("$game")
wt_log "a whole run won by keys alone"
gc_kept_run "$PWD/run.txt" signal
wt_log "the run kept across Escape and SIGTERM, a damaged one dropped"

gc_broken_pictures missing truncated not-a-bmp

wt_log "passed"
