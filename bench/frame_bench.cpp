// Whole frames of the real game on the headless backend, against the cost
// of one fill of the whole 640 x 480 frame measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "shell/game.h"

namespace {

void BM_WholeFrameFill(benchmark::State& state) {
  plat::Canvas c;
  int shade = 0;
  for (auto _ : state) {
    c.set_clear_color(shade, 0, 0);
    shade = (shade + 1) & 255;
    c.cls();
    benchmark::DoNotOptimize(c.pixels());
  }
}
BENCHMARK(BM_WholeFrameFill);

// The same fill as a plain std::fill of 32-bit pixels, which compiles to
// one 4-byte store per pixel (cls did this until it stored four pixels at
// a time). The frame targets were first set in this unit; keep it so
// figures stay comparable with earlier ones.
void BM_WholeFrameFill_StdFill(benchmark::State& state) {
  std::vector<uint32_t> px(size_t(plat::kWindowWidth) * plat::kWindowHeight);
  uint32_t shade = 0;
  for (auto _ : state) {
    std::fill(px.begin(), px.end(), shade << 16);
    shade = (shade + 1) & 255;
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_WholeFrameFill_StdFill);

void BM_StartUpSceneFrame(benchmark::State& state) {
  auto b = std::make_unique<plat::HeadlessBackend>();
  b->keep_frames(false);
  plat::HeadlessBackend* hb = b.get();
  plat::init(std::move(b));
  std::string error;
  if (!start_up(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  hb->move_mouse(270, 140);  // over the study's floor
  for (auto _ : state) {
    plat::canvas().pixels();  // counts as drawing: the frame is drawn anew
    if (!frame()) state.SkipWithError("loop ended");
  }
  plat::shutdown();
}
BENCHMARK(BM_StartUpSceneFrame);

// The same scene standing still: the frame loop sees nothing changed and
// leaves the canvas as it is.
void BM_StartUpSceneStillFrame(benchmark::State& state) {
  auto b = std::make_unique<plat::HeadlessBackend>();
  b->keep_frames(false);
  plat::HeadlessBackend* hb = b.get();
  plat::init(std::move(b));
  std::string error;
  if (!start_up(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  hb->move_mouse(270, 140);
  for (auto _ : state) {
    if (!frame()) state.SkipWithError("loop ended");
  }
  plat::shutdown();
}
BENCHMARK(BM_StartUpSceneStillFrame);

}  // namespace
