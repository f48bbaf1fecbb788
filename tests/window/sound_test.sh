#!/usr/bin/env bash
# The game's sound in a real window under Xvfb, through SDL's disk audio
# driver (what would go to the speakers goes to a file instead): the kettle
# is heard, M turns sound off at once, and the game remembers that at its
# next start. $1 is the game binary.
WT_DEADLINE=${WT_DEADLINE:-30} # generous: CI runs this on a busy machine
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/game_checks.bash"

game=$WT_BUILD/$(basename "$1")
[[ -d sfx ]] || wt_fail "run from the repo root: sfx/ is missing"
GC_GAME=("$game")
wt_need python3

audio=$WT_TMP/audio.raw
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio

# The loudest sample in the file (16-bit mono, as the game opens the device).
peak() {
  python3 -c 'import array, sys
a = array.array("h", open(sys.argv[1], "rb").read()[: (1 << 20)] or b"\0\0")
print(max(abs(v) for v in a))' "$audio"
}
heard() { [[ -s $audio ]] && (($(peak) > 3000)); }

# The kettle (world (-170, 0), 32 x 32) in the kitchen (world (-100, 50)).
# Coffee may bring the notice that he has had too much: a click on the
# panel takes it away, and the kettle's label shows again once it is gone.
kettle=(40 236 36 36)
click_kettle() {
  local before
  hover 57 253 "the kettle"
  before=$(wt_sig "${kettle[@]}")
  xdotool click 1
  wt_wait_frame "the kettle to turn" changed "$before" "${kettle[@]}"
  wt_click 620 20
}

wt_start_display
gc_play_folder
gc_launch
wt_click 133 301
[[ ! -e $audio ]] || wt_fail "the audio device was open before anything happened"
threads() { ls "/proc/$WT_PID/task" | wc -l; }
idle_threads=$(threads)
click_kettle # coffee
wt_poll "$WT_DEADLINE" heard || wt_fail "no coffee heard: peak $(peak) in $(stat -c %s "$audio" 2>/dev/null) bytes"
wt_log "the kettle heard: peak $(peak), threads $(threads) (idle $idle_threads)"
# Once it has played, the device closes: no audio thread is left to wake
# the idle game.
idle_again() { (($(threads) <= idle_threads)); }
wt_poll "$WT_DEADLINE" idle_again || wt_fail "$(threads) threads after the cue, $idle_threads before"

# M: what plays stops, nothing more is heard, and the choice is kept.
wt_key m
wt_poll "$WT_DEADLINE" grep -qs '^off' sound.txt || wt_fail "M did not keep sound off"
rm -f "$audio"
click_kettle # off
click_kettle # coffee again, unheard: the device is opened in the frame of the click
[[ ! -e $audio ]] || wt_fail "sound after M: peak $(peak)"
wt_key Escape
wt_expect_exit0 "after Escape"

# The next start keeps sound off.
gc_launch
wt_click 133 301
click_kettle
[[ ! -e $audio ]] || wt_fail "sound at the next start after M: peak $(peak)"
[[ ! -s $WT_TMP/err ]] || wt_fail "stderr: $(cat "$WT_TMP/err")"
wt_key Escape
wt_expect_exit0 "after Escape at the next start"

wt_log "passed"
