#!/usr/bin/env bash
# The Debian package as a player gets it: made by `make package`
# (dpkg-buildpackage from debian/; lintian errors and warnings fail it),
# installed with dpkg -i, its command started from an unrelated folder with a
# scratch HOME, debian/tests run by autopkgtest, then purged without a
# trace but the player's best score.
# $1 is the game binary of the test build (its folder holds xshot).
#
# Installing needs root, so anyone else is told it is skipped (status 77).
# The machine may be shared: one run at a time (a lock), a crunchtime
# package that was installed before is someone's and is left alone, and
# ours is removed however the test ends.
WT_DEADLINE=${WT_DEADLINE:-30} # generous: CI runs this on a busy machine
source "$(dirname "$0")/../window/lib.bash"
wt_log() { echo "package test: $*" >&2; }

skip() {
  wt_log "SKIPPED: $*"
  exit 77
}
((EUID == 0)) || skip "installing the package needs root; run make test as root"

root=$PWD
[[ -f $root/debian/control ]] || wt_fail "run from the repo root"
launcher=/usr/games/crunchtime
pictures=/usr/share/games/crunchtime/gfx

exec 9>"${TMPDIR:-/tmp}/crunchtime-package-test.lock"
flock -w 1200 9 || wt_fail "another package test held the lock for 20 minutes"

status_of() { dpkg-query -W -f='${db:Status-Status}' crunchtime 2>/dev/null || true; }
before=$(status_of)
[[ -z $before || $before == not-installed ]] ||
  skip "a crunchtime package is on this machine already ($before); not touching it"

# dpkg -i/-r, waiting while another apt or dpkg holds the lock.
dpkg_locked() {
  local end=$((SECONDS + 600))
  until dpkg "$@" >"$WT_TMP/dpkg.log" 2>&1; do
    if ! grep -qi 'lock' "$WT_TMP/dpkg.log" || ((SECONDS >= end)); then
      sed 's/^/  /' "$WT_TMP/dpkg.log" >&2
      return 1
    fi
    sleep 1
  done
}

ours=0
package_cleanup() {
  [[ -z ${junk:-} ]] || rm -rf "$junk"
  if ((ours)) && [[ $(status_of) != not-installed && -n $(status_of) ]]; then
    dpkg_locked -r crunchtime || wt_log "could not remove the package: run dpkg -r crunchtime"
  fi
  wt_cleanup
}
trap package_cleanup EXIT

# ---------------------------------------------------------------- build

# Junk git does not track beside the tree (an unpacked Windows zip, say):
# named, and left out of the source package.
junk=$root/untracked-junk-$$
mkdir "$junk"
printf 'MZ junk\n' >"$junk/crunchtime.exe"
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$root" --no-print-directory package \
  >"$WT_TMP/make.log" 2>&1 || {
  tail -n 30 "$WT_TMP/make.log" >&2
  wt_fail "make package failed"
}
rm -rf "$junk"
grep -qF "  untracked-junk-$$/" "$WT_TMP/make.log" ||
  wt_fail "make package did not name the untracked folder: $(cat "$WT_TMP/make.log")"
tar -tf "$root/build/package/crunchtime_"*.tar.* >"$WT_TMP/source.list"
grep -q '^crunchtime-[^/]*/debian/control$' "$WT_TMP/source.list" ||
  wt_fail "the source package lacks debian/control"
