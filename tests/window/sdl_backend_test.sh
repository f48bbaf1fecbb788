#!/usr/bin/env bash
# The SDL backend's unit checks that need a real X server (the tests
# program skips them elsewhere), run on a private Xvfb.
source "$(dirname "$0")/lib.bash"

tests=$WT_BUILD/crunchtime_tests
[[ -x $tests ]] || wt_fail "$tests is missing"
wt_start_display
CRUNCHTIME_PRIVATE_DISPLAY=1 "$tests" --gtest_filter='SdlBackend.*' >"$WT_TMP/gtest.out" 2>&1 ||
  { cat "$WT_TMP/gtest.out" >&2; wt_fail "the SDL backend's checks"; }
# Ran, not skipped.
grep -q '^\[  PASSED  \] [1-9]' "$WT_TMP/gtest.out" && ! grep -q '^\[  SKIPPED \]' "$WT_TMP/gtest.out" ||
  { cat "$WT_TMP/gtest.out" >&2; wt_fail "the SDL backend's checks did not run"; }
