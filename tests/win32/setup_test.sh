#!/usr/bin/env bash
# The Windows installer under Wine: crunchtime-setup.exe ($1) installs
# silently for the player alone (no administrator), with a Start menu
# entry and an Apps & features entry; the program its shortcut starts
# shows its first frame and keeps its best score in the player's own
# folder; the silent uninstall then leaves nothing of ours but that score.
# Its own Wine prefix, build/windows/wine-setup, so no other test sees the
# install.
root=$(cd "$(dirname "$0")/../.." && pwd)
WT_XSHOT=${WT_XSHOT:-$root/build/default/xshot}
WT_DEADLINE=${WT_DEADLINE:-180} # Wine's first start in a fresh prefix
source "$root/tests/window/lib.bash"

setup=$WT_BUILD/$(basename "$1")
[[ -f $setup ]] || wt_fail "$setup is missing (make windows)"
export WINEPREFIX=$root/build/windows/wine-setup
# No menu entries of Wine's own in the tester's home for our shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
wine=("$root/scripts/wine.sh" --console)
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\crunchtime'

wine_cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  wt_cleanup
}
trap wine_cleanup EXIT
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true

# A Windows folder of the prefix as a path here.
unix_path() { "${wine[@]}" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
win_env() { "${wine[@]}" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
appdata_w=$(win_env APPDATA)
programs_w="$(win_env LOCALAPPDATA)\\Programs\\crunchtime"
[[ $appdata_w == *:* && $programs_w == *:* ]] || wt_fail "no %APPDATA% in the prefix: '$appdata_w'"
programs=$(unix_path "$programs_w")
player=$(unix_path "$appdata_w\\crunchtime")
menu=$(unix_path "$appdata_w\\Microsoft\\Windows\\Start Menu\\Programs")
# What an earlier run that failed midway left.
rm -rf "$programs" "$player" "$menu/crunchtime.lnk"
"${wine[@]}" reg delete "$key" /f >/dev/null 2>&1 || true

# ---------------------------------------------------------------- install

"${wine[@]}" "$setup" /S || wt_fail "the silent install ended with status $?"
for f in crunchtime.exe README.txt installed.txt uninstall.exe; do
  [[ -f $programs/$f ]] || wt_fail "not installed: $programs_w\\$f"
done
(($(ls "$programs/gfx" | wc -l) == $(ls "$root/gfx"/*.bmp | wc -l))) ||
  wt_fail "the installed gfx holds $(ls "$programs/gfx" | wc -l) pictures"
(($(ls "$programs/sfx" | wc -l) == $(ls "$root/sfx"/*.wav | wc -l))) ||
  wt_fail "the installed sfx holds $(ls "$programs/sfx" | wc -l) sounds"
[[ -f $menu/crunchtime.lnk ]] || wt_fail "no Start menu entry in $menu"
entry=$("${wine[@]}" reg query "$key" 2>/dev/null | tr -d '\r')
for value in DisplayName DisplayIcon UninstallString QuietUninstallString; do
  grep -q "^ *$value " <<<"$entry" || wt_fail "the Apps & features entry lacks $value: $entry"
done
grep -qF 'uninstall.exe" /S' <<<"$entry" || wt_fail "no silent uninstall in: $entry"
wt_log "installed in $programs_w"

# The shortcut's target, as the Start menu runs it: the path to an .exe
# that the .lnk holds (as UTF-16 or as bytes).
target=$(/usr/bin/python3 - "$menu/crunchtime.lnk" <<'EOF'
import re, sys
data = open(sys.argv[1], 'rb').read()
found = [m.decode('utf-16-le') for m in re.findall(rb'(?:[^\0]\0)+?\.\0e\0x\0e\0', data)]
found += [m.decode('latin-1') for m in re.findall(rb'[ -~]+?\.exe', data)]
paths = [p for p in found if re.match(r'^[A-Za-z]:\\', p)]
print(max(paths, key=len) if paths else '')
EOF
)
[[ ${target,,} == "${programs_w,,}\\crunchtime.exe" ]] ||
  wt_fail "the shortcut starts '$target', not $programs_w\\crunchtime.exe"

# ---------------------------------------------------------------- play

# The session the steps above started has no display and would refuse the
# game a window: end it first.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true
wt_start_display
mkdir -p "$WT_TMP/elsewhere"
cd "$WT_TMP/elsewhere" || wt_fail "cannot enter $WT_TMP/elsewhere"
wt_launch "$root/scripts/wine.sh" "$target"
wt_find_window
wt_wait_pixel 405 5 "0 255 155" # the panel: the pictures loaded, the first frame shown
wt_key Escape
wt_expect_exit0 "after Escape"
[[ -d $player ]] || wt_fail "the installed game made no folder $appdata_w\\crunchtime for the best score"
[[ -s $player/run.txt ]] || wt_fail "the installed game kept no run beside the best score"
[[ ! -e $programs/highscore.txt.lock && -z $(ls -A "$WT_TMP/elsewhere") ]] ||
  wt_fail "files beside the program or where it was started"
wt_log "the shortcut's program showed its first frame and ended on Escape"

# A best score of the player's, and what a game leaves beside it.
printf '4242\r\n' >"$player/highscore.txt"
printf 'lock\r\n' >"$player/highscore.txt.lock"
printf '1\r\n' >"$player/highscore.txt.tmpabc123"

# ---------------------------------------------------------------- uninstall

# The uninstaller copies itself away and runs from there: wait for it.
"${wine[@]}" "$programs/uninstall.exe" /S || wt_fail "the silent uninstall ended with status $?"
wt_poll "$WT_DEADLINE" test ! -e "$programs" || wt_fail "still there after uninstalling: $(ls -A "$programs")"
/usr/lib/wine/wineserver -w 2>/dev/null || true
[[ ! -e $menu/crunchtime.lnk ]] || wt_fail "the Start menu entry stays"
! "${wine[@]}" reg query "$key" >/dev/null 2>&1 || wt_fail "the Apps & features entry stays"
[[ $(ls -A "$player") == highscore.txt && $(cat "$player/highscore.txt") == $'4242\r' ]] ||
  wt_fail "the player's folder holds $(ls -A "$player"), not just the best score"
# Nothing else of ours anywhere in the user's folders. (The uninstaller's
# copy of itself in %TEMP%\~nsuN.tmp, which it runs from, stays: it cannot
# remove itself, and without administrator rights it cannot leave that to
# the next restart.)
left=$(find "$(dirname "$(unix_path "$appdata_w")")" -iname '*crunchtime*' ! -path "$player" ! -path "$player/*")
[[ -z $left ]] || wt_fail "left after uninstalling: $left"

wt_log "passed"
