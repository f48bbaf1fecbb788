#!/usr/bin/env bash
# make package: the Debian package, built by dpkg-buildpackage from a copy of
# this tree in build/package/, so the repo gets none of debhelper's files;
# the .deb lands beside the copy, with the source package (.dsc) for lintian. Then the checks a Debian reviewer runs:
# lintian --pedantic (an error or a warning fails), desktop-file-validate
# and appstreamcli on the files as packaged, groff on the manual page.
#   JOBS   parallel build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/package

say() { echo "package: $*" >&2; }
fail() {
  say "$*"
  exit 1
}

# The maintainer lives in debian/control; the newest changelog entry must be
# signed by the same, else lintian takes the release for someone else's.
maintainer=$(sed -n 's/^Maintainer: *//p' debian/control)
signer=$(dpkg-parsechangelog -S Maintainer)
[[ $maintainer == "$signer" ]] ||
  fail "debian/control's Maintainer ($maintainer) is not the changelog's ($signer): run scripts/maintainer.sh"

version=$(dpkg-parsechangelog -S Version)
rm -rf "$out"
src=$out/crunchtime-$version
mkdir -p "$src"

# The tracked tree as it is, uncommitted edits included. Files git does not
# track (an unpacked Windows zip, notes, scratch) are named and left out:
# the source package holds the project, not whatever lies beside it.
# Outside a git checkout, everything but build/.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  untracked=$(git ls-files --others --exclude-standard --directory)
  if [[ -n $untracked ]]; then
    say "left out, not tracked by git:"
    sed 's/^/  /' <<<"$untracked" >&2
  fi
  git ls-files -z --cached |
    while IFS= read -r -d '' f; do [[ -e $f || -L $f ]] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$src"
fi

# The source package too, before the build adds to the tree: lintian reads
# debian/copyright and debian/control in it.
(cd "$out" && dpkg-source -b "$(basename "$src")") >"$out/source.log" 2>&1 || {
  cat "$out/source.log" >&2
  fail "dpkg-source failed"
}

say "dpkg-buildpackage in $src"
# No -dbgsym package: this .deb is for installing here, and this lintian
# takes the Static-Built-Using it inherits for an unknown field.
export DEB_BUILD_OPTIONS="noautodbgsym ${DEB_BUILD_OPTIONS:-}"
(cd "$src" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL dpkg-buildpackage -us -uc -b -J"${JOBS:-2}") \
  >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log" >&2
  fail "dpkg-buildpackage failed; the whole log is $out/build.log"
}
rm -rf "$src"

changes=$out/crunchtime_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes
deb=${changes%.changes}.deb
[[ -f $deb ]] || fail "no $deb"

# Info tags are shown too; the README explains the ones that stay.
lintian --pedantic --display-info --fail-on error,warning "$changes" "$out/crunchtime_$version.dsc" ||
  fail "lintian: see above"

unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$unpacked"/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli: see above"
warnings=$(zcat "$unpacked"/usr/share/man/man6/crunchtime.6.gz | groff -man -ww -z 2>&1)
[[ -z $warnings ]] || fail "groff on the manual page: $warnings"
rm -rf "$unpacked"

say "$deb"
