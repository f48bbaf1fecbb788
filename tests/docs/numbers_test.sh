#!/usr/bin/env bash
# Counts and lists the docs give, held to the code that has them, so a
# change to one side fails here instead of leaving the other side wrong.
# Run from the repo root.
set -euo pipefail
fail() {
  echo "docs numbers: FAIL: $*" >&2
  exit 1
}
[[ -f docs/maintainers.md ]] || fail "run from the repo root"

words=(zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen
  fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three
  twenty-four twenty-five twenty-six twenty-seven twenty-eight twenty-nine thirty)
number_of() {
  local i
  for i in "${!words[@]}"; do [[ ${words[$i]} == "$1" ]] && echo "$i" && return; done
  fail "'$1' is not a number word"
}

# A section of docs/maintainers.md: its heading line to the next heading.
section() { awk -v h="$1" 'index($0, h) == 1 { on = 1; print; next } on && /^## / { exit } on' docs/maintainers.md; }

# ---- Adding an item: the heading's counts are the files the list names.
item=$(section '## Adding an item:')
[[ -n $item ]] || fail "no 'Adding an item' section"
read -r sources made < <(sed -n '1s/^## Adding an item: \([a-z]*\) source files and \([a-z]*\) made ones$/\1 \2/p' <<<"$item")
[[ -n ${made:-} ]] || fail "the heading does not read 'N source files and M made ones': $(head -1 <<<"$item")"
named=$(grep -o '`\(src\|tools\)/[^`]*`' <<<"$item" | tr -d '`' | sort -u)
generated=$(grep -o '`\(gfx\|docs\)/[^` ]*`' <<<"$item" | tr -d '`' | sort -u)
(($(wc -l <<<"$named") == $(number_of "$sources"))) ||
  fail "the heading says $sources source files, the list names: $(echo $named)"
(($(wc -l <<<"$generated") == $(number_of "$made"))) ||
  fail "the heading says $made made files, the list names: $(echo $generated)"
for f in $named; do [[ -f $f ]] || fail "the item list names $f, which does not exist"; done
# The README's pointer to that section gives the same counts.
tr '\n' ' ' <README.md | grep -q "where to add an item ($sources *source files and $made made ones" ||
  fail "the README's pointer to 'Adding an item' does not say $sources source files and $made made ones"
# The files that hold a list per item or action must be among them.
for f in src/state/items.def $(grep -l '^const TAction kActions\[\]' src/*/*.cpp); do
  grep -qxF "$f" <<<"$named" || fail "the item list does not name $f"
done

# ---- Adding a backend: the count of plat::Backend's virtuals.
said=$(grep -o 'Of the [a-z-]* virtuals of `plat::Backend`' docs/maintainers.md | awk '{ print $3 }')
[[ -n $said ]] || fail "the backend section no longer counts Backend's virtuals"
have=$(awk '/^class Backend/,/^};/' src/platform/platform.h | grep -c '^ *virtual [^~]')
(($(number_of "$said") == have)) || fail "the docs say $said virtuals of plat::Backend, it has $have"

# ---- README: make run names every package scripts/deps.sh installs for it.
run_list=$(sed -n 's/^run_packages=(\(.*\))$/\1/p' scripts/deps.sh)
[[ -n $run_list ]] || fail "no run_packages in scripts/deps.sh"
run_text=$(awk '/^`make run` builds the game alone/,/^$/' README.md)
[[ -n $run_text ]] || fail "the README no longer says what make run needs"
for p in $run_list; do
  grep -qF "\`$p\`" <<<"$(tr '\n' ' ' <<<"$run_text")" || fail "the README's make run paragraph does not name $p"
done

echo "docs numbers: item files $sources + $made, Backend virtuals $have, make run's $(wc -w <<<"$run_list") packages"
