// Drawing costs against the unit of one whole-frame fill (Canvas::cls on
// 640 x 480): compare the per-iteration times of the other cases with it.
#include <benchmark/benchmark.h>

#include "draw/draw.h"

namespace {

// Something like the game's art: a rounded object with a dark outline and
// flat tones on a transparent surround, two cells side by side.
draw::Image make_art(int w, int h) {
  draw::Image img;
  img.cell_w = w;
  img.cell_h = h;
  img.cells = 2;
  img.px.assign(size_t(2) * w * h, 0);
  for (int c = 0; c < 2; ++c)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int mx = std::min(x, w - 1 - x), my = std::min(y, h - 1 - y);
        if (mx < 6 || my < 6 || mx + my < 20) continue;
        uint32_t tone = mx < 7 || my < 7 || mx + my < 21 ? 0xFF14161C
                        : (x / 16 + y / 16) % 3 == 0     ? 0xFF8B5A2B
                        : y < h / 3                      ? 0xFFA97142
                                                         : 0xFF5C3A1A;
        img.px[size_t(c) * w * h + size_t(y) * w + x] = tone;
      }
  return img;
}

void BM_FrameFill(benchmark::State& state) {
  draw::Canvas c;
  c.set_clear_color(30, 34, 40);
  for (auto _ : state) {
    c.cls();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameFill);

void BM_Picture(benchmark::State& state, int w, int h, float scale) {
  const draw::Image img = make_art(w, h);
  draw::Canvas c;
  c.set_scale(scale, scale);
  float x = 100.3f;
  for (auto _ : state) {
    c.image(img, x, 60.7f, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_Picture, table_188x123_at_0_7, 188, 123, 0.7f);
BENCHMARK_CAPTURE(BM_Picture, table_188x123_at_2_8, 188, 123, 2.8f);
BENCHMARK_CAPTURE(BM_Picture, bed_384x128_at_0_7, 384, 128, 0.7f);

// One item's pointer test as the game does it each frame.
void BM_CollisionCursorTest(benchmark::State& state) {
  const draw::Image bed = make_art(384, 128);
  draw::Image cursor;
  cursor.cell_w = cursor.cell_h = 8;
  cursor.cells = 1;
  cursor.px.assign(64, 0xFFFFFFFF);
  draw::CollisionLayers layers;
  bool hit = false;
  for (auto _ : state) {
    layers.clear();
    layers.write(1, cursor, 0, 200, 100, 1, 1);
    hit = layers.test(1, bed, 0, 100.3f, 60.7f, 0.7f, 0.7f);
    benchmark::DoNotOptimize(hit);
  }
  if (!hit) state.SkipWithError("the cursor should hit the picture");
}
BENCHMARK(BM_CollisionCursorTest);

}  // namespace
