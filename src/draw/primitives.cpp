// The primitives' drawing: clear, rectangles, lines, convex polygons and
// text, from the current drawing state, leaving out what the cover holds.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "draw/canvas_core.h"
#include "draw/kernels.h"

namespace draw::detail {

namespace {

// Floor to a pixel index, clamped to a range far outside any frame so the
// result always fits an int; callers clip afterwards. Rounded through the
// truncating conversion: the library's floor and ceil are calls here.
int pixel_floor(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kFar = 1 << 28;
  v = std::clamp(v, -kFar, kFar);
  const int t = int(v);
  return t - (v < t);
}
// Ceiling to a pixel index, clamped the same way.
int pixel_ceil(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kFar = 1 << 28;
  v = std::clamp(v, -kFar, kFar);
  const int t = int(v);
  return t + (t < v);
}

}  // namespace

void CanvasCore::draw_cls() {
  ++version_;
  if (cover_.any() || clip_x0_ > 0 || clip_x1_ < w_) {
    for (int row = clip_y0_; row < clip_y1_; ++row) {
      uint32_t* const line = px_.data() + size_t(row) * w_;
      cover_.for_uncovered(row, clip_x0_, clip_x1_,
                           [&](int a, int b) { fill_px(line + a, size_t(b - a), clear_); });
    }
    return;
  }
  uint32_t* const from = px_.data() + size_t(clip_y0_) * w_;
  const size_t n = size_t(clip_y1_ - clip_y0_) * w_;
  // A colour of four equal bytes (black) is a byte fill, which the C
  // library does with the widest stores the machine has.
  if (clear_ == 0) {
    std::memset(from, 0, n * sizeof(uint32_t));
    return;
  }
  fill_px(from, n, clear_);
}

bool CanvasCore::rect_box(float x, float y, float w, float h, int* box) const {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
    return false;
  // Pixels whose top-left corner lies in [x, x + w) x [y, y + h).
  box[0] = std::max(pixel_ceil(double(x)), clip_x0_);
  box[1] = std::max(pixel_ceil(double(y)), clip_y0_);
  box[2] = std::min(pixel_ceil(double(x) + w), clip_x1_);
  box[3] = std::min(pixel_ceil(double(y) + h), clip_y1_);
  return box[0] < box[2] && box[1] < box[3];
}

void CanvasCore::draw_rect(float x, float y, float w, float h) {
  ++version_;
  int box[4];
  if (!rect_box(x, y, w, h, box)) return;
  for (int row = box[1]; row < box[3]; ++row) {
    uint32_t* const line = px_.data() + size_t(row) * w_;
    cover_.for_uncovered(row, box[0], box[2],
                         [&](int a, int b) { fill_px(line + a, size_t(b - a), color_); });
  }
}

void CanvasCore::draw_line(float fx0, float fy0, float fx1, float fy1) {
  ++version_;
  if (!std::isfinite(fx0) || !std::isfinite(fy0) || !std::isfinite(fx1) || !std::isfinite(fy1))
    return;
  double x0 = std::floor(double(fx0)), y0 = std::floor(double(fy0));
  double x1 = std::floor(double(fx1)), y1 = std::floor(double(fy1));
  // Clip the segment to the frame (Liang-Barsky) so a line far outside
  // costs nothing and the stepping below stays within int range.
  double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0, t1 = 1;
  int e0 = -1, e1 = -1;  // the frame edge that cut each end, if any
  auto clip = [&](double p, double q, int edge) {
    if (p == 0) return q >= 0;
    double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      if (r > t0) {
        t0 = r;
        e0 = edge;
      }
    } else {
      if (r < t0) return false;
      if (r < t1) {
        t1 = r;
        e1 = edge;
      }
    }
    return true;
  };
  const double edges[4] = {-0.5, w_ - 0.5, -0.5, h_ - 0.5};
  if (!clip(-dx, x0 - edges[0], 0) || !clip(dx, edges[1] - x0, 1) || !clip(-dy, y0 - edges[2], 2) ||
      !clip(dy, edges[3] - y0, 3))
    return;
  // A cut end lies exactly on its edge; the other coordinate of a very long
  // line carries rounding error beyond the frame, so it is clamped to keep
  // the walk below short.
  auto end = [&](double t, int edge, int* px, int* py) {
    double ex = t == 0 ? x0 : t == 1 ? x1 : x0 + t * dx;
    double ey = t == 0 ? y0 : t == 1 ? y1 : y0 + t * dy;
    if (edge == 0 || edge == 1) ex = edges[edge];
    if (edge == 2 || edge == 3) ey = edges[edge];
    *px = int(std::lround(std::clamp(ex, -1.0, double(w_))));
    *py = int(std::lround(std::clamp(ey, -1.0, double(h_))));
  };
  int ax, ay, bx, by;
  end(t0, e0, &ax, &ay);
  end(t1, e1, &bx, &by);
  // Level and upright lines are the runs Bresenham would step through.
  if (ay == by) {
    if (ay < clip_y0_ || ay >= clip_y1_) return;
    const int x0 = std::max(std::min(ax, bx), clip_x0_);
    const int x1 = std::min(std::max(ax, bx), clip_x1_ - 1);
    if (x0 <= x1) fill_px(px_.data() + size_t(ay) * w_ + x0, size_t(x1 - x0 + 1), color_);
    return;
  }
  if (ax == bx) {
    if (ax < clip_x0_ || ax >= clip_x1_) return;
    const int y0 = std::max(std::min(ay, by), clip_y0_);
    const int y1 = std::min(std::max(ay, by), clip_y1_ - 1);
    uint32_t* p = px_.data() + size_t(ax);
    for (int yy = y0; yy <= y1; ++yy) p[size_t(yy) * w_] = color_;
    return;
  }
  // Bresenham, both ends included. The clipped ends lie at most a pixel
  // outside the frame.
  int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int ex = std::abs(bx - ax), ey = -std::abs(by - ay);
  int err = ex + ey;
  uint32_t* const px = px_.data();
  const uint32_t color = color_;
  // The walk is the frame's whatever the rows drawn, so a line drawn in
  // bands puts the very pixels it puts whole.
  const int w = w_, left = clip_x0_, cols = clip_x1_ - clip_x0_, top = clip_y0_,
            rows = clip_y1_ - clip_y0_;
  // Along the longer axis every step moves one pixel, so that step needs no
  // test: the walk takes one branch a pixel, and stops by count.
  auto put = [&] {
    if (unsigned(ax - left) < unsigned(cols) && unsigned(ay - top) < unsigned(rows))
      px[size_t(ay) * w + ax] = color;
  };
  if (ex >= -ey) {
    for (int n = ex;; --n) {
      put();
      if (n == 0) break;
      const int e2 = 2 * err;
      err += ey;
      ax += sx;
      if (e2 <= ex) {
        err += ex;
        ay += sy;
      }
    }
  } else {
    for (int n = -ey;; --n) {
      put();
      if (n == 0) break;
      const int e2 = 2 * err;
      err += ex;
      ay += sy;
      if (e2 >= ey) {
        err += ey;
        ax += sx;
      }
    }
  }
}

