// Which screen pixels a placed picture covers, and with what colour. Drawing
// and the collision layers both walk this one routine, so a hit test counts
// exactly the pixels that drawing the same frame would draw.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "draw/draw.h"

namespace draw::detail {

// Half-open pixel box [x0, x1) x [y0, y1).
struct Box {
  int x0, y0, x1, y1;
};

// A picture frame placed on screen: the covered pixels within the clip box
// and how they map back to the cell.
struct Placement {
  Box box;
  const uint32_t* cell;
  int cw, ch;
  double x, y, sx, sy;
  // Scale 1 at whole pixels: pixel (px, py) shows texel (px - ox, py - oy).
  bool identity;
  int ox, oy;
};

// Ceiling to an int, clamped far outside any frame.
inline int ceil_clamped(double v) {
  constexpr double kFar = 1 << 30;
  return int(std::ceil(std::clamp(v, -kFar, kFar)));
}

// False when nothing is covered: bad frame, non-finite or non-positive
// numbers, or no pixel of the picture inside `clip`. A pixel is covered when
// its centre lies in [x, x + cell_w * sx) x [y, y + cell_h * sy).
inline bool place(const Image& img, int frame, float x, float y, float sx, float sy, Box clip,
                  Placement* p) {
  const int cw = img.cell_w, ch = img.cell_h;
  // Every cell's pixels must be there. A multiply, not a divide: this runs
  // for every picture drawn and every hit test.
  uint64_t need = 0;
  if (frame < 0 || frame >= img.cells || cw <= 0 || ch <= 0 ||
      __builtin_mul_overflow(uint64_t(cw) * uint64_t(ch), uint64_t(img.cells), &need) ||
      img.px.size() < need)
    return false;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(sx) || !std::isfinite(sy) ||
      !(sx > 0) || !(sy > 0))
    return false;
  const double dx = x, dy = y;
  Box b;
  b.x0 = std::max(ceil_clamped(dx - 0.5), clip.x0);
  b.y0 = std::max(ceil_clamped(dy - 0.5), clip.y0);
  b.x1 = std::min(ceil_clamped(dx + double(sx) * cw - 0.5), clip.x1);
  b.y1 = std::min(ceil_clamped(dy + double(sy) * ch - 0.5), clip.y1);
  if (b.x0 >= b.x1 || b.y0 >= b.y1) return false;
  p->box = b;
  p->cell = img.cell(frame);
  p->cw = cw;
  p->ch = ch;
  p->x = dx;
  p->y = dy;
  p->sx = sx;
  p->sy = sy;
  // With a non-empty box at scale 1, x and y lie near the frame and fit an int.
  p->identity = sx == 1.0f && sy == 1.0f && std::floor(dx) == dx && std::floor(dy) == dy;
  p->ox = p->identity ? int(dx) : 0;
  p->oy = p->identity ? int(dy) : 0;
  return true;
}

// Bilinear source position of a pixel centre: texel index, whether the next
// texel is inside the cell, and the weight of the next texel in 1/256.
struct Tap {
  int i;
  int next;
  uint32_t f;
};

inline Tap tap(int pixel, double origin, double scale, int size) {
  double u = (pixel + 0.5 - origin) / scale - 0.5;
  u = std::clamp(u, 0.0, double(size - 1));
  int i = int(u);
  if (i >= size - 1) return {size - 1, 0, 0};
  return {i, 1, uint32_t((u - i) * 256.0)};
}

// Premultiplied ARGB spread into four 16-bit lanes, so one multiply weighs
// all channels.
inline uint64_t spread(uint32_t p) {
  uint64_t v = p;
  return (v | v << 24) & 0x00FF00FF00FF00FFull;
}
inline uint32_t gather(uint64_t v) {
  return uint32_t(v | v >> 24);
}
// Rounded; equal inputs give themselves back exactly.
inline uint64_t mix(uint64_t a, uint64_t b, uint32_t f) {
  return ((a * (256 - f) + b * f + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
}

// The columns of a placement: for each pixel the texel index pair and the
// weight of the second texel in 1/256. The same on every row.
struct Columns {
  std::vector<int> i0, i1;
  std::vector<uint32_t> f;
  // Columns [0, paired) read two neighbouring texels; past it the cell's
  // last column is read alone.
  int paired = 0;
#if defined(__SSE2__)
  // Per four columns: the weights of the first and the second texel, spread
  // over the channels of two pixels each (low pair, high pair): four
  // vectors of eight 16-bit lanes per four columns.
  std::vector<uint16_t> w;
#endif

  void build(const Placement& p) {
    const int n = p.box.x1 - p.box.x0;
    i0.resize(size_t(n));
    i1.resize(size_t(n));
    f.resize(size_t(n));
    paired = n;
    for (int k = 0; k < n; ++k) {
      const Tap c = tap(p.box.x0 + k, p.x, p.sx, p.cw);
      i0[size_t(k)] = c.i;
      i1[size_t(k)] = c.i + c.next;
      f[size_t(k)] = c.f;
      if (c.next == 0 && paired == n) paired = k;
    }
#if defined(__SSE2__)
    w.resize(size_t(n / 4) * 32);
    for (size_t k = 0; k + 4 <= size_t(n); k += 4) {
      uint16_t* out = w.data() + 8 * k;
      const uint32_t lanes[4][2] = {{256 - f[k], 256 - f[k + 1]},
                                    {f[k], f[k + 1]},
                                    {256 - f[k + 2], 256 - f[k + 3]},
                                    {f[k + 2], f[k + 3]}};
      for (int v = 0; v < 4; ++v)
        for (int lane = 0; lane < 8; ++lane) out[8 * v + lane] = uint16_t(lanes[v][lane / 4]);
    }
#endif
  }
};

#if defined(__SSE2__)
// The rounded mix of 16-bit lanes, as mix() does it per channel: the sums
// stay below 2^16, so the lanes give exactly the same numbers.
inline __m128i lerp16(__m128i a, __m128i b, __m128i wa, __m128i wb) {
  const __m128i half = _mm_set1_epi16(0x80);
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), half), 8);
}
#endif

