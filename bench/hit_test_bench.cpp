// The pointer tests of the study's four items in one frame, as the frame
// loop makes them, against the drawing of that frame: the four item draws
// alone and the whole scene. Argument: the zoom times ten (1.4 is the
// start; at larger zooms the view is centred on the bed so it fills the
// window). The pointer rests on the bed.
#include <benchmark/benchmark.h>

#include "scene.h"

namespace {

bool open_zoomed(benchmark::State& state) {
  std::string error;
  if (!bench::open_game(&error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  zoom = float(state.range(0)) / 10.0f;
  if (state.range(0) != 14) bench::centre_view_on(*item_bed);
  if (!bench::aim_at(*item_bed)) {
    state.SkipWithError("no point over the bed on screen");
    plat::shutdown();
    return false;
  }
  clicked = 0;
  return true;
}

void BM_HitTest_ItemUpdates(benchmark::State& state) {
  if (!open_zoomed(state)) return;
  const std::vector<TItem*> study = bench::study_items();
  const int vx = draw::trunc_to_int(view_x), vy = draw::trunc_to_int(view_y);
  for (auto _ : state) {
    hover_text.clear();
    for (TItem* item : study) item->update(vx, vy, zoom, int(mouse_x), int(mouse_y), clicked);
    benchmark::DoNotOptimize(hover_text.data());
  }
  if (study.size() != 4 || hover_text != item_bed->label)
    state.SkipWithError("expected four items and the bed under the pointer");
  plat::shutdown();
}
BENCHMARK(BM_HitTest_ItemUpdates)->Arg(14)->Arg(56)->Arg(224);

void BM_HitTest_ItemDraws(benchmark::State& state) {
  if (!open_zoomed(state)) return;
  const std::vector<TItem*> study = bench::study_items();
  const int vx = draw::trunc_to_int(view_x), vy = draw::trunc_to_int(view_y);
  for (auto _ : state) {
    for (TItem* item : study) item->draw(vx, vy, zoom);
    benchmark::DoNotOptimize(plat::canvas().pixels());
  }
  plat::shutdown();
}
BENCHMARK(BM_HitTest_ItemDraws)->Arg(14)->Arg(56)->Arg(224);

void BM_HitTest_FrameDraw(benchmark::State& state) {
  if (!open_zoomed(state)) return;
  hover_text = item_bed->label;
  for (auto _ : state) {
    draw_frame();
    benchmark::DoNotOptimize(plat::canvas().pixels());
  }
  plat::shutdown();
}
BENCHMARK(BM_HitTest_FrameDraw)->Arg(14)->Arg(56)->Arg(224);

}  // namespace
