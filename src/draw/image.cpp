// Picture loading: the BMP decoder (bmp.cpp) gives the pixels, we add the
// mask colour, premultiply and cut the cells.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "draw/bmp.h"
#include "draw/draw.h"
#include "draw/file_reader.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace draw {

namespace {

uint32_t g_mask = 0xFF00FF;

// Header, palette and pixels of the largest picture allowed, with room to spare.
constexpr long kMaxFileBytes = (kBmpMaxPixels * 4) + (1L << 20);

uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | ch(argb >> 16 & 0xFF) << 16 | ch(argb >> 8 & 0xFF) << 8 | ch(argb & 0xFF);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CRUNCHTIME_SSSE3_CUT 1
// Four pixels a step, their twelve bytes spread to four words by one
// shuffle. Reads only the n pixels' own bytes; returns how many it did.
__attribute__((target("ssse3"))) int cut_opaque_ssse3(const uint8_t* p, int n, uint32_t mask,
                                                      uint32_t* out) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i m = _mm_set1_epi32(int(mask));
  int i = 0;
  for (; 3 * i + 16 <= 3 * n; i += 4) {
    const __m128i v =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * i)), spread);
    const __m128i masked = _mm_cmpeq_epi32(v, m);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_andnot_si128(masked, _mm_or_si128(v, opaque)));
  }
  return i;
}
const bool g_ssse3 = __builtin_cpu_supports("ssse3");
#endif

// n pixels of row y from column x of a 24-bit picture, the mask colour to
// 0 and the rest opaque: no alpha to premultiply. Each pixel is read as
// four bytes, all but the last, which may be the last of the file.
void cut_opaque_row(const BmpDirect& d, int y, int x, int n, uint32_t* out) {
  const uint8_t* p = d.top + y * d.step + int64_t(x) * 3;
  const uint32_t mask = g_mask;
  int i = 0;
#ifdef CRUNCHTIME_SSSE3_CUT
  if (g_ssse3) {
    i = cut_opaque_ssse3(p, n, mask, out);
    p += 3 * i;
  }
#endif
  for (; i + 1 < n; ++i, p += 3) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    v &= 0xFFFFFF;
    out[i] = v == mask ? 0 : v | 0xFF000000u;
  }
  if (i < n) {
    const uint32_t v = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    out[i] = v == mask ? 0 : v | 0xFF000000u;
  }
}

}  // namespace

void set_mask_color(int r, int g, int b) {
  auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  g_mask = c(r) << 16 | c(g) << 8 | c(b);
}

