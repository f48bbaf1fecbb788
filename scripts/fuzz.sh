#!/usr/bin/env bash
# Runs every fuzzer of the fuzz preset for SECONDS each.
#   scripts/fuzz.sh SECONDS
# Seeds: fuzz/NAME/ when that folder exists, else gfx/. What a run finds
# stays in build/fuzz/corpus/NAME for the next run; a failing input is
# kept in build/fuzz/artifacts/ and the log's tail is shown.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS}
shopt -s nullglob
sources=(fuzz/*.cpp)
if ((${#sources[@]} == 0)); then
  echo "fuzz: no fuzz targets yet (fuzz/*.cpp)"
  exit 0
fi

mkdir -p build/fuzz/artifacts
failed=0
for src in "${sources[@]}"; do
  name=$(basename "$src" .cpp)
  bin=build/fuzz/$name
  [[ -x $bin ]] || { echo "fuzz: $bin is not built (cmake --build --preset fuzz)"; exit 1; }
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  if [[ -d fuzz/$name ]]; then
    seeds=("fuzz/$name")
  elif [[ -d gfx ]]; then
    seeds=(gfx)
  fi
  log=build/fuzz/$name.log
  echo "fuzz: $name for ${seconds}s (seeds: ${seeds[*]:-none})"
  # Inputs past 16 KiB only slow a run down: the seeds are whole pictures.
  # A target may ask for less with a line "// fuzz max_len: N".
  max_len=$(sed -n 's|^// fuzz max_len: \([0-9][0-9]*\)$|\1|p' "$src")
  if "$bin" -max_total_time="$seconds" -max_len="${max_len:-16384}" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz: $name /" || true
  else
    failed=1
    echo "fuzz: $name FAILED; the end of $log:"
    tail -n 40 "$log"
  fi
done
exit $failed