void CanvasCore::draw_poly(const float* xy, int count) {
  ++version_;
  int n = count / 2;
  if (n < 3 || xy == nullptr) return;
  double ymin = 1e300, ymax = -1e300;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(xy[2 * i]) || !std::isfinite(xy[2 * i + 1])) return;
    ymin = std::min(ymin, double(xy[2 * i + 1]));
    ymax = std::max(ymax, double(xy[2 * i + 1]));
  }
  // Pixel centres inside the polygon are filled. A convex polygon crosses
  // each scanline in one span, so the span is the min and max crossing.
  int row0 = std::max(pixel_ceil(ymin - 0.5), clip_y0_);
  int row1 = std::min(pixel_ceil(ymax - 0.5), clip_y1_);
  if (row0 >= row1) return;
  // Each edge's crossings, row after row of the rows it crosses, worked out
  // exactly as from the points themselves; each row keeps the least and
  // the greatest, met in the order of the edges.
  const size_t rows = size_t(row1 - row0);
  thread_local std::vector<double> lefts, rights;
  lefts.assign(rows, 1e300);
  rights.assign(rows, -1e300);
  double* const left = lefts.data();  // row0 + k at [k]
  double* const right = rights.data();
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    if (yi == yj) continue;
    const double ylo = std::min(yi, yj), yhi = std::max(yi, yj);
    // Crossed when one end lies above the centre line and the other not:
    // rows [a, b) have ylo <= row + 0.5 < yhi.
    int a = std::clamp(pixel_ceil(ylo - 0.5), row0, row1);
    while (a > row0 && ylo <= (a - 1) + 0.5) --a;
    while (a < row1 && !(ylo <= a + 0.5)) ++a;
    int b = std::clamp(pixel_ceil(yhi - 0.5), a, row1);
    while (b > a && !((b - 1) + 0.5 < yhi)) --b;
    while (b < row1 && b + 0.5 < yhi) ++b;
    const double dx = xj - xi, dy = yj - yi;
    // Row a + k at l[k] and r[k].
    double* const l = left + (a - row0);
    double* const r = right + (a - row0);
    const int m = b - a;
    int k = 0;
