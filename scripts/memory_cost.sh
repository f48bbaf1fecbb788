#!/usr/bin/env bash
# Peak resident memory of the real game over a whole scripted run, against
# its yardstick: the start-up's peak plus the surface of the screen it goes
# full screen on (2560 * 1600 * 4 bytes), and nothing more.
#   scripts/memory_cost.sh [ROUNDS]          (default 3)
#   BASELINE=other/crunchtime scripts/memory_cost.sh [ROUNDS]
# Run it from the repo root: the game plays in a scratch folder with its
# gfx/ linked in, and each run starts a fresh game there.
#
# X11: Xvfb at 2560 x 1600 with a small window manager (full screen is its
# to give). The game starts at 1x; its peak (VmHWM of the process this
# script started) is read a second after the first frame; then it plays
# some hours by clicks and zooms in and out, goes full screen (F11: 3x) and
# does the same there, and back; the peak is read at each stage. Each round
# runs it twice, with sound and with sound off (the first cue opens the
# sound device, or finds there is none), in turns.
#
# Wayland (when weston is installed): the same run by keys in weston nested
# in Xvfb (pixman, one output of 2560 x 1600 at scale 1). With BASELINE,
# that build's runs alternate with this one's, once as it is and once with
# SDL_FRAMEBUFFER_ACCELERATION=opengles2 (the other renderer SDL can make
# its window surface with there), the order turned each round.
#
# MEMORY_COST_ONLY=x11 or wayland runs one part; MEMORY_COST_MAPS=PREFIX
# keeps /proc/PID/smaps at each stage as PREFIX.STAGE. CPU is the kernel's
# per-thread count for the game's process alone.
set -euo pipefail
rounds=${1:-3}
game=build/default/crunchtime
[[ -x $game ]] || { echo "$game is missing: build first (cmake --build --preset default)" >&2; exit 1; }
baseline=${BASELINE:+$(realpath "$BASELINE")}
game=$(realpath "$game")
set -- "$game"
WT_SCREEN=2560x1600x24
WT_DEADLINE=${WT_DEADLINE:-30}
source "$(dirname "$0")/../tests/window/lib.bash"
wt_enter_scratch

surface_kb=$((2560 * 1600 * 4 / 1024))
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
# What is resident now, by kind (to stderr).
breakdown() {
  printf '  %s: resident now %s MB: heap and stacks %s, files %s, shared memory %s\n' "$1" \
    "$(mb "$(status_kb "$WT_PID" VmRSS)")" "$(mb "$(status_kb "$WT_PID" RssAnon)")" \
    "$(mb "$(status_kb "$WT_PID" RssFile)")" "$(mb "$(status_kb "$WT_PID" RssShmem)")" >&2
  if [[ -n ${MEMORY_COST_MAPS:-} ]]; then
    cp "/proc/$WT_PID/smaps" "$MEMORY_COST_MAPS.${1// /_}"
  fi
}
# A fresh game: no kept run, no best score; sound as given (on or off).
fresh_run() {
  rm -f run.txt highscore.txt
  echo "$1" >sound.txt
}
# Pixels of the panel's green in the last grab (the pattern lies across
# two pixels only by chance, and rarely).
panel_pixels() {
  /usr/bin/python3 -c 'import sys; print(open(sys.argv[1], "rb").read().count(b"\x00\xff\x9b"))' \
    "$WT_TMP/frame.rgb"
}
panel_at_least() { wt_grab && (($(panel_pixels) >= $1)); }
# The panel is 240 x 480 game pixels, over half of them green.
wait_panel() {
  wt_poll "$WT_DEADLINE" panel_at_least $((240 * 480 * $1 * $1 / 2)) ||
    wt_fail "the panel at $1x did not show"
}
# Medians of the columns of the lines on stdin, one line.
medians() {
  local lines col n i out=()
  lines=$(cat)
  n=$(head -n1 <<<"$lines" | wc -w)
  for ((i = 1; i <= n; ++i)); do
    col=$(awk -v i="$i" '{ print $i }' <<<"$lines" | sort -n)
    out+=("$(awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }' <<<"$col")")
  done
  echo "${out[*]}"
}

