#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages a make target needs, and only those
# that are missing, so a second run costs a few dpkg queries.
#   scripts/deps.sh run      build and play
#   scripts/deps.sh package  also the Debian package and its lintian check
#   scripts/deps.sh test     also the tests, sanitizers, fuzzers, benchmarks
#                            (XTest for the input latency figure)
#                            (the package test included) and the browser
#                            build and its tests
#   scripts/deps.sh web      the browser build (make web, make web-run)
#   scripts/deps.sh windows  the Windows program and its zip (make windows)
#   scripts/deps.sh format   clang-format
# As root it runs apt-get; otherwise through sudo when there is one;
# otherwise it prints the one command to run and stops.
set -euo pipefail

# make run builds the game alone (the play preset), so it needs no test
# library. make package builds with dpkg-buildpackage and debhelper
# (build-essential is the implied build dependency it checks), then checks
# the package, its desktop entry, AppStream file and manual page.
# Both builds compile stb_image's BMP reader from libstb-dev.
run_packages=(cmake ninja-build g++ make libsdl2-dev libstb-dev)
package_packages=("${run_packages[@]}" build-essential dpkg-dev debhelper lintian
  desktop-file-utils appstream groff-base)
# The browser build uses Debian's emscripten as it is (offline, its ports
# unused); its tests drive Debian's Chromium through chromedriver.
web_packages=(cmake ninja-build make emscripten libstb-dev python3)
# The Windows program is cross-built with mingw-w64 (its posix flavour, for
# std::thread) and statically linked; its tests are built with GoogleTest
# from Debian's sources and run under Wine (fonts-wine for its captions and
# message boxes). nsis's makensis builds the installer.
windows_packages=(cmake ninja-build make libstb-dev g++-mingw-w64-x86-64-posix googletest zip nsis)
# xfonts-base: SDL's message boxes need X's core fonts to open at all, and
# the window tests answer, signal and measure real boxes. weston (with
# libdecor's plugin, which SDL's Wayland windows draw their frames with):
# the game on a Wayland desktop, nested in Xvfb. autopkgtest runs
# debian/tests in the package test.
test_packages=("${package_packages[@]}" autopkgtest libgtest-dev libgmock-dev libx11-dev libxtst-dev zlib1g-dev clang
  libbenchmark-dev xvfb xdotool xfonts-base evilwm x11-utils weston libdecor-0-plugin-1-cairo
  "${web_packages[@]}" chromium chromium-driver
  python3-selenium python3-pil "${windows_packages[@]}" wine wine64 fonts-wine unzip)
format_packages=(clang-format)

say() { echo "deps: $*" >&2; }

missing() {
  local p
  for p in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true) == installed ]] ||
      echo "$p"
  done
}

apt_cmd() {
  if ((EUID == 0)); then
    env DEBIAN_FRONTEND=noninteractive apt-get "$@"
  else
    sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"
  fi
}

updated=0
update_once() {
  ((updated)) && return 0
  updated=1
  apt_cmd update -qq
}

install() {
  (($# > 0)) || return 0
  if ((EUID != 0)) && ! command -v sudo >/dev/null; then
    say "missing packages: $*"
    say "run as root:  apt-get update && apt-get install -y $*"
    exit 1
  fi
  say "installing: $*"
  update_once
  apt_cmd install -y -qq --no-install-recommends "$@" >/dev/null
}

# libFuzzer ships with clang's runtime, packaged per clang version: in
# libclang-rt-N-dev on newer releases, in libclang-common-N-dev before.
libfuzzer_works() {
  local dir ok=1
  dir=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$dir/f.cpp"
  if clang++ -fsanitize=fuzzer,address "$dir/f.cpp" -o "$dir/f" >/dev/null 2>&1; then ok=0; fi
  rm -rf "$dir"
  return $ok
}

ensure_libfuzzer() {
  libfuzzer_works && return 0
  local major candidate
  major=$(clang++ -dumpversion | cut -d. -f1)
  if ((EUID == 0)) || command -v sudo >/dev/null; then update_once; fi
  for candidate in "libclang-rt-$major-dev" "libclang-common-$major-dev"; do
    if apt-cache show "$candidate" >/dev/null 2>&1; then
      install "$candidate"
      libfuzzer_works && return 0
    fi
  done
  say "libFuzzer does not link with clang $major: install its runtime (libclang-rt-$major-dev)"
  exit 1
}

case "${1:-}" in
  run) mapfile -t need < <(missing "${run_packages[@]}") ;;
  package) mapfile -t need < <(missing "${package_packages[@]}") ;;
  test) mapfile -t need < <(missing "${test_packages[@]}") ;;
  web) mapfile -t need < <(missing "${web_packages[@]}") ;;
  windows) mapfile -t need < <(missing "${windows_packages[@]}") ;;
  format) mapfile -t need < <(missing "${format_packages[@]}") ;;
  *)
    say "usage: scripts/deps.sh run|package|test|web|windows|format"
    exit 2
    ;;
esac

install "${need[@]}"
[[ $1 == test ]] && ensure_libfuzzer
say "all packages for '$1' are present"