#if defined(__SSE2__)
    // Two rows a step, with the very operations of the single row below.
    const __m128d vx = _mm_set1_pd(xi), vy = _mm_set1_pd(yi), vdx = _mm_set1_pd(dx),
                  vdy = _mm_set1_pd(dy), half = _mm_set1_pd(0.5);
    for (; k + 2 <= m; k += 2) {
      const __m128d cy = _mm_add_pd(_mm_cvtepi32_pd(_mm_setr_epi32(a + k, a + k + 1, 0, 0)), half);
      const __m128d cx = _mm_add_pd(vx, _mm_div_pd(_mm_mul_pd(vdx, _mm_sub_pd(cy, vy)), vdy));
      _mm_storeu_pd(l + k, _mm_min_pd(cx, _mm_loadu_pd(l + k)));
      _mm_storeu_pd(r + k, _mm_max_pd(cx, _mm_loadu_pd(r + k)));
    }
#endif
    for (; k < m; ++k) {
      const double cy = (a + k) + 0.5;
      const double cx = xi + dx * (cy - yi) / dy;
      l[k] = std::min(l[k], cx);
      r[k] = std::max(r[k], cx);
    }
  }
  // Each row's first and last column, pixel_ceil of the crossings less a
  // half; rows with no crossing are passed over below.
  thread_local std::vector<int> firsts, ends;
  firsts.resize(rows);
  ends.resize(rows);
  size_t k = 0;
#if defined(__SSE2__)
  // Two rows a step, with the very operations of pixel_ceil.
  const __m128d half = _mm_set1_pd(0.5), far = _mm_set1_pd(1 << 28), near = _mm_set1_pd(-(1 << 28));
  auto ceil2 = [&](const double* v) {
    const __m128d x = _mm_min_pd(_mm_max_pd(_mm_sub_pd(_mm_loadu_pd(v), half), near), far);
    const __m128i t = _mm_cvttpd_epi32(x);
    const __m128d below = _mm_cmplt_pd(_mm_cvtepi32_pd(t), x);  // all ones: one more
    return _mm_sub_epi32(t, _mm_shuffle_epi32(_mm_castpd_si128(below), _MM_SHUFFLE(2, 0, 2, 0)));
  };
  for (; k + 2 <= rows; k += 2) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(firsts.data() + k), ceil2(left + k));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(ends.data() + k), ceil2(right + k));
  }
#endif
  for (; k < rows; ++k) {
    firsts[k] = pixel_ceil(left[k] - 0.5);
    ends[k] = pixel_ceil(right[k] - 0.5);
  }
  uint32_t* line = px_.data() + size_t(row0) * w_;
  for (k = 0; k < rows; ++k, line += w_) {
    if (left[k] > right[k]) continue;
    const int x0 = std::max(firsts[k], clip_x0_);
    const int x1 = std::min(ends[k], clip_x1_);
    cover_.for_uncovered(row0 + int(k), x0, x1,
                         [&](int a, int b) { fill_px(line + a, size_t(b - a), color_); });
  }
}

