// Drawing pictures onto the canvas through the shared coverage walk.
#include "platform/coverage.h"

namespace plat {

namespace {

// Un-premultiplies a drawn texel and multiplies it by the drawing colour in
// one step: channel * colour / alpha, as a 16.16 factor per alpha. Drawn
// texels always have alpha >= 128.
struct Shade {
  uint32_t color = 0xFFFFFFFF;  // never a real colour: forces the first fill
  uint32_t k[3][256];

  void set(uint32_t c) {
    if (c == color) return;
    color = c;
    for (int ch = 0; ch < 3; ++ch) {
      uint32_t col = c >> (16 - 8 * ch) & 0xFF;
      for (uint32_t a = 128; a < 256; ++a) k[ch][a] = (col * 65536 + a / 2) / a;
    }
  }
  uint32_t operator()(uint32_t t) const {
    uint32_t a = t >> 24;
    auto ch = [&](int i) {
      uint32_t v = ((t >> (16 - 8 * i) & 0xFF) * k[i][a] + 0x8000) >> 16;
      return v > 255 ? 255 : v;
    };
    return ch(0) << 16 | ch(1) << 8 | ch(2);
  }
};

}  // namespace

void Canvas::image(const Image& img, float x, float y, int frame) {
  detail::Placement p;
  if (!detail::place(img, frame, x, y, sx_, sy_, {0, 0, w_, h_}, &p)) return;
  uint32_t* dst = px_.data();
  const size_t stride = size_t(w_);
  if (color_ == 0xFFFFFF) {
    // Untinted, the usual case: opaque texels are the pixel as they stand.
    thread_local Shade white;
    white.set(0xFFFFFF);
    const Shade& s = white;
    detail::walk(p, [&](int px, int py, uint32_t t) {
      dst[py * stride + px] = t >= 0xFF000000u ? t & 0xFFFFFF : s(t);
      return false;
    });
    return;
  }
  thread_local Shade tint;
  tint.set(color_);
  const Shade& s = tint;
  detail::walk(p, [&](int px, int py, uint32_t t) {
    dst[py * stride + px] = s(t);
    return false;
  });
}

}  // namespace plat
