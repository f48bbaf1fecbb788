// The busiest frame's cost, one program for both builds: natively and in
// the browser (preset web: build/web-bench/index.html). Prints the
// median per-frame time of ROUNDS rounds of FRAMES frames, each drawn anew;
// in the browser also as window.frameCostUs for scripts/web_figures.py.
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
  std::vector<double> us;
  for (int r = -2; r < kRounds; ++r) {  // two rounds to warm up
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      bench::refresh_feed();
      plat::canvas().pixels();  // counts as drawing: the frame is drawn anew
      if (!frame()) return 1;
    }
    const std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - t0;
    if (r >= 0) us.push_back(d.count() / kFrames);
  }
  std::nth_element(us.begin(), us.begin() + kRounds / 2, us.end());
  const double median = us[kRounds / 2];
  std::printf("busiest frame: %.1f us (median of %d rounds of %d frames)\n", median, kRounds,
              kFrames);
#ifdef __EMSCRIPTEN__
  EM_ASM({ window.frameCostUs = $0; }, median);
#endif
  plat::shutdown();
  return 0;
}
