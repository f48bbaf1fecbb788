// Feeds arbitrary bytes to the picture decoder; whatever decodes is drawn on
// a small canvas, tinted and untinted, scaled and at scale 1, and put
// through the collision layers, which must mark exactly where drawing drew.
// The last byte picks the cell layout, the scale and the placement, so one
// run decodes once and draws no more than the small canvas: that keeps the
// fuzzer fast enough for long runs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "draw/draw.h"

namespace {

constexpr int kW = 64, kH = 48;

struct Cut {
  int w, h, cells;
};
constexpr Cut kCuts[] = {{0, 0, 0}, {1, 1, 1}, {2, 3, 2}, {16, 8, 3}, {7, 5, 4}};
constexpr float kScales[] = {0.7f, 1.0f, 2.8f, 0.013f, 0.35f, 1.4f, 7.5f, 1.0f};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static draw::Canvas plain(kW, kH);
  static draw::Canvas paper(kW, kH);
  static draw::CollisionLayers layers(kW, kH);
  static const draw::Canvas blank = [] {
    draw::Canvas c(kW, kH);
    c.set_clear_color(0x12, 0x34, 0x56);
    c.cls();
    return c;
  }();
  static const draw::Image probe = [] {
    draw::Image img;
    img.cell_w = kW;
    img.cell_h = kH;
    img.cells = 1;
    img.px.assign(size_t(kW) * kH, 0xFFFFFFFF);
    return img;
  }();

  const uint8_t pick = size ? data[size - 1] : 0;
  const Cut& cut = kCuts[pick % 5];
  const float s = kScales[pick / 5 % 8];
  const float x = float(int(pick) - 128) * 0.37f, y = float(pick % 17) * 1.3f - 5;

  std::string error;
  auto img = draw::decode_image(data, size, cut.w, cut.h, cut.cells, &error);
  if (!img) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (img->cells < 1 || img->px.size() != size_t(img->cells) * img->cell_w * img->cell_h)
    __builtin_trap();
  const int frame = img->cells - 1;

  // Untinted: opaque texels go in as they stand.
  plain.set_scale(s, s);
  plain.image(*img, x, y, frame);
  plain.set_scale(1, 1);
  plain.image(*img, float(int(x)), float(int(y)), 0);

  // Drawn in black on paper, the drawn pixels are the black ones.
  paper.set_clear_color(0x12, 0x34, 0x56);
  paper.cls();
  paper.set_color(0, 0, 0);
  paper.set_scale(s, s);
  paper.image(*img, x, y, frame);
  layers.clear();
  layers.write(1, *img, frame, x, y, s, s);
  // Drawn pixels have no alpha byte, like the paper, so one comparison of
  // the whole canvas finds them.
  const bool drawn = std::memcmp(paper.pixels(), blank.pixels(), sizeof(uint32_t) * kW * kH) != 0;
  if (layers.test(1, probe, 0, 0, 0, 1, 1) != drawn) __builtin_trap();
  if (layers.test(1, *img, frame, x, y, s, s) != drawn) __builtin_trap();
  if (layers.test(2, probe, 0, 0, 0, 1, 1)) __builtin_trap();
  return 0;
}
