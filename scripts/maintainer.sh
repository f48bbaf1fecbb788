#!/usr/bin/env bash
# The package's maintainer, the one address users and Debian write to:
#   scripts/maintainer.sh                      prints it
#   scripts/maintainer.sh 'Name <address>'     makes it that
# It is kept in debian/control and signs the newest entry of debian/changelog;
# this changes both, and make package refuses a tree where they differ.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# == 0)); then
  sed -n 's/^Maintainer: *//p' debian/control
  exit 0
fi
new=$1
[[ $new =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] || {
  echo "maintainer: want 'Name <user@host>', got '$new'" >&2
  exit 2
}
NEW=$new perl -0pi -e 's/^Maintainer: .*$/Maintainer: $ENV{NEW}/m' debian/control
# Only the first trailer line: older entries keep who signed them.
NEW=$new perl -0pi -e 's/^ -- .*?(  \S.*)$/ -- $ENV{NEW}$1/m' debian/changelog
echo "maintainer: $(sed -n 's/^Maintainer: *//p' debian/control)"
