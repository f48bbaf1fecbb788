// Collision layers: one bit per window pixel, marked through the same
// coverage walk that drawing uses. Each layer keeps the box it was written
// in, so clearing and testing cost only what was written.
#include "draw/coverage.h"

namespace plat {

struct CollisionLayers::Layer {
  int words;  // 64-bit words per row
  std::vector<uint64_t> bits;
  detail::Box dirty{0, 0, 0, 0};

  Layer(int w, int h) : words((w + 63) / 64), bits(size_t(words) * size_t(h), 0) {}
  bool empty() const { return dirty.x0 >= dirty.x1 || dirty.y0 >= dirty.y1; }
};

namespace {

struct Marker {
  uint64_t* bits;
  size_t words;
  bool row(int px0, int py, const uint32_t* t, int n) {
    uint64_t* row = bits + py * words;
    for (int k = 0; k < n; ++k) {
      const int px = px0 + k;
      row[px >> 6] |= uint64_t(t[k] >> 31) << (px & 63);
    }
    return false;
  }
};

struct Prober {
  const uint64_t* bits;
  size_t words;
  bool row(int px0, int py, const uint32_t* t, int n) {
    const uint64_t* row = bits + py * words;
    for (int k = 0; k < n; ++k) {
      const int px = px0 + k;
      if (t[k] >= 0x80000000u && (row[px >> 6] >> (px & 63) & 1)) return true;
    }
    return false;
  }
};

}  // namespace

CollisionLayers::CollisionLayers(int width, int height)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), layers_(kLayers) {}

CollisionLayers::~CollisionLayers() = default;

void CollisionLayers::clear() {
  for (auto& l : layers_) {
    if (!l || l->empty()) continue;
    const int w0 = l->dirty.x0 >> 6, w1 = (l->dirty.x1 + 63) >> 6;
    for (int y = l->dirty.y0; y < l->dirty.y1; ++y) {
      uint64_t* row = l->bits.data() + size_t(y) * l->words;
      std::fill(row + w0, row + w1, 0);
    }
    l->dirty = {0, 0, 0, 0};
  }
}

void CollisionLayers::write(int layer, const Image& img, int frame, float x, float y, float sx,
                            float sy) {
  if (layer < 0 || layer >= kLayers) return;
  detail::Placement p;
  if (!detail::place(img, frame, x, y, sx, sy, {0, 0, w_, h_}, &p)) return;
  auto& l = layers_[layer];
  if (!l) l = std::make_unique<Layer>(w_, h_);
  Marker mark{l->bits.data(), size_t(l->words)};
  detail::walk(p, mark);
  detail::Box& d = l->dirty;
  if (l->empty()) {
    d = p.box;
  } else {
    d.x0 = std::min(d.x0, p.box.x0);
    d.y0 = std::min(d.y0, p.box.y0);
    d.x1 = std::max(d.x1, p.box.x1);
    d.y1 = std::max(d.y1, p.box.y1);
  }
}

bool CollisionLayers::test(int layer, const Image& img, int frame, float x, float y, float sx,
                           float sy) const {
  if (layer < 0 || layer >= kLayers) return false;
  const auto& l = layers_[layer];
  if (!l || l->empty()) return false;
  detail::Placement p;
  if (!detail::place(img, frame, x, y, sx, sy, l->dirty, &p)) return false;
  Prober probe{l->bits.data(), size_t(l->words)};
  return detail::walk(p, probe);
}

}  // namespace plat
