// Whole frames of the real game on the headless backend, against the cost
// of one fill of the whole 640 x 480 frame measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "draw/draw.h"
#include "platform/backend_common.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "scene.h"
#include "shell/game.h"

namespace {

void BM_WholeFrameFill(benchmark::State& state) {
  draw::Canvas c;
  int shade = 0;
  for (auto _ : state) {
    c.set_clear_color(shade, 0, 0);
    shade = (shade + 1) & 255;
    c.cls();
    benchmark::DoNotOptimize(c.pixels());
  }
}
BENCHMARK(BM_WholeFrameFill);

// Sending a frame to a screen that lost what it showed (the first show, an
// expose, full screen), at 1, 2 and 3 device pixels a game pixel: every
// row goes out, copied and scaled. Each frame differs from the one before,
// and the benchmark fails unless every row of every frame was sent.
void BM_ShowWholeFrame(benchmark::State& state) {
  const int k = int(state.range(0));
  draw::Canvas a, b;
  a.set_clear_color(1, 2, 3);
  a.cls();
  b.set_clear_color(4, 5, 6);
  b.cls();
  const int w = draw::kWindowWidth * k, h = draw::kWindowHeight * k;
  std::vector<uint32_t> screen(size_t(w) * size_t(h));
  plat::ShownFrame shown;
  const plat::Fit fit = plat::Fit::of(w, h);
  bool flip = false;
  long short_sends = 0;
  for (auto _ : state) {
    const draw::Canvas& c = flip ? a : b;
    flip = !flip;
    shown.lose();
    const plat::RowBand band = k == 1
                                   ? shown.copy(c, screen.data(), size_t(w) * 4, w, h)
                                   : shown.copy_scaled(c, screen.data(), size_t(w) * 4, w, h, fit);
    short_sends += band.first != 0 || band.last != h;
    benchmark::DoNotOptimize(screen.data());
  }
  const uint32_t last = (flip ? b : a).pixel(0, 0);
  if (short_sends || (screen.front() & 0xFFFFFF) != (last & 0xFFFFFF) ||
      (screen.back() & 0xFFFFFF) != (last & 0xFFFFFF))
    state.SkipWithError("a frame was not sent whole");
}
BENCHMARK(BM_ShowWholeFrame)->Arg(1)->Arg(2)->Arg(3);

// The usual send: only a band of rows changed since the last frame (69
// rows, the size of the feed's lines and a label), at 1x, 2x and 3x. The
// band is drawn anew in another shade each frame; the benchmark fails
// unless exactly that band went out, scaled, every time.
void BM_ShowChangedBand(benchmark::State& state) {
  const int k = int(state.range(0));
  constexpr int kTop = 200, kRows = 69;
  draw::Canvas c;
  c.set_clear_color(10, 20, 30);
  c.cls();
  const int w = draw::kWindowWidth * k, h = draw::kWindowHeight * k;
  std::vector<uint32_t> screen(size_t(w) * size_t(h));
  plat::ShownFrame shown;
  const plat::Fit fit = plat::Fit::of(w, h);
  const auto send = [&] {
    return k == 1 ? shown.copy(c, screen.data(), size_t(w) * 4, w, h)
                  : shown.copy_scaled(c, screen.data(), size_t(w) * 4, w, h, fit);
  };
  send();  // the whole first frame
  int shade = 0;
  long wrong = 0;
  for (auto _ : state) {
    shade = (shade + 1) & 127;
    c.set_color(shade, 255 - shade, 40);
    c.rect(0, kTop, draw::kWindowWidth, kRows);
    const plat::RowBand band = send();
    wrong += band.first != kTop * k || band.last != (kTop + kRows) * k;
    benchmark::DoNotOptimize(screen.data());
  }
  const uint32_t want = c.pixel(5, kTop + 1) & 0xFFFFFF;
  if (wrong || (screen[size_t(kTop * k + 1) * size_t(w) + 5] & 0xFFFFFF) != want)
    state.SkipWithError("the changed band was not sent, or more was");
}
BENCHMARK(BM_ShowChangedBand)->Arg(1)->Arg(2)->Arg(3);

// The same fill as a plain std::fill of 32-bit pixels, which compiles to
// one 4-byte store per pixel (cls did this until it stored four pixels at
// a time). The frame targets were first set in this unit; keep it so
// figures stay comparable with earlier ones.
void BM_WholeFrameFill_StdFill(benchmark::State& state) {
  std::vector<uint32_t> px(size_t(draw::kWindowWidth) * draw::kWindowHeight);
  uint32_t shade = 0;
  for (auto _ : state) {
    std::fill(px.begin(), px.end(), shade << 16);
    shade = (shade + 1) & 255;
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_WholeFrameFill_StdFill);

// The C library's byte fill of the same 1.2 MB, as wide as the machine
// stores. Frames are counted in the faster of this and BM_WholeFrameFill.
void BM_WholeFrameFill_Memset(benchmark::State& state) {
  std::vector<uint32_t> px(size_t(draw::kWindowWidth) * draw::kWindowHeight);
  int shade = 0;
  for (auto _ : state) {
    std::memset(px.data(), shade, px.size() * sizeof(uint32_t));
    shade = (shade + 1) & 255;
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_WholeFrameFill_Memset);

// The start-up scene with the pointer over the study's floor. Drawn anew
// each frame, or standing still, when the frame loop sees nothing changed
// and leaves the canvas as it is.
void BM_StartUpScene(benchmark::State& state, bool anew) {
  std::string error;
  plat::HeadlessBackend* hb = bench::open_game(&error);
  if (!hb) {
    state.SkipWithError(error.c_str());
    return;
  }
  hb->move_mouse(270, 140);
  for (auto _ : state) {
    if (anew) plat::canvas().pixels();  // counts as drawing: the frame is drawn anew
    if (!frame()) state.SkipWithError("loop ended");
  }
  plat::shutdown();
}
BENCHMARK_CAPTURE(BM_StartUpScene, Frame, true);
BENCHMARK_CAPTURE(BM_StartUpScene, StillFrame, false);

}  // namespace
