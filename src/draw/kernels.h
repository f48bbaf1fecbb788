// The inner loops of drawing: fills and glyph rows written four or eight
// pixels at a time with the vector instructions the machine has, each
// giving exactly the pixels of the plain loop. Private to the drawing
// library.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace draw::detail {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CRUNCHTIME_AVX2_FILL 1
// Whether this machine has the wider stores of AVX2.
extern const bool g_avx2;
// fill_px for n >= 16, eight pixels a store.
__attribute__((target("avx2"))) void fill_px_avx2(uint32_t* p, size_t n, uint32_t color);
// Rows [first, last) of a glyph from p on (row `first` at p), one register
// a row: where a row's bit is set the pixel takes the colour.
__attribute__((target("avx2"))) void ink_glyph_avx2(uint32_t* p, size_t stride, const uint8_t* rows,
                                                    int first, int last, uint32_t color);
#endif

// Sets n pixels from p on to one colour, four at a time where it can.
inline void fill_px(uint32_t* p, size_t n, uint32_t color) {
#if defined(CRUNCHTIME_AVX2_FILL)
  if (g_avx2 && n >= 16) {
    fill_px_avx2(p, n, color);
    return;
  }
#endif
#if defined(__SSE2__)
  const __m128i c = _mm_set1_epi32(int(color));
  for (; n >= 8; n -= 8, p += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), c);
  }
  if (n >= 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), c);
    n -= 4;
    p += 4;
  }
#endif
  for (; n > 0; --n) *p++ = color;
}

// The font's glyphs with the span of rows that hold ink, so the blank rows
// above and below a letter cost nothing.
constexpr int kFirstGlyph = 32, kGlyphCount = 96;
struct GlyphInk {
  uint8_t rows[16];
  uint8_t first, last;  // ink rows [first, last)
};

// The ink rows of codes kFirstGlyph on.
const GlyphInk* glyph_ink();

// Sets the pixels of p[0..8) whose bit in `bits` is set (bit 7 is p[0]).
#if defined(__SSE2__)
// Each row byte as eight lane masks, all ones where the bit is set.
struct RowMasks {
  alignas(32) uint32_t lanes[256][8];
  constexpr RowMasks() : lanes{} {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i) lanes[b][i] = b & (0x80 >> i) ? 0xFFFFFFFFu : 0;
  }
};
inline constexpr RowMasks kRowMasks;

inline void ink_row(uint32_t* p, uint32_t bits, __m128i color) {
  const auto* m = reinterpret_cast<const __m128i*>(kRowMasks.lanes[bits]);
  const __m128i m0 = _mm_load_si128(m), m1 = _mm_load_si128(m + 1);
  auto* q = reinterpret_cast<__m128i*>(p);
  const __m128i p0 = _mm_loadu_si128(q), p1 = _mm_loadu_si128(q + 1);
  // p ^ ((p ^ colour) & mask): the colour where the mask is set.
  _mm_storeu_si128(q, _mm_xor_si128(p0, _mm_and_si128(_mm_xor_si128(p0, color), m0)));
  _mm_storeu_si128(q + 1, _mm_xor_si128(p1, _mm_and_si128(_mm_xor_si128(p1, color), m1)));
}
using Ink = __m128i;
inline Ink ink(uint32_t color) {
  return _mm_set1_epi32(int(color));
}
#else
inline void ink_row(uint32_t* p, uint32_t bits, uint32_t color) {
  for (int i = 0; i < 8; ++i)
    if (bits & (0x80u >> i)) p[i] = color;
}
using Ink = uint32_t;
inline Ink ink(uint32_t color) {
  return color;
}
#endif

// Rows of two inks from rows of bit words (first pixel in the top bit):
// where `g` has a bit the pixel takes `text`, where `o` has one `ring`
// (never both), else it stays. Eight pixels take one read and one write;
// a group that would reach `room` pixels or more is written pixel by pixel.
void ink_two(uint32_t* line, size_t stride, const uint64_t* g, const uint64_t* o, size_t words,
             int rows, int room, uint32_t text, uint32_t ring);

}  // namespace draw::detail