// One texel row mixed across: the first stage of the bilinear texel of
// every column.
inline void mix_across(const uint32_t* r, const Columns& c, uint32_t* out, int n) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  for (; k + 4 <= c.paired; k += 4) {
    // Texels i and i + 1 of four columns, as the four first and second ones.
    const int* i = c.i0.data() + k;
    auto pair = [r](int at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + at)); };
    const __m128i q01 = _mm_unpacklo_epi32(pair(i[0]), pair(i[1]));
    const __m128i q23 = _mm_unpacklo_epi32(pair(i[2]), pair(i[3]));
    const __m128i a = _mm_unpacklo_epi64(q01, q23), b = _mm_unpackhi_epi64(q01, q23);
    auto* dst = reinterpret_cast<__m128i*>(out + k);
    // Flat areas mix to themselves.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF) {
      _mm_storeu_si128(dst, a);
      continue;
    }
    const auto* w = reinterpret_cast<const __m128i*>(c.w.data() + 8 * k);
    const __m128i lo = lerp16(_mm_unpacklo_epi8(a, z), _mm_unpacklo_epi8(b, z), _mm_loadu_si128(w),
                              _mm_loadu_si128(w + 1));
    const __m128i hi = lerp16(_mm_unpackhi_epi8(a, z), _mm_unpackhi_epi8(b, z),
                              _mm_loadu_si128(w + 2), _mm_loadu_si128(w + 3));
    _mm_storeu_si128(dst, _mm_packus_epi16(lo, hi));
  }
#endif
  for (; k < n; ++k) {
    const uint32_t a = r[c.i0[size_t(k)]], b = r[c.i1[size_t(k)]];
    out[k] = a == b ? a : gather(mix(spread(a), spread(b), c.f[size_t(k)]));
  }
}

// Two mixed rows mixed down with weight f for the second: the bilinear
// texel of every column.
inline void mix_down(const uint32_t* h0, const uint32_t* h1, uint32_t f, uint32_t* out, int n) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  const __m128i w0 = _mm_set1_epi16(short(256 - f)), w1 = _mm_set1_epi16(short(f));
  for (; k + 4 <= n; k += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + k));
    auto* dst = reinterpret_cast<__m128i*>(out + k);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF) {
      _mm_storeu_si128(dst, a);
      continue;
    }
    const __m128i lo = lerp16(_mm_unpacklo_epi8(a, z), _mm_unpacklo_epi8(b, z), w0, w1);
    const __m128i hi = lerp16(_mm_unpackhi_epi8(a, z), _mm_unpackhi_epi8(b, z), w0, w1);
    _mm_storeu_si128(dst, _mm_packus_epi16(lo, hi));
  }
#endif
  for (; k < n; ++k) out[k] = h0[k] == h1[k] ? h0[k] : gather(mix(spread(h0[k]), spread(h1[k]), f));
}

// Walks the covered pixels row by row, handing the visitor the texels of a
// row of pixels:
//   bool row(int px0, int py, const uint32_t* t, int n)
// for pixels px0 .. px0 + n - 1 with premultiplied ARGB texels t[0..n);
// pixels whose texel is under half alpha are not covered and are skipped.
// A visitor returns true to stop the walk, and walk then returns true.
// The bilinear texel is mixed across first, then down; every texel row is
// mixed across once and kept while the rows of pixels still need it.
template <class Visitor>
bool walk(const Placement& p, Visitor& v) {
  const Box& b = p.box;
  const int n = b.x1 - b.x0;
  if (p.identity) {
    for (int py = b.y0; py < b.y1; ++py) {
      const uint32_t* src = p.cell + size_t(py - p.oy) * p.cw + (b.x0 - p.ox);
      if (v.row(b.x0, py, src, n)) return true;
    }
    return false;
  }
  thread_local Columns columns;
  // Mixed texel rows, kept by the parity of their index: the two rows a
  // row of pixels reads are neighbours, so they never share a slot.
  thread_local std::vector<uint32_t> across[2], line;
  columns.build(p);
  across[0].resize(size_t(n));
  across[1].resize(size_t(n));
  line.resize(size_t(n));
  int kept[2] = {-1, -1};
  auto mixed = [&](int j) {
    const int slot = j & 1;
    if (kept[slot] != j) {
      mix_across(p.cell + size_t(j) * p.cw, columns, across[slot].data(), n);
      kept[slot] = j;
    }
    return across[slot].data();
  };
  for (int py = b.y0; py < b.y1; ++py) {
    const Tap row = tap(py, p.y, p.sy, p.ch);
    const uint32_t* t = mixed(row.i);
    // Mixing with weight 0 gives the first row back exactly.
    if (row.next != 0 && row.f != 0) {
      mix_down(t, mixed(row.i + 1), row.f, line.data(), n);
      t = line.data();
    }
    if (v.row(b.x0, py, t, n)) return true;
  }
  return false;
}

}  // namespace draw::detail