! grep -q untracked-junk "$WT_TMP/source.list" || wt_fail "the source package holds untracked files"
debs=("$root"/build/package/crunchtime_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || wt_fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
wt_log "built $(basename "$deb"); lintian --pedantic found no error or warning"

# stb_image is compiled in: the field names the source it came from.
stb=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' libstb-dev)
[[ $(dpkg-deb -f "$deb" Static-Built-Using) == "$stb" ]] ||
  wt_fail "Static-Built-Using is '$(dpkg-deb -f "$deb" Static-Built-Using)', not '$stb'"

# What the package holds, and which of its folders the system lacks now:
# after removal all of those must be gone again.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$' >"$WT_TMP/paths"
: >"$WT_TMP/new"
while IFS= read -r path; do
  [[ -e $path || -L $path ]] || echo "$path" >>"$WT_TMP/new"
done <"$WT_TMP/paths"
for path in "$launcher" "$pictures/me.bmp" /usr/share/applications/crunchtime.desktop \
  /usr/share/metainfo/org.crunchtime.crunchtime.metainfo.xml \
  /usr/share/icons/hicolor/{32x32,64x64,128x128}/apps/crunchtime.png \
  /usr/share/man/man6/crunchtime.6.gz /usr/share/doc/crunchtime/{copyright,changelog.gz}; do
  grep -qxF "$path" "$WT_TMP/paths" || wt_fail "the package lacks $path"
done

# ---------------------------------------------------------------- install

ours=1
dpkg_locked -i "$deb" || wt_fail "dpkg -i failed"
[[ $(status_of) == installed ]] || wt_fail "dpkg says the package is '$(status_of)'"

# The menu runs what the desktop entry says.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/crunchtime.desktop)
[[ $exec_line == "$launcher" ]] || wt_fail "the desktop entry runs '$exec_line'"

elsewhere=$WT_TMP/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"

# run_launcher NAME ENV...: the installed command without a display, so the
# game itself stops at once with its one error line; sets status and err.
run_launcher() {
  local name=$1
  shift
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME "$@" \
    timeout 20 "$launcher" >/dev/null 2>"$WT_TMP/$name.err" || status=$?
  err=$(cat "$WT_TMP/$name.err")
}

# The game's status and error line come through the launcher unchanged.
home=$WT_TMP/nodisplay-home
mkdir -p "$home"
run_launcher nodisplay HOME="$home"
[[ $status == 1 && $err == *"cannot open the window"* && $(wc -l <"$WT_TMP/nodisplay.err") == 1 ]] ||
  wt_fail "without a display: status $status, stderr: $err"

# Paths from the environment are taken as they are, one word each, and
# relative ones not at all.
odd='odd dir/-n $(touch pwned) `touch pwned2` *'
run_launcher odd XDG_DATA_HOME="$WT_TMP/$odd" HOME=/nonexistent
[[ -d $WT_TMP/$odd/crunchtime ]] ||
  wt_fail "no player folder under an XDG_DATA_HOME with spaces and shell syntax ($err)"
home=$WT_TMP/relative-home
mkdir -p "$home"
run_launcher relative XDG_DATA_HOME=relative HOME="$home"
[[ -d $home/.local/share/crunchtime ]] || wt_fail "a relative XDG_DATA_HOME was not ignored"
[[ -z $(ls -A "$elsewhere") ]] || wt_fail "the launcher left files in its start folder: $(ls -A "$elsewhere")"
[[ -z $(find "$WT_TMP" -name 'pwned*') ]] ||
  wt_fail "a path from the environment ran a command"

# A folder it cannot make: said in one line, status 1, the game not started.
: >"$WT_TMP/afile"
run_launcher cannot XDG_DATA_HOME="$WT_TMP/afile"
[[ $status == 1 && $err == "crunchtime: cannot make the folder $WT_TMP/afile/crunchtime for your best score: "* &&
  $(wc -l <"$WT_TMP/cannot.err") == 1 ]] || wt_fail "an impossible folder: status $status, stderr: $err"
run_launcher nohome HOME=
[[ $status == 1 && $err == *"home folder"* ]] || wt_fail "no HOME: status $status, stderr: $err"

# ---------------------------------------------------------------- play

home=$WT_TMP/home
folder=$home/.local/share/crunchtime
# What an earlier version left: its gfx link goes at the next start.
mkdir -p "$folder"
ln -s "$pictures" "$folder/gfx"
# A gfx folder of the player's own is not ours to take.
mine=$WT_TMP/mine-home/.local/share/crunchtime
mkdir -p "$mine/gfx"
run_launcher mine HOME="$WT_TMP/mine-home"
[[ -d $mine/gfx && ! -L $mine/gfx ]] || wt_fail "the player's own gfx folder was touched"
wt_start_display
wt_launch env -u XDG_DATA_HOME HOME="$home" "$launcher"
wt_find_window
wt_wait_pixel 405 5 "0 255 155" # the panel: the pictures loaded, start-up is through
# The menu ties the window to its entry by this class.
wm_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/crunchtime.desktop)
xdotool search --class "^$wm_class\$" | grep -qxF "$WT_WIN" ||
  wt_fail "the window's class is not the desktop entry's StartupWMClass '$wm_class'"
