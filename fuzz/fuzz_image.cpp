// Feeds arbitrary bytes to the picture decoder; whatever decodes is drawn
// scaled and put through the collision layers, which must mark exactly
// where drawing drew.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace {

constexpr int kW = 64, kH = 48;
constexpr uint32_t kPaper = 0x123456;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::Canvas screen;
  static plat::Canvas small(kW, kH);
  static plat::CollisionLayers layers(kW, kH);
  static plat::Image probe = [] {
    plat::Image img;
    img.cell_w = kW;
    img.cell_h = kH;
    img.cells = 1;
    img.px.assign(size_t(kW) * kH, 0xFFFFFFFF);
    return img;
  }();
  struct Cut {
    int w, h, cells;
  };
  static const Cut kCuts[] = {{0, 0, 0}, {1, 1, 1}, {2, 3, 2}, {16, 8, 3}, {7, 5, 4}};
  static const float kScales[] = {0.7f, 1.0f, 2.8f, 0.013f, 0.35f, 1.4f, 7.5f, 1.0f};

  // The last byte, when there is one, picks the placement.
  const uint8_t pick = size ? data[size - 1] : 0;
  const float s = kScales[pick % 8];
  const float x = float(int(pick) - 128) * 0.37f, y = float(pick % 17) * 1.3f - 5;
  for (const Cut& cut : kCuts) {
    std::string error;
    auto img = plat::decode_image(data, size, cut.w, cut.h, cut.cells, &error);
    if (!img) {
      if (error.empty()) __builtin_trap();
      continue;
    }
    if (img->cells < 1 || img->px.size() != size_t(img->cells) * img->cell_w * img->cell_h)
      __builtin_trap();
    const int frame = img->cells - 1;

    screen.set_scale(s, s);
    screen.image(*img, x * 4, y * 4, frame);
    screen.set_scale(1, 1);
    screen.image(*img, float(int(x)), float(int(y)), 0);

    // Drawn in black on paper, the drawn pixels are the black ones.
    small.set_clear_color(0x12, 0x34, 0x56);
    small.cls();
    small.set_color(0, 0, 0);
    small.set_scale(s, s);
    small.image(*img, x, y, frame);
    layers.clear();
    layers.write(1, *img, frame, x, y, s, s);
    bool drawn = false;
    for (int py = 0; py < kH && !drawn; ++py)
      for (int px = 0; px < kW && !drawn; ++px) drawn = small.pixel(px, py) != kPaper;
    if (layers.test(1, probe, 0, 0, 0, 1, 1) != drawn) __builtin_trap();
    if (layers.test(1, *img, frame, x, y, s, s) != drawn) __builtin_trap();
    if (layers.test(2, probe, 0, 0, 0, 1, 1)) __builtin_trap();
  }
  return 0;
}
