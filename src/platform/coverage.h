// Which screen pixels a placed picture covers, and with what colour. Drawing
// and the collision layers both walk this one routine, so a hit test counts
// exactly the pixels that drawing the same frame would draw.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace plat::detail {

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
  if (frame < 0 || frame >= img.cells || cw <= 0 || ch <= 0 ||
      img.px.size() / (uint64_t(cw) * uint64_t(ch)) < uint64_t(img.cells))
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

// Walks every covered pixel whose interpolated alpha is at least one half,
// row by row, handing the premultiplied ARGB texel to the visitor:
//   bool pixel(int px, int py, uint32_t texel)
//   bool span(int px0, int px1, int py, uint32_t texel)  // [px0, px1)
// A visitor returns true to stop the walk, and walk then returns true.
// Scaled up, neighbouring pixels often sample the same 2 x 2 texels; where
// those are all equal the run of pixels is one span.
template <class Visitor>
bool walk(const Placement& p, Visitor& v) {
  const Box& b = p.box;
  if (p.identity) {
    for (int py = b.y0; py < b.y1; ++py) {
      const uint32_t* src = p.cell + size_t(py - p.oy) * p.cw;
      for (int px = b.x0; px < b.x1; ++px) {
        uint32_t t = src[px - p.ox];
        if (t >= 0x80000000u && v.pixel(px, py, t)) return true;
      }
    }
    return false;
  }
  // Columns and their runs of equal texel index are the same on every row.
  struct Run {
    int k0, k1, i, next;
  };
  thread_local std::vector<Tap> cols;
  thread_local std::vector<Run> runs;
  const int n = b.x1 - b.x0;
  cols.resize(size_t(n));
  runs.clear();
  for (int k = 0; k < n; ++k) {
    const Tap c = tap(b.x0 + k, p.x, p.sx, p.cw);
    cols[size_t(k)] = c;
    if (!runs.empty() && runs.back().i == c.i)
      runs.back().k1 = k + 1;
    else
      runs.push_back({k, k + 1, c.i, c.next});
  }
  const Tap* col = cols.data();
  const bool by_runs = runs.size() < size_t(n);
  for (int py = b.y0; py < b.y1; ++py) {
    const Tap row = tap(py, p.y, p.sy, p.ch);
    const uint32_t* r0 = p.cell + size_t(row.i) * p.cw;
    const uint32_t* r1 = r0 + size_t(row.next) * p.cw;
    if (!by_runs) {
      // Scaled down every pixel has its own texels.
      for (int k = 0; k < n; ++k) {
        const Tap c = col[k];
        const uint32_t a = r0[c.i], bb = r0[c.i + c.next];
        const uint32_t cc = r1[c.i], d = r1[c.i + c.next];
        if ((a | bb | cc | d) < 0x80000000u) continue;
        uint32_t t = a;
        if (a != bb || a != cc || a != d) {
          t = gather(mix(mix(spread(a), spread(bb), c.f), mix(spread(cc), spread(d), c.f), row.f));
          if (t < 0x80000000u) continue;
        }
        if (v.pixel(b.x0 + k, py, t)) return true;
      }
      continue;
    }
    for (const Run& r : runs) {
      const uint32_t a = r0[r.i], bb = r0[r.i + r.next];
      const uint32_t cc = r1[r.i], d = r1[r.i + r.next];
      // The mix cannot reach half alpha when no texel has it.
      if ((a | bb | cc | d) < 0x80000000u) continue;
      if (a == bb && a == cc && a == d) {
        if (v.span(b.x0 + r.k0, b.x0 + r.k1, py, a)) return true;
        continue;
      }
      const uint64_t sa = spread(a), sb = spread(bb), sc = spread(cc), sd = spread(d);
      for (int k = r.k0; k < r.k1; ++k) {
        const uint32_t f = col[k].f;
        const uint32_t t = gather(mix(mix(sa, sb, f), mix(sc, sd, f), row.f));
        if (t >= 0x80000000u && v.pixel(b.x0 + k, py, t)) return true;
      }
    }
  }
  return false;
}

}  // namespace plat::detail