# Game pixel (x, y) at the scale of the moment: (S*x + X0, S*y + Y0).
S=1 X0=0 Y0=0
click_at() {
  wt_move $((S * $1 + X0)) $((S * $2 + Y0))
  sleep 0.1 # a frame or two: hit tests use the pointer of the frame before
  xdotool click 1
  sleep 0.1
}
# Some hours at the desk: the work station's menu, "Get work done (3
# hours)", and a click where an alert's OK would be (the door bell and the
# updates cut work short), three times; then the view zoomed in and out.
play_hours() {
  local i
  for i in 1 2 3; do
    click_at 80 82
    click_at 100 100
    click_at 320 240
  done
  wt_key Prior Prior Prior Next Next Next
}
# F11, then the window at W x H, the game at scale S with its top-left at
# (X, Y), and some hours played there.
screen_then_play() {
  wt_key F11
  sized() { wt_geometry && [[ ${WT_W}x$WT_H == "$1x$2" ]]; }
  wt_poll "$WT_DEADLINE" sized "$1" "$2" || wt_fail "F11: the window is ${WT_W}x$WT_H, not $1x$2"
  S=$3 X0=$4 Y0=$5
  wait_panel "$3"
  play_hours
}


# One X11 run with sound $1: prints "startup at_1x full_3x whole cpu_ms"
# (KB, ms).
x11_run() {
  local startup at_1x full whole cpu
  fresh_run "$1"
  S=1 X0=0 Y0=0
  wt_launch "$game"
  wt_find_window
  wait_panel 1
  sleep 1
  startup=$(status_kb "$WT_PID" VmHWM)
  breakdown "X11, sound $1, start-up"
  click_at 137 116 # the chair: he sits down
  play_hours
  at_1x=$(status_kb "$WT_PID" VmHWM)
  breakdown "X11, sound $1, played at 1x"
  screen_then_play 2560 1600 3 320 80
  full=$(status_kb "$WT_PID" VmHWM)
  breakdown "X11, sound $1, full screen at 3x"
  screen_then_play 640 480 1 0 0
  whole=$(status_kb "$WT_PID" VmHWM)
  # The kernel sums resident pages per thread and catches up now and then:
  # a later reading can come out a little below an earlier one.
  whole=$(printf '%s\n' "$at_1x" "$full" "$whole" | sort -n | tail -n1)
  cpu=$(($(wt_cpu_ns "$WT_PID") / 1000000))
  wt_key Escape
  wt_expect_exit0 "after Escape"
  echo "$startup $at_1x $full $whole $cpu"
}

wt_start_display
wt_need evilwm xprop
evilwm -fn fixed >"$WT_TMP/wm.log" 2>&1 &
WT_PIDS="$WT_PIDS $!"
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wt_poll "$WT_DEADLINE" wm_ready || { cat "$WT_TMP/wm.log" >&2; wt_fail "evilwm did not start"; }

echo "load: $(uptime)"
if [[ ${MEMORY_COST_ONLY:-} != wayland ]]; then
  declare -A x11=()
  for ((r = 1; r <= rounds; ++r)); do
    order=(on off)
    ((r % 2)) || order=(off on)
    for sound in "${order[@]}"; do
      line=$(x11_run "$sound")
      x11[$sound]+="$line"$'\n'
      read -r s a f w c <<<"$line"
      printf 'X11 round %d, sound %s: start-up %s MB, played at 1x %s MB, full screen at 3x %s MB, whole run %s MB: %.3f of start-up + surface (%s MB), CPU %d ms\n' \
        "$r" "$sound" "$(mb "$s")" "$(mb "$a")" "$(mb "$f")" "$(mb "$w")" \
        "$(awk -v w="$w" -v t=$((s + surface_kb)) 'BEGIN { print w / t }')" "$(mb $((s + surface_kb)))" "$c"
    done
  done
  for sound in on off; do
    read -r s a f w c < <(printf '%s' "${x11[$sound]}" | medians)
    ratio=$(printf '%s' "${x11[$sound]}" | awk -v k="$surface_kb" '{ print $4 / ($1 + k) }' | medians)
    printf 'X11, sound %s, medians of %d: start-up %s MB, whole run at 1x %s MB, with full screen at 3x %s MB; start-up + surface (%s MB) %s MB; the whole run against it %.3f (%+.1f MB), CPU %d ms\n' \
      "$sound" "$rounds" "$(mb "$s")" "$(mb "$a")" "$(mb "$w")" "$(mb "$surface_kb")" \
      "$(mb $((s + surface_kb)))" "$ratio" "$(awk -v d=$((w - s - surface_kb)) 'BEGIN { print d / 1024 }')" "$c"
  done
  echo "load: $(uptime)"
fi

