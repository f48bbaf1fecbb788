# The game's checks in a real window, shared by the game tests of every
# build that has one (tests/window/game_test.sh, tests/win32/wine_game_test.sh).
# Sourced after lib.bash, with GC_GAME set to the command that starts the
# game (an array) and `shot` to a file for the README screenshot, or empty.
#
# Window pixel = (world + view offset) * zoom, with the offset (195, 165) and
# the zoom 1.4 at the start. Items are pictures drawn at half size.

# This folder, whatever folder the test moves into.
GC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Colours.
floor='b == 40 && (r == 25 || r == 55) && (g == 30 || g == 55)'
not_floor="!($floor)"
black='r == 0 && g == 0 && b == 0'
white='r == 255 && g == 255 && b == 255'
green='r == 0 && g == 255 && b == 0'
panel='r == 0 && g == 255 && b == 155'

# The hover label is white text with a one-pixel black outline, so the
# pixel left of each white run is pure black; the pictures and floors where
# we point have no pure black, so this finds the label and nothing else.
# label_at X Y: the label of a pointer at (X, Y) is shown.
label_at() {
  local n
  n=$(wt_rows "$(($2 - 21))" 18 | awk -v x0="$1" '
    {
      for (x = x0; x < x0 + 63; x++) {
        i = 3 * x + 2
        if ($i == 255 && $(i + 1) == 255 && $(i + 2) == 255 && $(i - 3) == 0 && $(i - 2) == 0 && $(i - 1) == 0) n++
      }
    }
    END { print n + 0 }')
  ((n >= 6))
}

# hover X Y WHAT: moves the pointer there and waits for the label. Item hit
# tests use the pointer position of the frame before, so once the label
# shows, a click lands on the item.
hover() {
  wt_move "$1" "$2"
  wt_wait_frame "the hover label of $3 at ($1, $2)" label_at "$1" "$2"
}

changed() { [[ $(wt_sig "${@:2}") != "$1" ]]; }


# Play in a folder of our own: gfx/, sfx/ and no high-score file.
gc_play_folder() {
  play=$WT_TMP/play
  mkdir -p "$play"
  cp -R gfx sfx "$play/"
  cd "$play" || wt_fail "cannot enter $play"
}

# Starts the game and waits for its window.
gc_launch() {
  wt_launch "${GC_GAME[@]}"
  wt_find_window
  # The pointer rests over the panel, where no room lies below.
  wt_move 620 20
}

# The window and the start-up scene.
gc_start_scene() {
  # --- The window.
  [[ $(wt_title) == "Halvorin Application" ]] || wt_fail "caption is '$(wt_title)'"
  [[ $WT_W == 640 && $WT_H == 480 ]] || wt_fail "client area is ${WT_W}x$WT_H"

  # --- The start-up scene: the study's floor (world (0, -100)) selected, the
  # hall's plain, the panel with its text, the score line.
  start_floors() { wt_rgb_is 273 91 "25 55 40" && wt_rgb_is 357 259 "25 30 40"; }
  wt_wait_frame "the study's and the hall's floors at (273, 91) and (357, 259)" start_floors
  wt_at_least $((240 * 480 * 3 / 4)) 400 0 240 480 "$panel" || wt_fail "no panel at x >= 400"
  wt_none 0 0 400 480 "$panel" || wt_fail "panel colour left of x 400"
  wt_at_least 20 420 300 40 16 "$black" || wt_fail "no STATS text in the panel"
  wt_at_least 40 410 20 96 16 "$black" || wt_fail "no story text in the panel"
  wt_at_least 30 10 465 160 15 "$white" || wt_fail "no score line"
  # The hall's pictures are hidden while the study is selected.
  hall_me=(282 282 55 77)
  doorphone=(340 312 27 72) # the part of it right of the narrator, inside the walls
  wt_none "${hall_me[@]}" "$not_floor" || wt_fail "the hall's narrator shows before the hall is selected"
  wt_none "${doorphone[@]}" "$not_floor" || wt_fail "the door phone shows before the hall is selected"
}

# Hovering over a room and selecting one, then the study again.
gc_hover_and_select() {
  # --- Hover tint: the hall turns redder under the pointer, and back.
  hover 357 259 "the hall"
  wt_rgb_is 357 259 "55 30 40" || wt_fail "the hovered hall is $(wt_rgb 357 259)"
  wt_move 620 20 # over the panel, no room below
  wt_wait_frame "the hall's floor to lose its hover tint" wt_rgb_is 357 259 "25 30 40"

  # --- Selecting the hall: it turns green, the study loses its tint, and the
  # hall's pictures appear.
  hall_selected() {
    wt_rgb_is 357 259 "55 55 40" && wt_rgb_is 273 91 "25 30 40" &&
      wt_at_least 300 "${hall_me[@]}" "$not_floor" && wt_at_least 200 "${doorphone[@]}" "$not_floor"
  }
  wt_click 357 259
  wt_wait_frame "the hall selected with its pictures" hall_selected

  # --- Back in the study; the hall's pictures go.
  study_selected() {
    wt_rgb_is 273 91 "55 55 40" && wt_rgb_is 357 259 "25 30 40" &&
      wt_none "${hall_me[@]}" "$not_floor" && wt_none "${doorphone[@]}" "$not_floor"
  }
  wt_click 273 91
  wt_wait_frame "the study selected again" study_selected
}

# Clicks on items, the menu and the alert.
gc_items_and_menus() {
  # --- A click on the narrator (world (-52, -114), 27.5 x 55.5) posts a
  # green feed line at the top left, lowers self esteem and slumps him.
  narrator=(200 72 38 77)
  feed0=(10 19 360 18)
  esteem=(420 400 200 16)
  hover 219 115 "the narrator"
  if [[ -n $shot ]]; then
    wt_screenshot "$shot"
    wt_log "saved $shot"
  fi
  wt_none "${feed0[@]}" "$green" || wt_fail "a feed line before any click"
  before_esteem=$(wt_sig "${esteem[@]}")
  before_narrator=$(wt_sig "${narrator[@]}")
  xdotool click 1
  narrator_clicked() {
    wt_at_least 30 "${feed0[@]}" "$green" && changed "$before_esteem" "${esteem[@]}" &&
      changed "$before_narrator" "${narrator[@]}"
  }
  wt_wait_frame "the feed line, lower self esteem and the slumped narrator" narrator_clicked

  # --- Sit down: click the chair's seat (world (-129, -114), 64 x 64); its
  # picture changes to him seated and the standing narrator goes.
  chair=(93 72 88 88)
  hover 137 116 "the chair"
  before_chair=$(wt_sig "${chair[@]}")
  before_feed=$(wt_sig "${feed0[@]}")
  xdotool click 1
  seated() {
    changed "$before_chair" "${chair[@]}" && wt_none 200 115 40 34 "$not_floor" &&
      changed "$before_feed" "${feed0[@]}" && wt_at_least 30 "${feed0[@]}" "$green"
  }
  wt_wait_frame "the seated narrator and his feed line" seated

  # --- Work: the desk's front edge, left of the chair (world (-149, -154),
  # 94 x 61.5), opens the "Do what?" menu: a white title bar and red rows.
  red='r == 255 && g == 0 && b == 0'
  menu_open() {
    wt_rgb_is 30 60 "255 255 255" && wt_rgb_is 250 70 "255 255 255" && wt_rgb_is 285 100 "255 0 0" &&
      wt_rgb_is 52 78 "255 0 0" && wt_rgb_is 285 230 "255 0 0" &&
      wt_at_least 20 50 50 64 16 "$red" && wt_at_least 40 55 80 200 16 "$white"
  }
  open_menu() {
    wt_move 620 20
    hover 80 82 "the work station"
    xdotool click 1
    wt_wait_frame "the \"Do what?\" menu" menu_open
  }
  # The alert: a black box with a red frame and red text, a framed OK button.
  alert_shown() {
    wt_rgb_is 160 200 "255 0 0" && wt_rgb_is 480 200 "255 0 0" && wt_rgb_is 300 120 "255 0 0" &&
      wt_rgb_is 300 130 "0 0 0" && wt_rgb_is 170 290 "0 0 0" && wt_rgb_is 280 390 "255 0 0" &&
      wt_rgb_is 300 400 "0 0 0" && wt_at_least 10 250 180 120 16 "$red" && ! wt_rgb_is 30 60 "255 255 255"
  }
  alert_gone() { ! wt_rgb_is 300 130 "0 0 0" && ! wt_rgb_is 160 200 "255 0 0"; }
  dismiss_alert() {
    wt_click 320 240
    wt_wait_frame "the alert to close after a click" alert_gone
  }
  time_left=(420 450 200 16)

  open_menu
  before_time=$(wt_sig "${time_left[@]}")
  # "Get work done (3 hours)": the menu closes and time passes, or the door
  # bell or updates cut the work short with an alert. Both are fine.
  worked() {
    ! wt_rgb_is 30 60 "255 255 255" && { changed "$before_time" "${time_left[@]}" || alert_shown; }
  }
  wt_click 100 100
  wt_wait_frame "the menu to close and the hours to pass" worked
  wt_grab || wt_fail "cannot read the window"
  if alert_shown; then
    wt_log "the work was cut short by an alert"
    dismiss_alert
  else
    wt_log "worked without interruption"
  fi

  # --- "Buy pizza (DKR 150,-)" with no money: an alert, and no time passes.
  open_menu
  before_time=$(wt_sig "${time_left[@]}")
  wt_click 100 150
  wt_wait_frame "the alert refusing the pizza" alert_shown
  dismiss_alert
  if changed "$before_time" "${time_left[@]}"; then wt_fail "time passed for a refused pizza"; fi
}

# gc_zoom_in COMMAND...: the command zooms in one step.
gc_zoom_in() {
  # --- Zoom: one step in (the command given: a wheel notch away from the
  # user, a key) scales about the top-left corner, so the study's right edge
# moves right over the living room.
  wt_move 620 20
  wt_wait_frame "the living room's floor at (380, 91)" wt_rgb_is 380 91 "25 30 40"
  "$@"
  wt_wait_frame "the study under (380, 91) after zooming in" wt_rgb_is 380 91 "25 55 40"
  wt_rgb_is 402 2 "0 255 155" || wt_fail "the panel moved with the zoom"
}

# Escape ends the program with status 0.
gc_escape() {
  # --- Escape ends the program.
  wt_key Escape
  wt_expect_exit0 "after Escape"
}

# gc_kept_run FILE [signal]: the run outlives the program. Escape keeps it in
# FILE, the next start goes on where it stood and says so in the feed (and,
# with "signal", SIGTERM keeps it too); a damaged FILE is dropped with a
# line in the feed, and a fresh run starts.
gc_kept_run() {
  local file=$1 chair=(93 72 88 88) feed=(10 19 360 18) fresh seated
  rm -f "$file"
  gc_launch
  start_floor() { wt_rgb_is 273 91 "25 55 40"; }
  wt_wait_frame "the first frame" start_floor
  fresh=$(wt_sig "${chair[@]}")
  hover 137 116 "the chair"
  xdotool click 1
  sat() { changed "$fresh" "${chair[@]}"; }
  wt_wait_frame "him seated" sat
  wt_move 620 20
  unlabelled() { ! label_at 137 116; }
  wt_wait_frame "the chair's label gone" unlabelled
  seated=$(wt_sig "${chair[@]}")
  gc_escape
  [[ -s $file ]] || wt_fail "Escape kept no run in $file"

  said() { wt_at_least 30 "${feed[@]}" "$green"; }
  gc_launch
  resumed() { [[ $(wt_sig "${chair[@]}") == "$seated" ]] && said; }
  wt_wait_frame "the run going on: him seated, and the feed's line" resumed
  if [[ ${2:-} == signal ]]; then
    rm -f "$file"
    kill -TERM "$WT_PID"
    wt_expect_exit0 "after SIGTERM"
    [[ -s $file ]] || wt_fail "SIGTERM kept no run in $file"
  else
    gc_escape
  fi

  printf 'crunchtime-run 2-0000000000000000 0\nnot a run\n' >"$file"
  gc_launch
  dropped() { [[ $(wt_sig "${chair[@]}") == "$fresh" ]] && said; }
  wt_wait_frame "a fresh run and the feed's line for the damaged one" dropped
  gc_escape
  [[ ! -s $WT_TMP/err ]] || wt_fail "the game wrote to stderr: $(cat "$WT_TMP/err")"
  rm -f "$file"
}

# gc_keys FILE (the kept run's): played by keys alone in a fresh run. Tab twice selects the
# chair (the study's things come first, in the item table's order) and
# Enter sits him down; Tab twice and Space stand him up; Shift+Tab goes
# round to the last thing, the bathroom, whose click says so in the feed;
# an arrow moves the view a step.
gc_keys() {
  local file=$1 feed=(10 19 360 18) before
  rm -f "$file"
  gc_launch
  start_floor() { wt_rgb_is 273 91 "25 55 40"; }
  wt_wait_frame "the first frame" start_floor
  said() { changed "$before" "${feed[@]}" && wt_at_least 30 "${feed[@]}" "$green"; }
  before=$(wt_sig "${feed[@]}")
  wt_key Tab Tab Return
  wt_wait_frame "his feed line on sitting down by Tab, Tab, Enter" said
  wt_grab || wt_fail "cannot read the window"
  # Each step below starts from no selection: the pointer moved (wt_key
  # rests it at (1, 1)), so the pointer led again.
  before=$(wt_sig "${feed[@]}")
  wt_move 620 20
  wt_key Tab Tab space
  wt_wait_frame "his feed line on standing up by Tab, Tab, Space" said
  wt_grab || wt_fail "cannot read the window"
  before=$(wt_sig "${feed[@]}")
  wt_move 620 20
  wt_key shift+Tab Return
  wt_wait_frame "the bathroom's feed line after Shift+Tab, Enter" said
  wt_key Left
  moved() { ! wt_rgb_is 273 91 "25 55 40"; }
  wt_wait_frame "the view moved by the Left arrow" moved
  gc_escape
  rm -f "$file"
}

# gc_keys_run GAME FOLDER: the game of calm chance (crunchtime_calm) in
# FOLDER, with no best score and no kept run, played by the keys of
# tests/window/keys_run.txt typed one at a time: the whole run is won, the
# last Enter ends the game on its end screen, and the score is kept.
# GC_KEYS_SHOTS=PREFIX keeps the window after each key as PREFIX-NN.png.
gc_keys_run() {
  local folder=$1 script score keys n=0 k
  script=$GC_DIR/keys_run.txt
  score=$(sed -n 's/^score //p' "$script")
  keys=$(grep -v -e '^#' -e '^score' "$script")
  rm -f "$folder/highscore.txt" "$folder/run.txt"
  gc_launch
  start_floor() { wt_rgb_is 273 91 "25 55 40"; }
  wt_wait_frame "the first frame" start_floor
  wt_move 1 1 # out of the way, moved once, before the first key
  xdotool windowfocus "$WT_WIN"
  # One key at a time, with frames between, as a hand types.
  for k in $keys; do
    xdotool key --delay 0 "$k"
    sleep 0.15
    n=$((n + 1))
    # (after the last key there is no window left to keep)
    [[ -z ${GC_KEYS_SHOTS:-} ]] || wt_screenshot "$(printf '%s-%02d.png' "$GC_KEYS_SHOTS" "$n")" 2>/dev/null || true
  done
  wt_expect_exit0 "after the run's $n keys (the last one ends it on its end screen)"
  [[ $(tr -d '\r\n' <"$folder/highscore.txt") == "$score" ]] ||
    wt_fail "the keys' run kept '$(cat "$folder/highscore.txt" 2>/dev/null)', not $score"
  [[ ! -e $folder/run.txt ]] || wt_fail "the won run is still kept"
}

# gc_broken_pictures FAULT...: missing, truncated, not-a-bmp.
gc_broken_pictures() {
  # --- A broken picture stops the start-up: one line on stderr naming the
  # file, a non-zero status and no crash. SDL also shows a message box on the
  # display, which keeps the program alive until a player answers it. Bare
  # Xvfb has no window manager to give the box the keyboard, so we do.
  no_windows() { [[ -z $(xdotool search --onlyvisible --name '^Halvorin Application$' 2>/dev/null) ]]; }
  settled() {
    wt_alive "$WT_PID" || return 0
    [[ -n $WT_WIN ]] || WT_WIN=$(xdotool search --onlyvisible --name '^Halvorin Application$' 2>/dev/null | head -n1)
    [[ -n $WT_WIN && -n $(wt_other_windows) ]]
  }
  # Under Wine the box has the game window's caption, so either may be
  # $WT_WIN; Return goes to both, and the game reads no Return.
  answer_box() {
    local w
    for w in $(wt_other_windows) $WT_WIN; do
      xdotool windowfocus "$w" 2>/dev/null || true
      xdotool key Return
    done
    wt_wait_gone "$WT_PID" 2
  }
  for fault in "$@"; do
    dir=$WT_TMP/$fault
    mkdir -p "$dir"
    cp -R "$play/gfx" "$dir/"
    picture=$dir/gfx/table.bmp
    case $fault in
      missing) rm "$picture" ;;
      truncated) head -c 60 "$play/gfx/table.bmp" >"$picture" ;;
      not-a-bmp) printf 'This is not a picture.\n' >"$picture" ;;
    esac
    wt_poll "$WT_DEADLINE" no_windows || wt_fail "the last run's window stays"
    # GC_BESIDE: a program that reads its pictures beside itself (the
    # Windows one) is copied in beside them and started from GC_START_IN.
    local game=("${GC_GAME[@]}")
    if [[ -n ${GC_BESIDE:-} ]]; then
      cp "$GC_BESIDE" "$dir/"
      game[-1]=$dir/$(basename "$GC_BESIDE")
    fi
    cd "${GC_START_IN:-$dir}" || wt_fail "cannot enter ${GC_START_IN:-$dir}"
    wt_launch "${game[@]}"
    wt_poll "$WT_DEADLINE" settled || wt_fail "$fault table.bmp: neither an exit nor a message box"
    box=no
    if wt_alive "$WT_PID"; then
      box=answered
      wt_poll "$WT_DEADLINE" answer_box ||
        wt_fail "$fault table.bmp: the message box did not close on Return"
    fi
    wt_wait_exit || wt_fail "$fault table.bmp: the program did not end"
    ((WT_STATUS != 0 && WT_STATUS < 128)) || wt_fail "$fault table.bmp: status $WT_STATUS"
    if [[ $(wc -l <"$WT_TMP/err") != 1 ]] || ! grep -q 'gfx/table\.bmp' "$WT_TMP/err"; then
      wt_fail "$fault table.bmp: stderr is not one line naming the file"
    fi
    wt_log "$fault table.bmp: status $WT_STATUS, message box $box, stderr: $(cat "$WT_TMP/err")"
  done
}
