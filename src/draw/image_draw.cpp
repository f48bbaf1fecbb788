// Drawing pictures onto the canvas through the shared coverage walk.
#include <cstring>
#include <type_traits>

#include "draw/canvas_core.h"
#include "draw/coverage.h"

namespace draw {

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
  bool row(int px0, int py, const uint32_t* t, int n) {
    uint32_t* d = dst + py * stride + px0;
    int k = 0;
#if defined(__SSE2__)
    if (kWhite) {
      // Four at a time while every covered texel of the four is opaque.
      const __m128i rgb = _mm_set1_epi32(0xFFFFFF), full = _mm_set1_epi32(0xFF);
      for (; k + 4 <= n; k += 4) {
        const __m128i tx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k));
        auto* q = reinterpret_cast<__m128i*>(d + k);
        const __m128i opaque = _mm_cmpeq_epi32(_mm_srli_epi32(tx, 24), full);
        const int solid = _mm_movemask_ps(_mm_castsi128_ps(opaque));
        if (solid == 0xF) {
          _mm_storeu_si128(q, _mm_and_si128(tx, rgb));
          continue;
        }
        const __m128i drawn = _mm_srai_epi32(tx, 31);
        const int covered = _mm_movemask_ps(_mm_castsi128_ps(drawn));
        if (covered == 0) continue;
        if (covered != solid) {
          for (int j = k; j < k + 4; ++j)
            if (t[j] >= 0x80000000u) d[j] = color(t[j]);
          continue;
        }
        // Some covered, all of those opaque.
        const __m128i old = _mm_loadu_si128(q);
        _mm_storeu_si128(q, _mm_or_si128(_mm_andnot_si128(drawn, old),
                                         _mm_and_si128(drawn, _mm_and_si128(tx, rgb))));
      }
    }
#endif
    for (; k < n; ++k)
      if (t[k] >= 0x80000000u) d[k] = color(t[k]);
    return false;
  }
};

// Hands the rows of texels from `rows` (a coverage walk, or rows kept from
// one) to the painter that suits the drawing colour.
template <class Rows>
void paint(uint32_t* px, int stride, uint32_t color, Rows&& rows) {
  // Untinted drawing keeps its own table, so switching between tinted and
  // untinted pictures does not refill one.
  if (color == 0xFFFFFF) {
    thread_local Shade white;
    white.set(0xFFFFFF);
    Painter<true> painter{px, size_t(stride), white};
    rows(painter);
  } else {
    thread_local Shade tint;
    tint.set(color);
    Painter<false> painter{px, size_t(stride), tint};
    rows(painter);
  }
}

// Keeps what a painter would write for the rows a walk hands out: the
// colours of the covered pixels, and their runs.
template <class Painter>
struct Keeper {
  const Painter& painter;
  uint32_t* out;
  std::vector<detail::KeptFrame::Run>& runs;
  int y = 0;
  bool row(int, int, const uint32_t* t, int n) {
    for (int k = 0; k < n;) {
      if (t[k] < 0x80000000u) {
        ++k;
        continue;
      }
      const int start = k;
      for (; k < n && t[k] >= 0x80000000u; ++k) out[k] = painter.color(t[k]);
      runs.push_back({y, start, k - start});
    }
    out += n;
    ++y;
    return false;
  }
};

}  // namespace

ScaledFrame::ScaledFrame() = default;
ScaledFrame::~ScaledFrame() = default;
ScaledFrame::ScaledFrame(const ScaledFrame& other)
    : kept_(other.kept_ ? std::make_unique<detail::KeptFrame>(*other.kept_) : nullptr) {}
ScaledFrame& ScaledFrame::operator=(const ScaledFrame& other) {
  if (this != &other)
    kept_ = other.kept_ ? std::make_unique<detail::KeptFrame>(*other.kept_) : nullptr;
  return *this;
}

namespace detail {

// A picture is the same pixels for as long as it lives: its address stands
// for them.
void CanvasCore::image(const Image& img, float x, float y, int frame) {
  if (rec_.on &&
      !rec_.record({kTagImage, color_, uint32_t(frame), 0, sx_, sy_, x, y, 0, 0, &img, nullptr, 0}))
    return;
  draw_image(img, x, y, frame);
}
void CanvasCore::draw_image(const Image& img, float x, float y, int frame) {
  ++version_;
  Placement p;
  if (!place(img, frame, x, y, sx_, sy_, {clip_x0_, clip_y0_, clip_x1_, clip_y1_}, &p)) return;
  paint(px_.data(), w_, color_, [&](auto& painter) { walk(p, painter); });
}

void CanvasCore::image(const Image& img, float x, float y, int frame, ScaledFrame& keep) {
  if (rec_.on &&
      !rec_.record({kTagImage, color_, uint32_t(frame), 0, sx_, sy_, x, y, 0, 0, &img, &keep, 0}))
    return;
  draw_image(img, x, y, frame, keep);
}
void CanvasCore::draw_image(const Image& img, float x, float y, int frame, ScaledFrame& keep) {
  ++version_;
  Placement p;
  if (!place(img, frame, x, y, sx_, sy_, {clip_x0_, clip_y0_, clip_x1_, clip_y1_}, &p)) return;
  const Box& b = p.box;
  // At scale 1 the picture's own rows are read as they are: nothing to keep.
  if (p.identity) {
    paint(px_.data(), w_, color_, [&](auto& painter) { walk(p, painter); });
    return;
  }
  if (!keep.kept_) keep.kept_ = std::make_unique<KeptFrame>();
  KeptFrame& k = *keep.kept_;
  if (k.img != &img || k.data != img.px.data() || k.frame != frame || k.color != color_ ||
      k.x != x || k.y != y || k.sx != sx_ || k.sy != sy_ || k.x0 != b.x0 || k.y0 != b.y0 ||
      k.w != b.x1 - b.x0 || k.h != b.y1 - b.y0) {
    k.img = &img;
    k.data = img.px.data();
    k.frame = frame;
    k.color = color_;
    k.x = x;
    k.y = y;
    k.sx = sx_;
    k.sy = sy_;
    k.x0 = b.x0;
    k.y0 = b.y0;
    k.w = b.x1 - b.x0;
    k.h = b.y1 - b.y0;
    k.painted.resize(size_t(k.w) * size_t(k.h));
    k.runs.clear();
    paint(px_.data(), w_, color_, [&](auto& painter) {
      Keeper<std::decay_t<decltype(painter)>> keeper{painter, k.painted.data(), k.runs};
      walk(p, keeper);
    });
  }
  const uint32_t* from = k.painted.data();
  uint32_t* to = px_.data() + size_t(k.y0) * w_ + k.x0;
  for (const KeptFrame::Run& r : k.runs)
    std::memcpy(to + size_t(r.y) * w_ + r.x, from + size_t(r.y) * k.w + r.x,
                size_t(r.n) * sizeof *to);
}

}  // namespace detail

}  // namespace draw
