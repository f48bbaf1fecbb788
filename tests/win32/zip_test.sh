#!/usr/bin/env bash
# The Windows download: crunchtime-windows.zip ($1) holds crunchtime/ with
# the program, every picture of the table ($2 of them, as in gfx/) and the
# README with Windows line ends, and the program imports only Windows' own
# DLLs (no libstdc++, libgcc, libwinpthread or SDL2 beside it).
set -euo pipefail
zip=$1 pictures=$2
fail() {
  echo "zip test: FAIL: $*" >&2
  exit 1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unzip -q "$zip" -d "$tmp" || fail "cannot unpack $zip"

expected=$( (printf '%s\n' crunchtime.exe README.txt; ls -- gfx/*.bmp sfx/*.wav) | sort)
found=$(cd "$tmp/crunchtime" && find . -type f | sed 's|^\./||' | sort)
[[ $found == "$expected" ]] || fail "the zip holds $(echo $found), not $(echo $expected)"
(($(ls gfx/*.bmp | wc -l) == pictures)) || fail "gfx/ does not hold the table's $pictures pictures"
for f in gfx/*.bmp sfx/*.wav; do cmp -s "$f" "$tmp/crunchtime/$f" || fail "$f differs in the zip"; done
[[ $(ls "$tmp") == crunchtime ]] || fail "the zip holds more than the crunchtime folder"

readme=$tmp/crunchtime/README.txt
(($(grep -c $'\r$' "$readme") == $(wc -l <"$readme"))) || fail "README.txt lacks Windows line ends"
grep -q 'highscore.txt' "$readme" || fail "README.txt does not say where the best score is"
grep -q 'SmartScreen' "$readme" || fail "README.txt does not mention SmartScreen"

headers=$(x86_64-w64-mingw32-objdump -p "$tmp/crunchtime/crunchtime.exe")
dlls=$(awk '/DLL Name:/ { print toupper($3) }' <<<"$headers" | sort -u)
[[ -n $dlls ]] || fail "no imports found"
for dll in $dlls; do
  case $dll in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | WINMM.DLL | MSVCRT.DLL) ;;
    *) fail "crunchtime.exe needs $dll" ;;
  esac
done
grep -q 'Subsystem.*Windows GUI' <<<"$headers" ||
  fail "crunchtime.exe is not a GUI program (it would open a console)"
echo "zip test: $(echo $found | wc -w) files; imports: $(echo $dlls)"
