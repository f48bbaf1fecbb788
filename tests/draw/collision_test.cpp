#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "draw/draw.h"

namespace {

draw::Image solid(int w, int h, uint32_t argb = 0xFFFFFFFF) {
  draw::Image img;
  img.cell_w = w;
  img.cell_h = h;
  img.cells = 1;
  img.px.assign(size_t(w) * h, argb);
  return img;
}

// 12 x 10, opaque except a transparent hole at texels 3..8 x 3..6 and a
// soft rim of alpha around half on the right, so scaled edges fall on both
// sides of the drawing threshold.
draw::Image holed() {
  draw::Image img = solid(12, 10, 0xFF406080);
  for (int y = 3; y < 7; ++y)
    for (int x = 3; x < 9; ++x) img.px[size_t(y) * 12 + x] = 0;
  for (int y = 0; y < 10; ++y) img.px[size_t(y) * 12 + 11] = y % 2 ? 0x80204030 : 0x60182430;
  return img;
}

const draw::Image kDot = solid(1, 1);

TEST(Collision, HitsOpaquePixelsNotTransparentOnes) {
  const draw::Image img = holed();
  for (float s : {0.35f, 0.5f, 0.7f, 1.0f, 1.4f, 2.8f}) {
    SCOPED_TRACE(s);
    draw::CollisionLayers layers(64, 48);
    const float x = 10.3f, y = 4.6f;
    // The middle of the top band of texels, and the middle of the hole.
    const float opaque_x = x + 6 * s, opaque_y = y + 1.5f * s;
    const float hole_x = x + 6 * s, hole_y = y + 5 * s;
    layers.write(1, kDot, 0, float(int(opaque_x)), float(int(opaque_y)), 1, 1);
    EXPECT_TRUE(layers.test(1, img, 0, x, y, s, s));
    EXPECT_FALSE(layers.test(0, img, 0, x, y, s, s));
    EXPECT_FALSE(layers.test(2, img, 0, x, y, s, s));
    layers.clear();
    EXPECT_FALSE(layers.test(1, img, 0, x, y, s, s));
    if (s >= 0.5f) {  // below that the hole is thinner than a pixel
      layers.write(1, kDot, 0, float(int(hole_x)), float(int(hole_y)), 1, 1);
      EXPECT_FALSE(layers.test(1, img, 0, x, y, s, s));
    }
  }
}

TEST(Collision, CountsExactlyWhatDrawingDraws) {
  const draw::Image img = holed();
  const int w = 140, h = 36;  // rows of three 64-bit words
  for (float s : {0.35f, 0.7f, 1.0f, 1.3f, 2.8f}) {
    for (float off : {0.0f, 0.3f, 0.5f, 0.71f}) {
      SCOPED_TRACE(testing::Message() << "scale " << s << " offset " << off);
      draw::Canvas c(w, h);
      c.set_scale(s, s);
      draw::CollisionLayers written(w, h);
      // One at the left edge, one across the first word boundary.
      const float xs[] = {-3 + off, 50 + off}, y = 2 + off / 2;
      for (float x : xs) {
        c.image(img, x, y, 0);
        written.write(5, img, 0, x, y, s, s);
      }
      draw::CollisionLayers probe(w, h);
      int mismatches = 0;
      for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
          const bool drawn = c.pixel(px, py) != 0;
          // The written pictures hold this pixel ...
          mismatches += written.test(5, kDot, 0, float(px), float(py), 1, 1) != drawn;
          // ... and testing them finds a dot written here.
          probe.clear();
          probe.write(0, kDot, 0, float(px), float(py), 1, 1);
          mismatches += (probe.test(0, img, 0, xs[0], y, s, s) ||
                         probe.test(0, img, 0, xs[1], y, s, s)) != drawn;
        }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

TEST(Collision, ClearEmptiesEveryLayer) {
  const draw::Image screen = solid(64, 48);
  draw::CollisionLayers layers(64, 48);
  layers.write(0, kDot, 0, 0, 0, 1, 1);
  layers.write(3, solid(5, 5), 0, 40, 30, 1, 1);
  layers.write(3, kDot, 0, 63, 47, 1, 1);
  layers.write(31, solid(2, 2), 0, 10, 10, 3, 3);
  for (int l : {0, 3, 31}) EXPECT_TRUE(layers.test(l, screen, 0, 0, 0, 1, 1)) << l;
  layers.clear();
  for (int l = 0; l < draw::CollisionLayers::kLayers; ++l)
    EXPECT_FALSE(layers.test(l, screen, 0, 0, 0, 1, 1)) << l;
  // Written again after a clear, only the new marks count.
  layers.write(3, kDot, 0, 20, 20, 1, 1);
  EXPECT_FALSE(layers.test(3, solid(5, 5), 0, 40, 30, 1, 1));
  EXPECT_TRUE(layers.test(3, solid(5, 5), 0, 18, 18, 1, 1));
}

TEST(Collision, OnlyWindowPixelsCountAndWildNumbersAreSafe) {
  draw::CollisionLayers layers(64, 48);
  // Half of this lies left of the window; its outside half marks nothing.
  layers.write(1, solid(10, 4), 0, -5, 0, 1, 1);
  EXPECT_FALSE(layers.test(1, solid(5, 4), 0, -5, 0, 1, 1));
  EXPECT_TRUE(layers.test(1, solid(6, 4), 0, -5, 0, 1, 1));

  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const draw::Image img = solid(4, 4);
  for (float v : {nan, inf, -inf, 0.0f, -1.0f}) {
    layers.write(2, img, 0, 1, 1, v, 1);
    EXPECT_FALSE(layers.test(1, img, 0, 0, 0, 1, v));
    if (v == v && v != 0 && v != -1) {
      layers.write(2, img, 0, v, 1, 1, 1);
      EXPECT_FALSE(layers.test(1, img, 0, 0, v, 1, 1));
    }
  }
  layers.write(2, img, 0, nan, 1, 1, 1);
  EXPECT_FALSE(layers.test(1, img, 0, 0, nan, 1, 1));
  for (float v : {3e38f, -3e38f, 1e-30f, 2147483648.0f}) {
    layers.write(2, img, 0, v, v, 1, 1);
    layers.write(2, img, 0, 1, 1, v, v);
    layers.test(1, img, 0, v, v, 1, 1);
    layers.test(1, img, 0, 1, 1, v, v);
  }
  layers.write(-1, img, 0, 0, 0, 1, 1);
  layers.write(32, img, 0, 0, 0, 1, 1);
  layers.write(2, img, 1, 0, 0, 1, 1);
  EXPECT_FALSE(layers.test(32, img, 0, 0, 0, 1, 1));
  EXPECT_FALSE(layers.test(1, img, -1, 0, 0, 1, 1));
  layers.clear();
  EXPECT_FALSE(layers.test(2, solid(64, 48), 0, 0, 0, 1, 1));
}

}  // namespace
