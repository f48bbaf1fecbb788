// The BMP decoder under decode_image, the same in every build (no SDL).
// Only the layouts the game's pictures use are accepted, and for those the
// pixels are exactly what SDL_LoadBMP gives (fuzz/fuzz_bmp_vs_sdl.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace plat {

// Largest picture we decode.
constexpr int kBmpMaxSide = 16384;
constexpr int64_t kBmpMaxPixels = int64_t(1) << 24;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// w x h pixels, top row first, as 0xAARRGGBB (alpha 255 where the file
// has none).
struct BmpPixels {
  int w = 0;
  int h = 0;
  std::unique_ptr<uint32_t[], FreeDeleter> px;
};

// True when the bytes are a BMP in one of the accepted layouts:
//   - a 40, 108 or 124-byte info header, one plane, no compression;
//   - 1, 4 or 8 bits with a palette of at most 2^bits colours (the header's
//     count, 0 meaning all) right after the header, and every pixel's
//     index inside it; or 24 or 32 bits with the pixels right after the
//     header;
//   - at most 16384 pixels a side and 2^24 in all, rows bottom-up or
//     top-down, and every row present.
// Otherwise false with *error naming what is wrong.
bool bmp_accepted(const uint8_t* data, size_t size, std::string* error);

// Decodes an accepted BMP. False with *error set otherwise.
bool decode_bmp(const uint8_t* data, size_t size, BmpPixels* out, std::string* error);

}  // namespace plat