void CanvasCore::draw_text(std::string_view s, float x, float y) {
  ++version_;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  int pen = pixel_floor(x), top = pixel_floor(y);
  if (top >= clip_y1_ || top + 16 <= clip_y0_) return;
  // Glyph rows that fall inside the rows drawn.
  const int r0 = std::max(0, clip_y0_ - top), r1 = std::min(16, clip_y1_ - top);
  const GlyphInk* glyphs = glyph_ink();
  const Ink color = ink(color_);
  const size_t stride = size_t(w_);
  for (unsigned char ch : s) {
    if (ch < kFirstGlyph || ch >= kFirstGlyph + kGlyphCount) continue;
    if (pen >= clip_x1_) break;
    if (pen + 8 <= clip_x0_) {
      pen += 8;
      continue;
    }
    const GlyphInk& g = glyphs[ch - kFirstGlyph];
    const int first = std::max(r0, int(g.first)), last = std::min(r1, int(g.last));
    if (first >= last || cover_.covers_whole(pen, top + first, pen + 8, top + last)) {
      pen += 8;
      continue;
    }
    if (pen >= clip_x0_ && pen + 8 <= clip_x1_) {
      uint32_t* p = px_.data() + size_t(top + first) * stride + pen;
#if defined(CRUNCHTIME_AVX2_FILL)
      if (g_avx2) {
        ink_glyph_avx2(p, stride, g.rows, first, last, color_);
        pen += 8;
        continue;
      }
#endif
      for (int r = first; r < last; ++r, p += stride) ink_row(p, g.rows[r], color);
    } else {
      for (int r = first; r < last; ++r) {
        uint32_t* p = px_.data() + size_t(top + r) * w_;
        for (int c = 0; c < 8; ++c) {
          const int xx = pen + c;
          if ((g.rows[r] & (0x80 >> c)) && xx >= clip_x0_ && xx < clip_x1_) p[xx] = color_;
        }
      }
    }
    pen += 8;
  }
}

void CanvasCore::draw_outlined(std::string_view s, float x, float y, uint32_t outline) {
  if (outlined_in_one_pass(s, x, y, outline & 0xFFFFFF)) return;
  const uint32_t color = color_;
  color_ = outline & 0xFFFFFF;
  draw_text(s, x - 1, y);
  draw_text(s, x + 1, y);
  draw_text(s, x, y - 1);
  draw_text(s, x, y + 1);
  color_ = color;
  draw_text(s, x, y);
}

// The five texts of an outline draw, where the outline's four overlap the
// text itself, five times the glyph rows of one. Here each row of the
// whole string is one bit row (a bit a pixel, first pixel in the top bit);
// the outline is that row shifted left and right or-ed with the rows above
// and below, and each pixel is written once with what the last of the five
// texts would have left there.
bool CanvasCore::outlined_in_one_pass(std::string_view s, float x, float y, uint32_t outline) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  const int pen = pixel_floor(x), top = pixel_floor(y);
  // The four shifted texts must land exactly one pixel off.
  if (pixel_floor(x - 1) != pen - 1 || pixel_floor(x + 1) != pen + 1 ||
      pixel_floor(y - 1) != top - 1 || pixel_floor(y + 1) != top + 1)
    return false;
  int glyphs = 0;
  for (unsigned char ch : s) glyphs += ch >= kFirstGlyph && ch < kFirstGlyph + kGlyphCount;
  // Columns pen - 1 .. pen + 8 * glyphs and rows top - 1 .. top + 16.
  const int cols = 8 * glyphs + 2;
  if (pen - 1 < clip_x0_ || pen - 1 + cols > clip_x1_ || top - 1 < clip_y0_ || top + 17 > clip_y1_)
    return false;
  ++version_;
  const size_t words = size_t(cols + 63) / 64;
  constexpr int kRows = 18;
  thread_local std::vector<uint64_t> body, ring;
  body.assign(words * kRows, 0);
  ring.assign(words * kRows, 0);
  // Each row of eight glyphs as one word, the first glyph in the top byte,
  // then moved one column right into the box that starts at pen - 1.
  const GlyphInk* table = glyph_ink();
  auto put = [&](size_t k, int r, uint64_t bits) {
    uint64_t* row = body.data() + size_t(r + 1) * words;
    row[k] |= bits >> 1;
    if (k + 1 < words) row[k + 1] |= bits << 63;
  };
  size_t k = 0;
  auto it = s.begin();
