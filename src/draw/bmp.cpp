// BMP decoding: 24- and 32-bit pixels are read where they lie (the game's
// pictures, so start-up decodes nothing twice); indexed ones go through
// stb_image (Debian's libstb-dev), compiled here with only its BMP reader
// so both builds carry the same decoder. We check the layout first:
// stb_image takes some files SDL refuses (and reads palette entries the
// file never gave), so only layouts on which the two agree pixel for pixel
// get through.
#include "draw/bmp.h"

#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace draw {

namespace {

uint32_t le16(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t le32(const uint8_t* p) {
  return le16(p) | le16(p + 2) << 16;
}

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool read_bmp_header(const uint8_t* b, size_t have, uint64_t size, BmpHeader* out,
                     std::string* error) {
  if (!b || have < 2 || size < 2 || b[0] != 'B' || b[1] != 'M')
    return fail(error, "not a BMP picture");
  if (have < 18 || size < 18) return fail(error, "truncated BMP header");
  const uint32_t hsz = le32(b + 14);
  if (hsz != 40 && hsz != 108 && hsz != 124)
    return fail(error, "unsupported BMP header (" + std::to_string(hsz) + " bytes)");
  if (have < 14 + 40 || size < 14 + uint64_t(hsz)) return fail(error, "truncated BMP header");
  const int64_t w = int32_t(le32(b + 18));
  const int64_t h = int32_t(le32(b + 22));
  const uint32_t planes = le16(b + 26), bpp = le16(b + 28), compression = le32(b + 30);
  const int64_t rows = h < 0 ? -h : h;
  if (w <= 0 || rows <= 0 || w > kBmpMaxSide || rows > kBmpMaxSide || w * rows > kBmpMaxPixels)
    return fail(error, "unsupported picture size " + std::to_string(w) + "x" + std::to_string(h));
  if (planes != 1) return fail(error, "BMP with " + std::to_string(planes) + " planes");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
    return fail(error, "unsupported BMP depth " + std::to_string(bpp));
  if (compression != 0)
    return fail(error, "BMP compression " + std::to_string(compression) + " is not supported");

  uint64_t colours = 0;
  if (bpp <= 8) {
    colours = le32(b + 46);
    if (colours == 0) colours = uint64_t(1) << bpp;
    if (colours > uint64_t(1) << bpp)
      return fail(error, "BMP palette of " + std::to_string(colours) + " colours at " +
                             std::to_string(bpp) + " bits");
  }
  const uint64_t offset = le32(b + 10);
  const uint64_t pixels_at = 14 + uint64_t(hsz) + 4 * colours;
  // A decoder would take any gap before indexed pixels for more palette.
  if (bpp <= 8 ? offset != pixels_at : offset < pixels_at)
    return fail(error, "BMP pixels do not follow the header and palette");
  const uint64_t pixels = (uint64_t(w) * bpp + 31) / 32 * 4 * uint64_t(rows);
  if (offset + pixels > size) {
    // All the pixels would fit behind the header: the offset is what is wrong.
    if (pixels_at + pixels <= size)
      return fail(error, "bad BMP pixel offset " + std::to_string(offset) + " (" +
                             std::to_string(pixels) + " bytes of pixels in a file of " +
                             std::to_string(size) + ")");
    return fail(error, "truncated BMP (pixel data missing)");
  }
  if (out) *out = {hsz, w, h, bpp, colours, offset, offset + pixels};
  return true;
}

bool bmp_accepted(const uint8_t* b, size_t size, std::string* error) {
  BmpHeader hd;
  if (!read_bmp_header(b, size, size, &hd, error)) return false;
  if (hd.bpp <= 8) {
    const int64_t rows = hd.h < 0 ? -hd.h : hd.h;
    const uint64_t row = (uint64_t(hd.w) * hd.bpp + 31) / 32 * 4;
    const uint32_t mask = (1u << hd.bpp) - 1;
    for (int64_t y = 0; y < rows; ++y) {
      const uint8_t* r = b + hd.offset + uint64_t(y) * row;
      for (int64_t x = 0; x < hd.w; ++x) {
        const uint64_t bit = uint64_t(x) * hd.bpp;
        const uint32_t index = uint32_t(r[bit / 8]) >> (8 - hd.bpp - bit % 8) & mask;
        if (index >= hd.colours) return fail(error, "BMP pixel outside its palette");
      }
    }
  }
  return true;
}

bool bmp_direct(const uint8_t* data, size_t size, const BmpHeader& hd, BmpDirect* out) {
  if ((hd.bpp != 24 && hd.bpp != 32) || hd.end > size) return false;
  const int64_t rows = hd.h < 0 ? -hd.h : hd.h;
  const int64_t row = (hd.w * hd.bpp + 31) / 32 * 4;
  out->w = int(hd.w);
  out->h = int(rows);
  out->bytes = int(hd.bpp / 8);
  // Rows are stored bottom-up unless the height is negative.
  out->top = data + hd.offset + (hd.h < 0 ? 0 : (rows - 1) * row);
  out->step = hd.h < 0 ? row : -row;
  // A 32-bit picture whose alpha is 0 throughout has none: it is opaque.
  out->opaque_alpha = false;
  if (hd.bpp == 32) {
    uint8_t any = 0;
    for (int64_t y = 0; y < rows; ++y) {
      const uint8_t* p = data + hd.offset + y * row;
      for (int64_t x = 0; x < hd.w; ++x) any |= p[4 * x + 3];
    }
    out->opaque_alpha = any == 0;
  }
  return true;
}

void BmpDirect::row(int y, int x, int n, uint32_t* out) const {
  const uint8_t* p = top + y * step + int64_t(x) * bytes;
  if (bytes == 3) {
    for (int i = 0; i < n; ++i, p += 3)
      out[i] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    return;
  }
  const uint32_t alpha = opaque_alpha ? 0xFF000000u : 0;
  for (int i = 0; i < n; ++i, p += 4)
    out[i] = (uint32_t(p[3]) << 24 | alpha) | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

bool decode_bmp(const uint8_t* data, size_t size, BmpPixels* out, std::string* error) {
  if (!bmp_accepted(data, size, error)) return false;
  BmpHeader hd;
  read_bmp_header(data, size, size, &hd, nullptr);
  BmpDirect direct;
  if (bmp_direct(data, size, hd, &direct)) {
    auto* px = static_cast<uint32_t*>(std::malloc(size_t(direct.w) * size_t(direct.h) * 4));
    if (!px) return fail(error, "cannot decode BMP: Out of memory");
    for (int y = 0; y < direct.h; ++y) direct.row(y, 0, direct.w, px + size_t(y) * direct.w);
    out->w = direct.w;
    out->h = direct.h;
    out->px.reset(px);
    return true;
  }
  // stb_image wants direct-colour pixels right after the header: what lies
  // between (a palette some tools write) is left out of a copy.
  std::unique_ptr<uint8_t[]> packed;
  const uint64_t pixels_at = 14 + uint64_t(hd.header_bytes);
  if (hd.bpp > 8 && hd.offset > pixels_at) {
    const uint64_t n = pixels_at + (hd.end - hd.offset);
    packed.reset(new uint8_t[n]);
    std::memcpy(packed.get(), data, pixels_at);
    std::memcpy(packed.get() + pixels_at, data + hd.offset, hd.end - hd.offset);
    const uint32_t at = uint32_t(pixels_at);
    for (int i = 0; i < 4; ++i) packed[10 + i] = uint8_t(at >> (8 * i));
    data = packed.get();
    size = n;
  }
  if (size > size_t(INT32_MAX)) return fail(error, "file too large");
  int w = 0, h = 0, channels = 0;
  auto* rgba = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
  if (!rgba) return fail(error, std::string("cannot decode BMP: ") + stbi_failure_reason());
  // RGBA bytes to ARGB words in the same buffer.
  const size_t n = size_t(w) * size_t(h);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = rgba + 4 * i;
    const uint32_t argb =
        uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    std::memcpy(rgba + 4 * i, &argb, 4);
  }
  out->w = w;
  out->h = h;
  out->px.reset(reinterpret_cast<uint32_t*>(rgba));
  return true;
}

}  // namespace draw
