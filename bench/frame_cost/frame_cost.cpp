// The busiest frame's cost, one program for both builds: natively and in
// the browser (preset web: build/web-bench/index.html). Prints the
// median per-frame time of ROUNDS rounds of FRAMES frames, each drawn anew,
// cold (the first rounds) and warm (after some seconds); in the browser
// also as window.frameCostUs and frameCostWarmUs for scripts/web_figures.py.
// Run it from the repo root natively (gfx/): it works in a scratch folder
// with the pictures linked in, as the benchmarks do, so the machine's
// highscore.txt is never read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "../busiest_scene.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include "scratch_folder.h"
#endif

int main() {
  constexpr int kRounds = 15, kFrames = 40;
#ifndef __EMSCRIPTEN__
  ScratchFolder scratch;
  if (!scratch.enter("frame-cost")) {
    std::fprintf(stderr, "frame_cost: no scratch folder\n");
    return 1;
  }
  scratch.link_pictures();
#endif
  std::string error;
  if (!bench::open_busiest(&error)) {
    std::fprintf(stderr, "frame_cost: %s\n", error.c_str());
    return 1;
  }
  // Microseconds a frame over one round.
  auto round = [] {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      bench::refresh_feed();
      plat::canvas().pixels();  // counts as drawing: the frame is drawn anew
      if (!frame()) return -1.0;
    }
    const std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - t0;
    return d.count() / kFrames;
  };
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  // Cold: the first rounds, as a page's first second runs them (in the
  // browser V8's first, quickly compiled code); warm: after some seconds of
  // drawing, once V8 has optimised what runs most. Natively the same.
  constexpr double kWarmUpUs = 4e6;
  std::vector<double> cold, warm;
  double spent = 0;
  for (int r = -2; r < kRounds + kRounds; ++r) {  // two rounds to start
    const bool warming = r >= kRounds && spent < kWarmUpUs;
    const double us = round();
    if (us < 0) return 1;
    spent += us * kFrames;
    if (warming)
      --r;  // not counted: still warming up
    else if (r >= 0)
      (r < kRounds ? cold : warm).push_back(us);
  }
  const double cold_us = median(cold), warm_us = median(warm);
  std::printf(
      "busiest frame: %.1f us cold, %.1f us warm (medians of %d rounds of %d frames, "
      "warm after %.0f s)\n",
      cold_us, warm_us, kRounds, kFrames, kWarmUpUs / 1e6);
#ifdef __EMSCRIPTEN__
  EM_ASM(
      {
        window.frameCostWarmUs = $1;
        window.frameCostUs = $0;
      },
      cold_us, warm_us);
#endif
  plat::shutdown();
  return 0;
}