std::unique_ptr<Image> decode_image(const void* data, size_t size, int cell_w, int cell_h,
                                    int cells, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  if (!data) size = 0;
  if (size > size_t(INT_MAX)) {
    *error = "file too large";
    return nullptr;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  BmpHeader header;
  if (!read_bmp_header(bytes, size, size, &header, error)) return nullptr;
  if (cells < 0 || (cells > 0 && (cell_w <= 0 || cell_h <= 0))) {
    *error = "bad cell layout (" + std::to_string(cells) + " cells of " + std::to_string(cell_w) +
             "x" + std::to_string(cell_h) + ")";
    return nullptr;
  }

  // Direct-colour pixels are cut straight from the file's rows; indexed
  // ones are decoded whole first.
  BmpDirect direct;
  BmpPixels pic;
  const bool in_place = bmp_direct(bytes, size, header, &direct);
  if (in_place) {
    pic.w = direct.w;
    pic.h = direct.h;
  } else if (!decode_bmp(bytes, size, &pic, error)) {
    return nullptr;
  }

  const int w = pic.w, h = pic.h;
  if (cells == 0) {
    cells = 1;
    cell_w = w;
    cell_h = h;
  }
  const int per_row = w / cell_w;
  if (int64_t(per_row) * (h / cell_h) < cells) {
    *error = "too few cells (need " + std::to_string(cells) + " of " + std::to_string(cell_w) +
             "x" + std::to_string(cell_h) + ", picture is " + std::to_string(w) + "x" +
             std::to_string(h) + ")";
    return nullptr;
  }

  auto img = std::make_unique<Image>();
  img->cell_w = cell_w;
  img->cell_h = cell_h;
  img->cells = cells;
  // Row by row through a small buffer onto the end of the pixels, so they
  // are written once and not zeroed first.
  img->px.reserve(size_t(cells) * cell_w * cell_h);
  std::vector<uint32_t> out(static_cast<size_t>(cell_w));
  for (int c = 0; c < cells; ++c) {
    int x0 = c % per_row * cell_w, y0 = c / per_row * cell_h;
    for (int y = 0; y < cell_h; ++y) {
      if (in_place && direct.bytes == 3) {
        cut_opaque_row(direct, y0 + y, x0, cell_w, out.data());
      } else {
        const uint32_t* row = out.data();
        if (in_place)
          direct.row(y0 + y, x0, cell_w, out.data());
        else
          row = pic.px.get() + size_t(y0 + y) * w + x0;
        for (int x = 0; x < cell_w; ++x) {
          const uint32_t p = row[x];
          out[size_t(x)] = (p & 0xFFFFFF) == g_mask ? 0 : premultiply(p);
        }
      }
      img->px.insert(img->px.end(), out.begin(), out.end());
    }
  }
  return img;
}

namespace {

// The bytes land in one buffer kept from picture to picture: its pages are
// the system's already, and it is not zeroed before it is read into.
struct Bytes {
  std::unique_ptr<uint8_t[]> p;
  size_t size = 0, room = 0;
  void resize(size_t n) {
    if (n > room) {
      p.reset();
      room = 0;
      p.reset(new uint8_t[n]);
      room = n;
    }
    size = n;
  }
  uint8_t* data() { return p.get(); }
};

// Reads what a decoder of the picture would read, and not a byte more: the
// header is checked against the file's size before the rest is read. Only
// regular files.
bool read_picture(const std::string& path, Bytes* bytes, std::string* why) {
  FileReader file;
  if (!file.open(path, why)) return false;
  const char* const kShrank = "truncated BMP (the file shrank while read)";
  uint8_t head[54];
  BmpHeader header;
  const size_t have = size_t(std::min<uint64_t>(file.size(), sizeof head));
  if (!file.read(head, have, why)) {
    if (why->empty()) *why = kShrank;
    return false;
  }
  if (!read_bmp_header(head, have, file.size(), &header, why)) return false;
  const uint64_t need = header.end;
  if (need > uint64_t(kMaxFileBytes)) {
    *why = "file too large";
    return false;
  }
  bytes->resize(size_t(std::max<uint64_t>(need, have)));
  std::memcpy(bytes->data(), head, have);
  if (bytes->size > have && !file.read(bytes->data() + have, bytes->size - have, why)) {
    if (why->empty()) *why = kShrank;
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Image> load_image(const std::string& path, int cell_w, int cell_h, int cells,
                                  std::string* error) {
  // No exception leaves here: a picture that cannot be had for any reason,
  // memory included, is the one named error.
  std::string why;
  std::unique_ptr<Image> img;
  try {
    thread_local Bytes bytes;
    if (read_picture(path, &bytes, &why))
      img = decode_image(bytes.data(), bytes.size, cell_w, cell_h, cells, &why);
  } catch (const std::bad_alloc&) {
    img.reset();
    why = std::strerror(ENOMEM);
  } catch (const std::exception& e) {
    img.reset();
    why = e.what();
  }
  if (!img && error) {
    try {
      // An absolute path says where it is by itself.
      const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
      *error = absolute ? path + ": " + why : path + " in " + working_folder() + ": " + why;
    } catch (...) {
      // No memory even for the message: the caller still sees the failure.
    }
  }
  return img;
}

std::unique_ptr<Image> load_image(const std::string& path, std::string* error) {
  return load_image(path, 0, 0, 0, error);
}

}  // namespace draw
