# crunchtime, on a fresh Debian or Ubuntu machine:
#   make run        install what is missing (no test packages), build the
#                   game alone, play
#   make package    build the Debian package build/package/crunchtime_*.deb
#                   with dpkg-buildpackage (from debian/) and check it:
#                   lintian --pedantic (errors and warnings fail),
#                   desktop-file-validate, appstreamcli, groff
#   make test       install what is missing, build the default, asan, fuzz,
#                   clang, web and windows presets, fuzz each target briefly,
#                   then run the tests (plain, under ASan/UBSan, then built by
#                   clang; the window tests under Xvfb and the browser test in
#                   headless Chromium, in the plain build only; the package
#                   test as root only; then the Windows build's under Wine)
#   make bench      build and run the benchmarks
#   make fuzz-long  each fuzzer for FUZZ_LONG_SECONDS (default 600) instead of
#                   FUZZ_SECONDS (default 30); run it after touching a reader
#                   of outside bytes (pictures, the high-score file)
#   make soak       the long random-input run of the headless game:
#                   SOAK_FRAMES frames (default 1000000)
#   make web        the browser build: a static folder, build/web/
#   make web-run    serve build/web/ on 127.0.0.1:WEB_PORT (default 8000)
#   make windows    the Windows program, cross-built with mingw-w64:
#                   build/windows/crunchtime.exe, crunchtime-windows.zip and
#                   the installer crunchtime-setup.exe (NSIS)
#   make format     clang-format over the sources
#   make clean      remove build/
#
# Fuzzer seeds: fuzz/NAME/ when that folder exists, else gfx/ (the pictures).
# New inputs a fuzzer finds stay in build/fuzz/corpus/NAME; anything that
# makes it fail is kept in build/fuzz/artifacts/.

SHELL := bash
.SHELLFLAGS := -euo pipefail -c
.DEFAULT_GOAL := run
JOBS ?= 2
FUZZ_SECONDS ?= 30
FUZZ_LONG_SECONDS ?= 600
SOAK_FRAMES ?= 1000000
WEB_PORT ?= 8000

.PHONY: run package test bench fuzz fuzz-long soak format clean deps-run deps-package \
	deps-test deps-web deps-windows build-default build-asan build-fuzz build-clang build-web \
	build-windows web web-run windows

deps-run:
	@scripts/deps.sh run

deps-package:
	@scripts/deps.sh package

deps-test:
	@scripts/deps.sh test

deps-web:
	@scripts/deps.sh web

deps-windows:
	@scripts/deps.sh windows

build-default:
	cmake --preset default
	cmake --build --preset default -j$(JOBS)

build-asan:
	cmake --preset asan
	cmake --build --preset asan -j$(JOBS)

# The unit and scenario tests again from clang: a result that hangs on the
# compiler (an unspecified order of evaluation, say) then fails one build.
build-clang:
	cmake --preset clang
	cmake --build --preset clang -j$(JOBS)

build-fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz -j$(JOBS)

# The preset sets NODE_PATH for emcc's JavaScript optimiser.
build-web:
	cmake --preset web
	cmake --build --preset web -j$(JOBS)

# Cross-built; its tests run under Wine (scripts/wine.sh).
build-windows:
	cmake --preset windows
	cmake --build --preset windows -j$(JOBS)

windows: deps-windows
	cmake --preset windows
	cmake --build --preset windows -j$(JOBS) --target crunchtime_zip crunchtime_setup

web: deps-web
	@$(MAKE) --no-print-directory build-web

web-run: web
	@echo "crunchtime: http://127.0.0.1:$(WEB_PORT)/  (Ctrl-C stops the server)"
	cd build/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# Its own preset, without tests, so playing needs no test packages.
run: deps-run
	cmake --preset play
	cmake --build --preset play -j$(JOBS) --target crunchtime
	cd "$(CURDIR)" && build/play/crunchtime

# One .deb in build/package, the one just made; built in a copy of the tree.
package: deps-package
	JOBS=$(JOBS) scripts/package.sh

test: deps-test
	@$(MAKE) --no-print-directory build-default build-asan build-fuzz build-clang build-web \
	  build-windows
	@scripts/fuzz.sh $(FUZZ_SECONDS)
	ctest --preset default
	ctest --preset asan
	ctest --preset clang
	ctest --preset windows

fuzz: deps-test
	@$(MAKE) --no-print-directory build-fuzz
	@scripts/fuzz.sh $(FUZZ_SECONDS)

fuzz-long: deps-test
	@$(MAKE) --no-print-directory build-fuzz
	@scripts/fuzz.sh $(FUZZ_LONG_SECONDS)

bench: deps-test
	@$(MAKE) --no-print-directory build-default
	@if [[ -x build/default/crunchtime_bench ]]; then \
	  build/default/crunchtime_bench; \
	else \
	  echo "no benchmarks yet (bench/*.cpp)"; \
	fi

soak: deps-test
	@$(MAKE) --no-print-directory build-default
	CRUNCHTIME_SOAK_FRAMES=$(SOAK_FRAMES) build/default/crunchtime_tests --gtest_filter='Soak*'

format:
	@scripts/deps.sh format
	@files=$$(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' 2>/dev/null || true); \
	if [[ -n $$files ]]; then clang-format -i $$files; fi

clean:
	rm -rf build
