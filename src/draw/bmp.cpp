// BMP decoding through stb_image (Debian's libstb-dev), compiled here with
// only its BMP reader so both builds carry the same decoder. We check the
// layout first: stb_image takes some files SDL refuses (and reads palette
// entries the file never gave), so only layouts on which the two agree
// pixel for pixel get through.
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

namespace plat {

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

bool bmp_accepted(const uint8_t* b, size_t size, std::string* error) {
  if (!b || size < 14 + 40 || b[0] != 'B' || b[1] != 'M')
    return fail(error, size >= 2 && b && b[0] == 'B' && b[1] == 'M' ? "truncated BMP header"
                                                                    : "not a BMP picture");
  const uint32_t hsz = le32(b + 14);
  if (hsz != 40 && hsz != 108 && hsz != 124)
    return fail(error, "unsupported BMP header (" + std::to_string(hsz) + " bytes)");
  if (size < 14 + size_t(hsz)) return fail(error, "truncated BMP header");
  const int64_t w = int32_t(le32(b + 18));
  int64_t h = int32_t(le32(b + 22));
  const uint32_t planes = le16(b + 26), bpp = le16(b + 28), compression = le32(b + 30);
  if (h < 0) h = -h;  // rows top-down
  if (w <= 0 || h <= 0 || w > kBmpMaxSide || h > kBmpMaxSide || w * h > kBmpMaxPixels)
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
  if (offset != 14 + uint64_t(hsz) + 4 * colours)
    return fail(error, "BMP pixels do not follow the header and palette");
  const uint64_t row = (uint64_t(w) * bpp + 31) / 32 * 4;
  if (offset + row * uint64_t(h) > size) return fail(error, "truncated BMP (pixel data missing)");

  if (bpp <= 8) {
    const uint8_t* rows = b + offset;
    const uint32_t mask = (1u << bpp) - 1;
    for (int64_t y = 0; y < h; ++y) {
      const uint8_t* r = rows + y * row;
      for (int64_t x = 0; x < w; ++x) {
        const uint64_t bit = uint64_t(x) * bpp;
        const uint32_t index = uint32_t(r[bit / 8]) >> (8 - bpp - bit % 8) & mask;
        if (index >= colours) return fail(error, "BMP pixel outside its palette");
      }
    }
  }
  return true;
}

bool decode_bmp(const uint8_t* data, size_t size, BmpPixels* out, std::string* error) {
  if (!bmp_accepted(data, size, error)) return false;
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

}  // namespace plat
