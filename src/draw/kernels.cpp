#include "draw/kernels.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "draw/draw.h"

namespace draw::detail {

#if defined(CRUNCHTIME_AVX2_FILL)
// Eight pixels a store, on machines that have the wider stores; fills are
// bound by how much a store writes.
// Called with n >= 16. The stores are aligned (a store across two cache
// lines costs two); the first and the last may overlap their neighbours.
__attribute__((target("avx2"))) void fill_px_avx2(uint32_t* p, size_t n, uint32_t color) {
  const __m256i c = _mm256_set1_epi32(int(color));
  uint32_t* const end = p + n;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), c);
  // Pixels are 4-byte aligned, so the next 32-byte boundary is at most 7 on.
  p += (32 - (reinterpret_cast<uintptr_t>(p) & 31)) / 4;
  for (; end - p >= 16; p += 16) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(p), c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p + 8), c);
  }
  if (end - p >= 8) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(p), c);
    p += 8;
  }
  if (p < end) _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), c);
}
extern const bool g_avx2 = __builtin_cpu_supports("avx2");
#endif

const GlyphInk* glyph_ink() {
  static const std::array<GlyphInk, kGlyphCount> table = [] {
    std::array<GlyphInk, kGlyphCount> t{};
    for (int i = 0; i < kGlyphCount; ++i) {
      const uint8_t* g = glyph(kFirstGlyph + i);
      GlyphInk& e = t[size_t(i)];
      std::copy(g, g + 16, e.rows);
      int first = 0, last = 16;
      while (first < 16 && g[first] == 0) ++first;
      while (last > first && g[last - 1] == 0) --last;
      e.first = uint8_t(first);
      e.last = uint8_t(last);
    }
    return t;
  }();
  return table.data();
}

namespace {

// The pixels of a group of ink_two's that lie before `room` (fewer than
// eight), one by one: bit 7 of `gb` and `ob` is p[0].
inline void ink_two_tail(uint32_t* p, int room, uint32_t gb, uint32_t ob, uint32_t text,
                         uint32_t ring) {
  for (int i = 0; i < room; ++i) {
    if (ob & (0x80u >> i)) p[i] = ring;
    if (gb & (0x80u >> i)) p[i] = text;
  }
}

}  // namespace

#if defined(CRUNCHTIME_AVX2_FILL)
// A row byte's eight lane masks in one register.
__attribute__((target("avx2"))) inline __m256i row_mask(uint32_t bits) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kRowMasks.lanes[bits]));
}

__attribute__((target("avx2"))) void ink_glyph_avx2(uint32_t* p, size_t stride, const uint8_t* rows,
                                                    int first, int last, uint32_t color) {
  const __m256i c = _mm256_set1_epi32(int(color));
  for (int r = first; r < last; ++r, p += stride) {
    const __m256i m = row_mask(rows[r]);
    auto* d = reinterpret_cast<__m256i*>(p);
    _mm256_storeu_si256(d, _mm256_blendv_epi8(_mm256_loadu_si256(d), c, m));
  }
}

// ink_two below, eight pixels a register.
__attribute__((target("avx2"))) void ink_two_avx2(uint32_t* line, size_t stride, const uint64_t* g,
                                                  const uint64_t* o, size_t words, int rows,
                                                  int room, uint32_t text, uint32_t ring) {
  const __m256i t = _mm256_set1_epi32(int(text)), q = _mm256_set1_epi32(int(ring));
  for (int r = 0; r < rows; ++r, line += stride, g += words, o += words) {
    for (size_t k = 0; k < words; ++k) {
      uint64_t gw = g[k], ow = o[k];
      for (int c = int(64 * k); (gw | ow) != 0; c += 8, gw <<= 8, ow <<= 8) {
        const uint32_t gb = uint32_t(gw >> 56), ob = uint32_t(ow >> 56);
        if ((gb | ob) == 0) continue;
        uint32_t* p = line + c;
        if (c + 8 > room) {
          ink_two_tail(p, room - c, gb, ob, text, ring);
          continue;
        }
        const __m256i mg = row_mask(gb), mo = row_mask(ob);
        auto* d = reinterpret_cast<__m256i*>(p);
        const __m256i v = _mm256_blendv_epi8(_mm256_loadu_si256(d), q, mo);
        _mm256_storeu_si256(d, _mm256_blendv_epi8(v, t, mg));
      }
    }
  }
}
#endif

void ink_two(uint32_t* line, size_t stride, const uint64_t* g, const uint64_t* o, size_t words,
             int rows, int room, uint32_t text, uint32_t ring) {
#if defined(CRUNCHTIME_AVX2_FILL)
  if (g_avx2) {
    ink_two_avx2(line, stride, g, o, words, rows, room, text, ring);
    return;
  }
#endif
#if defined(__SSE2__)
  const __m128i t = ink(text), q = ink(ring);
#endif
  for (int r = 0; r < rows; ++r, line += stride, g += words, o += words) {
    for (size_t k = 0; k < words; ++k) {
      uint64_t gw = g[k], ow = o[k];
      // Stops at the last inked group of the word.
      for (int c = int(64 * k); (gw | ow) != 0; c += 8, gw <<= 8, ow <<= 8) {
        const uint32_t gb = uint32_t(gw >> 56), ob = uint32_t(ow >> 56);
        if ((gb | ob) == 0) continue;
        uint32_t* p = line + c;
        if (c + 8 > room) {
          ink_two_tail(p, room - c, gb, ob, text, ring);
          continue;
        }
#if defined(__SSE2__)
        const auto* mg = reinterpret_cast<const __m128i*>(kRowMasks.lanes[gb]);
        const auto* mo = reinterpret_cast<const __m128i*>(kRowMasks.lanes[ob]);
        auto* d = reinterpret_cast<__m128i*>(p);
        __m128i p0 = _mm_loadu_si128(d), p1 = _mm_loadu_si128(d + 1);
        p0 = _mm_xor_si128(p0, _mm_and_si128(_mm_xor_si128(p0, q), _mm_load_si128(mo)));
        p1 = _mm_xor_si128(p1, _mm_and_si128(_mm_xor_si128(p1, q), _mm_load_si128(mo + 1)));
        p0 = _mm_xor_si128(p0, _mm_and_si128(_mm_xor_si128(p0, t), _mm_load_si128(mg)));
        p1 = _mm_xor_si128(p1, _mm_and_si128(_mm_xor_si128(p1, t), _mm_load_si128(mg + 1)));
        _mm_storeu_si128(d, p0);
        _mm_storeu_si128(d + 1, p1);
#else
        ink_row(p, ob, ring);
        ink_row(p, gb, text);
#endif
      }
    }
  }
}

}  // namespace draw::detail
