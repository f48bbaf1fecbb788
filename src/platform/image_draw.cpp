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

// Writes shaded texels into the frame; opaque texels of an untinted picture
// go in as they stand.
template <bool kWhite>
struct Painter {
  uint32_t* dst;
  size_t stride;
  const Shade& shade;

  uint32_t color(uint32_t t) const { return kWhite && t >= 0xFF000000u ? t & 0xFFFFFF : shade(t); }
  bool pixel(int px, int py, uint32_t t) {
    dst[py * stride + px] = color(t);
    return false;
  }
  bool span(int px0, int px1, int py, uint32_t t) {
    uint32_t* row = dst + py * stride;
    std::fill(row + px0, row + px1, color(t));
    return false;
  }
};

}  // namespace

void Canvas::image(const Image& img, float x, float y, int frame) {
  detail::Placement p;
  if (!detail::place(img, frame, x, y, sx_, sy_, {0, 0, w_, h_}, &p)) return;
  thread_local Shade shade;
  shade.set(color_);
  if (color_ == 0xFFFFFF) {
    Painter<true> paint{px_.data(), size_t(w_), shade};
    detail::walk(p, paint);
  } else {
    Painter<false> paint{px_.data(), size_t(w_), shade};
    detail::walk(p, paint);
  }
}

}  // namespace plat