[[ ${MEMORY_COST_ONLY:-} != x11 ]] || exit 0
command -v weston >/dev/null || { echo "no weston: the Wayland part is skipped"; exit 0; }
export XDG_RUNTIME_DIR=$WT_TMP/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --width=2560 --height=1600 --scale=1 --use-pixman \
  --socket=crunchtime-mem --idle-time=0 --no-config >"$WT_TMP/weston.log" 2>&1 &
WT_PIDS="$WT_PIDS $!"
wt_poll "$WT_DEADLINE" test -S "$XDG_RUNTIME_DIR/crunchtime-mem" ||
  { cat "$WT_TMP/weston.log" >&2; wt_fail "weston did not start"; }
compositor() {
  WT_WIN=$(xdotool search --onlyvisible --class 'Weston Compositor' 2>/dev/null | head -n1)
  [[ -n $WT_WIN ]]
}
wt_poll "$WT_DEADLINE" compositor || wt_fail "weston's window did not appear"
weston_win=$WT_WIN
wt_geometry

# Keys go to weston's window, which hands them to the game it focused.
wl_key() {
  xdotool mousemove 5 5
  xdotool windowfocus "$weston_win"
  xdotool key "$@"
  sleep 0.2
}
# One Wayland run of variant $1 (game, baseline, baseline-gles2): prints
# "startup whole cpu_ms".
wl_run() {
  local startup full whole cpu program=$game extra=()
  [[ $1 == game ]] || program=$baseline
  [[ $1 != *gles2 ]] || extra=(SDL_FRAMEBUFFER_ACCELERATION=opengles2)
  fresh_run on
  wt_launch env -u DISPLAY -u SDL_FRAMEBUFFER_ACCELERATION WAYLAND_DISPLAY=crunchtime-mem \
    "${extra[@]}" "$program"
  WT_WIN=$weston_win
  wait_panel 1
  sleep 1
  startup=$(status_kb "$WT_PID" VmHWM)
  breakdown "Wayland, $1, start-up"
  wl_key Tab Tab Return Prior Prior Prior Next Next Next
  wl_key F11
  wait_panel 3
  wl_key Prior Prior Prior Next Next Next
  full=$(status_kb "$WT_PID" VmHWM)
  breakdown "Wayland, $1, full screen at 3x"
  wl_key F11
  wait_panel 1
  wl_key Prior Next
  whole=$(printf '%s\n' "$full" "$(status_kb "$WT_PID" VmHWM)" | sort -n | tail -n1)
  cpu=$(($(wt_cpu_ns "$WT_PID") / 1000000))
  wl_key Escape
  wt_expect_exit0 "Escape on Wayland"
  [[ ! -s $WT_TMP/err ]] || sed 's/^/  stderr: /' "$WT_TMP/err" >&2
  echo "$startup $whole $cpu"
}

variants=(game)
[[ -z $baseline ]] || variants+=(baseline baseline-gles2)
declare -A wl=()
for ((r = 1; r <= rounds; ++r)); do
  order=("${variants[@]}")
  ((r % 2)) || order=($(printf '%s\n' "${variants[@]}" | tac))
  for v in "${order[@]}"; do
    line=$(wl_run "$v")
    wl[$v]+="$line"$'\n'
    read -r s w c <<<"$line"
    printf 'Wayland round %d, %s: start-up %s MB, whole run with full screen at 3x %s MB: %.3f of start-up + surface, CPU %d ms\n' \
      "$r" "$v" "$(mb "$s")" "$(mb "$w")" "$(awk -v w="$w" -v t=$((s + surface_kb)) 'BEGIN { print w / t }')" "$c"
  done
done
for v in "${variants[@]}"; do
  read -r s w c < <(printf '%s' "${wl[$v]}" | medians)
  ratio=$(printf '%s' "${wl[$v]}" | awk -v k="$surface_kb" '{ print $2 / ($1 + k) }' | medians)
  printf 'Wayland, %s, medians of %d: start-up %s MB, whole run with full screen at 3x %s MB; against start-up + surface %.3f, CPU %d ms\n' \
    "$v" "$rounds" "$(mb "$s")" "$(mb "$w")" "$ratio" "$c"
done
if [[ -n $baseline ]]; then
  for v in baseline baseline-gles2; do
    paste -d' ' <(printf '%s' "${wl[game]}") <(printf '%s' "${wl[$v]}") |
      awk '{ print $1 / $4, $2 / $5 }' | medians | {
      read -r a b
      printf 'Wayland, this build against %s, medians of the rounds'"'"' ratios: start-up %.2f, whole run %.2f\n' "$v" "$a" "$b"
    }
  done
fi
echo "load: $(uptime)"