# The launcher became the game (exec), playing in the player's folder,
# where its best score is kept.
[[ $(readlink "/proc/$WT_PID/cwd") == "$folder" ]] ||
  wt_fail "the game plays in $(readlink "/proc/$WT_PID/cwd"), not $folder"
wt_key Escape
wt_expect_exit0 "after Escape"
[[ ! -s $WT_TMP/err ]] || wt_fail "stderr: $(cat "$WT_TMP/err")"
[[ -d $folder && ! -L $folder ]] || wt_fail "no player folder $folder"
[[ ! -e $folder/gfx && ! -L $folder/gfx && ! -e $folder/sfx && ! -L $folder/sfx ]] ||
  wt_fail "a gfx or sfx link is in $folder"
for f in "$root"/sfx/*.wav; do
  cmp -s "$f" "${pictures%/gfx}/sfx/${f##*/}" || wt_fail "sfx/${f##*/} is not installed as built"
done
# A best score of the player's, to outlive the package.
echo 1234 >"$folder/highscore.txt"
[[ -z $(ls -A "$elsewhere") ]] || wt_fail "the game left files in its start folder"

# ---------------------------------------------------------------- autopkgtest

# debian/tests as Debian's CI runs them, on this machine (the null runner):
# autopkgtest unpacks the source package, installs what the tests depend
# on, and runs them against the package installed above.
dsc=$root/build/package/crunchtime_$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version).dsc
[[ -f $dsc ]] || wt_fail "no $dsc"
autopkgtest --output-dir "$WT_TMP/autopkgtest" "$deb" "$dsc" -- null \
  >"$WT_TMP/autopkgtest.log" 2>&1 || {
  tail -n 40 "$WT_TMP/autopkgtest.log" >&2
  wt_fail "autopkgtest failed"
}
grep -qE '^play +PASS$' "$WT_TMP/autopkgtest/summary" ||
  wt_fail "autopkgtest's summary: $(cat "$WT_TMP/autopkgtest/summary")"
wt_log "autopkgtest: $(tr '\n' ' ' <"$WT_TMP/autopkgtest/summary")"

# ---------------------------------------------------------------- remove

cd "$root"
dpkg_locked -P crunchtime || wt_fail "dpkg -P failed"
ours=0
[[ $(status_of) == not-installed || -z $(status_of) ]] || wt_fail "after dpkg -P the package is '$(status_of)'"
left=()
while IFS= read -r path; do
  if [[ -d $path && ! -L $path ]] && ! grep -qxF "$path" "$WT_TMP/new"; then
    continue # a system folder that was there before
  fi
  if [[ -e $path || -L $path ]]; then left+=("$path"); fi
done <"$WT_TMP/paths"
((${#left[@]} == 0)) || wt_fail "left after dpkg -P: ${left[*]}"
# The player's folder is still whole, and nothing in it points nowhere.
[[ $(cat "$folder/highscore.txt") == 1234 ]] || wt_fail "the best score did not outlive the package"
dangling=$(find "$WT_TMP" -xtype l)
[[ -z $dangling ]] || wt_fail "links left dangling after dpkg -P: $dangling"

wt_log "passed: $(wc -l <"$WT_TMP/paths") paths installed and removed again"
