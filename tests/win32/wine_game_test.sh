#!/usr/bin/env bash
# The Windows program under Wine in Xvfb, driven and read back like the
# Linux game with the same checks (tests/window/game_checks.bash), the
# zoom step by Page Up. $1 is crunchtime-windows.zip: the game plays from
# it unpacked, as a player would. The X11 pixel reader is the native
# build's: WT_XSHOT, by default build/default/xshot.
#
# CRUNCHTIME_SAVE_SCREENSHOT=FILE also saves the scene with a hover label
# to FILE (for the README).
root=$(cd "$(dirname "$0")/../.." && pwd)
WT_XSHOT=${WT_XSHOT:-$root/build/default/xshot}
# Wine's first start in a fresh prefix takes a minute or more.
WT_DEADLINE=${WT_DEADLINE:-180}
source "$root/tests/window/lib.bash"
source "$root/tests/window/game_checks.bash"

zip=$WT_BUILD/$(basename "$1")
shot=${CRUNCHTIME_SAVE_SCREENSHOT:-}
[[ -z $shot || $shot == /* ]] || shot=$PWD/$shot
[[ -d gfx ]] || wt_fail "run from the repo root: gfx/ is missing"
[[ -f $zip ]] || wt_fail "$zip is missing (make windows)"
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wine}

# Wine's session outlives the program; it is bound to our display, so it
# ends before the display does.
wine_cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || wineserver -k 2>/dev/null || true
  wt_cleanup
}
trap wine_cleanup EXIT

# A session left by earlier programs (the tests, run with no display) would
# serve ours too and refuse it a window: end it first. The test runs alone.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true

wt_start_display
# Unpacked where the program's path is longer than Windows' MAX_PATH (over
# 450 characters) and started from another folder, as a shortcut or a
# console may: it still plays from its own folder.
long=$WT_TMP
for part in 1 2 3 4; do long=$long/$(printf "folder-$part-%.0s" {1..12}); done
mkdir -p "$long" "$WT_TMP/elsewhere"
unzip -q "$zip" -d "$long" || wt_fail "cannot unpack $zip"
play=$long/crunchtime
((${#play} > 450)) || wt_fail "the play folder's path is only ${#play} characters"
cd "$WT_TMP/elsewhere" || wt_fail "cannot enter $WT_TMP/elsewhere"
GC_GAME=("$root/scripts/wine.sh" "$play/crunchtime.exe")
gc_launch
gc_start_scene
gc_hover_and_select
gc_items_and_menus
gc_zoom_in wt_key Prior
gc_escape
wt_log "played under Wine: window, start-up scene, hover, rooms, items, menu, Page Up, Escape"

[[ -z $(ls -A "$WT_TMP/elsewhere") ]] || wt_fail "the game left files where it was started"
gc_keys "$play/run.txt"
wt_log "under Wine: played by keys"
cp "$WT_BUILD/crunchtime_calm.exe" "$play/"
GC_GAME=("$root/scripts/wine.sh" "$play/crunchtime_calm.exe")
gc_keys_run "$play"
rm "$play/crunchtime_calm.exe"
GC_GAME=("$root/scripts/wine.sh" "$play/crunchtime.exe")
wt_log "under Wine: a whole run won by keys alone"
gc_kept_run "$play/run.txt"
wt_log "under Wine: the run kept across Escape, a damaged one dropped"

# The program copied beside the broken pictures, started from elsewhere:
# the message names the program's folder.
GC_BESIDE=$play/crunchtime.exe
GC_START_IN=$WT_TMP/elsewhere
gc_broken_pictures missing
[[ $WT_STATUS == 1 ]] || wt_fail "a missing picture: status $WT_STATUS, not 1"
grep -qF "gfx/table.bmp in Z:${WT_TMP//\//\\}\\missing: " "$WT_TMP/err" ||
  wt_fail "the message does not name the program's folder: $(cat "$WT_TMP/err")"

wt_log "passed"
