// The busiest frame's cost, one measure for both builds: natively and in
// the browser (preset web: build/web-bench/index.html). Prints the median
// per-frame time of ROUNDS rounds of FRAMES frames, each drawn anew.
#include "frame_cost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../busiest_scene.h"

double measure_frame_cost() {
  constexpr int kRounds = 15, kFrames = 40;
  std::string error;
  if (!bench::open_busiest(&error)) {
    std::fprintf(stderr, "frame_cost: %s\n", error.c_str());
    return -1;
  }
  std::vector<double> us;
  for (int r = -2; r < kRounds; ++r) {  // two rounds to warm up
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      bench::refresh_feed();
      plat::canvas().pixels();  // counts as drawing: the frame is drawn anew
      if (!frame()) return -1;
    }
    const std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - t0;
    if (r >= 0) us.push_back(d.count() / kFrames);
  }
  std::nth_element(us.begin(), us.begin() + kRounds / 2, us.end());
  const double median = us[kRounds / 2];
  std::printf("busiest frame: %.1f us (median of %d rounds of %d frames)\n", median, kRounds,
              kFrames);
  plat::shutdown();
  return median;
}
