// Collision layers: one bit per window pixel, marked through the same
// coverage walk that drawing uses. Each layer keeps the box it was written
// in, so clearing and testing cost only what was written.
#include <atomic>
#include <bit>

#include "draw/coverage.h"

namespace draw {

struct CollisionLayers::Layer {
  int words;  // 64-bit words per row
  std::vector<uint64_t> bits;
  detail::Box dirty{0, 0, 0, 0};

  Layer(int w, int h) : words((w + 63) / 64), bits(size_t(words) * size_t(h), 0) {}
  bool empty() const { return dirty.x0 >= dirty.x1 || dirty.y0 >= dirty.y1; }
};

namespace {

// Bit k set when texel k of n (at most 64) is covered: alpha at least
// half, its top bit.
uint64_t covered(const uint32_t* t, int n) {
  uint64_t m = 0;
  int k = 0;
#if defined(__SSE2__)
  // The sign bits of four lanes are the top bits of four texels.
  for (; k + 4 <= n; k += 4) {
    const __m128 v = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k)));
    m |= uint64_t(_mm_movemask_ps(v)) << k;
  }
#endif
  for (; k < n; ++k) m |= uint64_t(t[k] >> 31) << k;
  return m;
}

// A row's pixels go 64 at a time: bits [px, px + n) of the row, n <= 64,
// lie in the word of px and, past its end, in the next.
struct Marker {
  uint64_t* bits;
  size_t words;
  bool row(int px0, int py, const uint32_t* t, int n) {
    uint64_t* row = bits + size_t(py) * words;
    for (int k = 0; k < n; k += 64) {
      const int len = std::min(64, n - k), px = px0 + k, shift = px & 63;
      const uint64_t m = covered(t + k, len);
      row[px >> 6] |= m << shift;
      if (shift + len > 64) row[(px >> 6) + 1] |= m >> (64 - shift);
    }
    return false;
  }
};

struct Prober {
  const uint64_t* bits;
  size_t words;
  bool row(int px0, int py, const uint32_t* t, int n) {
    const uint64_t* row = bits + size_t(py) * words;
    for (int k = 0; k < n; k += 64) {
      const int len = std::min(64, n - k), px = px0 + k, shift = px & 63;
      uint64_t marked = row[px >> 6] >> shift;
      if (shift + len > 64) marked |= row[(px >> 6) + 1] << (64 - shift);
      if (covered(t + k, len) & marked) return true;
    }
    return false;
  }
};

// Versions are drawn from one count for all layers.
std::atomic<uint64_t> g_versions{0};

uint64_t next_version() {
  return g_versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

CollisionLayers::CollisionLayers(int width, int height)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), layers_(kLayers), version_(next_version()) {}

CollisionLayers::~CollisionLayers() = default;

void CollisionLayers::clear() {
  for (uint32_t left = written_; left != 0; left &= left - 1) {
    Layer& l = *layers_[size_t(std::countr_zero(left))];
    const int w0 = l.dirty.x0 >> 6, w1 = (l.dirty.x1 + 63) >> 6;
    for (int y = l.dirty.y0; y < l.dirty.y1; ++y) {
      uint64_t* row = l.bits.data() + size_t(y) * l.words;
      std::fill(row + w0, row + w1, 0);
    }
    l.dirty = {0, 0, 0, 0};
  }
  written_ = 0;
  version_ = next_version();
}

void CollisionLayers::write(int layer, const Image& img, int frame, float x, float y, float sx,
                            float sy) {
  if (layer < 0 || layer >= kLayers) return;
  version_ = next_version();
  detail::Placement p;
  if (!detail::place(img, frame, x, y, sx, sy, {0, 0, w_, h_}, &p)) return;
  auto& l = layers_[layer];
  if (!l) l = std::make_unique<Layer>(w_, h_);
  Marker mark{l->bits.data(), size_t(l->words)};
  detail::walk(p, mark);
  written_ |= 1u << layer;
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

}  // namespace draw
