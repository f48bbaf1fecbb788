#!/usr/bin/env bash
# The Windows program under Wine on a screen scaled twice (LogPixels 192):
# per-monitor aware, its client area is 1280 x 960 and a click at the
# chair's doubled spot seats him; F11 then shows it full screen at 3x on
# the 2560 x 1600 screen, where a click lands right. $1 is
# crunchtime-windows.zip. Its own Wine prefix, build/windows/wine-dpi, so
# the scale reaches no other test.
root=$(cd "$(dirname "$0")/../.." && pwd)
WT_XSHOT=${WT_XSHOT:-$root/build/default/xshot}
WT_DEADLINE=${WT_DEADLINE:-180}
WT_SCREEN=2560x1600x24
source "$root/tests/window/lib.bash"
source "$root/tests/window/game_checks.bash"

zip=$WT_BUILD/$(basename "$1")
[[ -f $zip ]] || wt_fail "$zip is missing (make windows)"
export WINEPREFIX=$root/build/windows/wine-dpi

wine_cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || wineserver -k 2>/dev/null || true
  wt_cleanup
}
trap wine_cleanup EXIT
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true

wt_start_display
# 192 dots per inch: the desktop at 200 %.
for key in 'HKCU\Control Panel\Desktop' \
  'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  "$root/scripts/wine.sh" reg add "$key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
    wt_fail "cannot set LogPixels in $WINEPREFIX"
done
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true

unzip -q "$zip" -d "$WT_TMP" || wt_fail "cannot unpack $zip"
cd "$WT_TMP/crunchtime" || wt_fail "cannot enter the unpacked folder"
wt_launch "$root/scripts/wine.sh" "$WT_TMP/crunchtime/crunchtime.exe"
wt_find_window
sized() { wt_geometry && [[ ${WT_W}x$WT_H == 1280x960 ]]; }
wt_poll "$WT_DEADLINE" sized || wt_fail "the client area is ${WT_W}x$WT_H at 192 dpi, not 1280x960"

S=2 X0=0 Y0=0
at() { echo $((S * $1 + X0)) $((S * $2 + Y0)); }
wt_wait_frame "the panel at 2x" wt_grab_and wt_at_least 400 $(at 400 200) 20 20 "$panel"
chair=($(at 93 72) 176 176)
hover $(at 137 116) "the chair at 2x"
before=$(wt_sig "${chair[@]}")
xdotool click 1
wt_wait_frame "the chair, clicked at its doubled spot" changed "$before" "${chair[@]}"
if [[ -n ${CRUNCHTIME_SAVE_SHOTS:-} ]]; then wt_screenshot "$CRUNCHTIME_SAVE_SHOTS/wine-2x.png"; fi

wt_key F11
full() { wt_geometry && [[ ${WT_W}x$WT_H == 2560x1600 ]]; }
wt_poll "$WT_DEADLINE" full || wt_fail "F11: the window is ${WT_W}x$WT_H, not the screen's 2560x1600"
S=3 X0=320 Y0=80
wt_wait_frame "the game at 3x in the middle" wt_grab_and wt_at_least 400 $(at 400 200) 20 20 "$panel"
wt_none 0 0 320 1600 "!($black)" || wt_fail "the left margin is not black"
chair=($(at 93 72) 264 264)
wt_grab
before=$(wt_sig "${chair[@]}")
hover $(at 137 116) "the chair at 3x"
xdotool click 1
wt_wait_frame "the chair, clicked in full screen" changed "$before" "${chair[@]}"
wt_key Escape
wt_expect_exit0
wt_log "passed"