#if defined(__SSE2__)
  // Eight glyphs' sixteen rows turned into sixteen rows of eight bytes.
  for (;; ++k) {
    __m128i g[8];
    int n = 0;
    for (; n < 8 && it != s.end(); ++it) {
      const unsigned char ch = static_cast<unsigned char>(*it);
      if (ch >= kFirstGlyph && ch < kFirstGlyph + kGlyphCount)
        g[n++] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table[ch - kFirstGlyph].rows));
    }
    if (n == 0) break;
    for (int i = n; i < 8; ++i) g[i] = _mm_setzero_si128();
    __m128i a[8], b[8];
    for (int i = 0; i < 4; ++i) {
      a[2 * i] = _mm_unpacklo_epi8(g[2 * i], g[2 * i + 1]);      // rows 0-7 of two glyphs
      a[2 * i + 1] = _mm_unpackhi_epi8(g[2 * i], g[2 * i + 1]);  // rows 8-15
    }
    for (int h = 0; h < 2; ++h)  // glyphs 0-3, then 4-7: rows 0-3, 4-7, 8-11, 12-15
      for (int j = 0; j < 2; ++j) {
        b[4 * h + 2 * j] = _mm_unpacklo_epi16(a[4 * h + j], a[4 * h + 2 + j]);
        b[4 * h + 2 * j + 1] = _mm_unpackhi_epi16(a[4 * h + j], a[4 * h + 2 + j]);
      }
    alignas(16) uint64_t rows[16];  // glyph i in byte i
    for (int q = 0; q < 4; ++q) {
      _mm_store_si128(reinterpret_cast<__m128i*>(rows + 4 * q), _mm_unpacklo_epi32(b[q], b[4 + q]));
      _mm_store_si128(reinterpret_cast<__m128i*>(rows + 4 * q + 2),
                      _mm_unpackhi_epi32(b[q], b[4 + q]));
    }
    for (int r = 0; r < 16; ++r)
      if (rows[r]) put(k, r, __builtin_bswap64(rows[r]));
    if (n < 8) break;
  }
#else
  for (; it != s.end(); ++k) {
    uint64_t rows[16] = {};
    int n = 0;
    for (; n < 8 && it != s.end(); ++it) {
      const unsigned char ch = static_cast<unsigned char>(*it);
      if (ch < kFirstGlyph || ch >= kFirstGlyph + kGlyphCount) continue;
      const GlyphInk& g = table[ch - kFirstGlyph];
      for (int r = g.first; r < g.last; ++r) rows[r] |= uint64_t(g.rows[r]) << (56 - 8 * n);
      ++n;
    }
    for (int r = 0; r < 16; ++r)
      if (rows[r]) put(k, r, rows[r]);
  }
#endif
  for (int r = 0; r < kRows; ++r) {
    const uint64_t* g = body.data() + size_t(r) * words;
    uint64_t* o = ring.data() + size_t(r) * words;
    for (size_t k = 0; k < words; ++k) {
      const uint64_t next = k + 1 < words ? g[k + 1] : 0, prev = k > 0 ? g[k - 1] : 0;
      uint64_t v = g[k] << 1 | next >> 63 | g[k] >> 1 | prev << 63;  // left and right
      if (r > 0) v |= g[k - words];                                  // from the row above
      if (r + 1 < kRows) v |= g[k + words];                          // from the row below
      o[k] = v & ~g[k];  // the text's own pixels end in the text's colour
    }
  }
  const int x0 = pen - 1;
  if (cover_.meets(x0, top - 1, x0 + cols, top + 17)) {
    // Only the bits of uncovered pixels stay. Rows of one band share them.
    thread_local std::vector<uint64_t> open;
    open.resize(words);
    int band = -1;
    for (int r = 0; r < kRows; ++r) {
      const int y = top - 1 + r;
      const int here = cover_.band(y);
      if (here < 0) continue;
      if (here != band) {
        band = here;
        std::fill(open.begin(), open.end(), 0);
        cover_.for_uncovered(y, x0, x0 + cols, [&](int a, int b) {
          for (a -= x0, b -= x0; a < b;) {
            const int o = a % 64, n = std::min(64 - o, b - a);
            open[size_t(a / 64)] |= n == 64 ? ~0ull : ((1ull << n) - 1) << (64 - o - n);
            a += n;
          }
        });
      }
      for (size_t k = 0; k < words; ++k) {
        body[size_t(r) * words + k] &= open[k];
        ring[size_t(r) * words + k] &= open[k];
      }
    }
  }
  ink_two(px_.data() + size_t(top - 1) * w_ + x0, size_t(w_), body.data(), ring.data(), words,
          kRows, w_ - x0, color_, outline);
  return true;
}

}  // namespace draw::detail
