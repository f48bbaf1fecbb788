// The BMP decoder under decode_image, the same in every build (no SDL).
// Only the layouts the game's pictures use are accepted, and for those the
// pixels are exactly what SDL_LoadBMP gives (fuzz/fuzz_bmp_vs_sdl.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace draw {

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

// What a BMP header says, and how many bytes of the file a decoder reads.
struct BmpHeader {
  uint32_t header_bytes = 0;
  int64_t w = 0, h = 0;  // h < 0: rows top-down
  uint32_t bpp = 0;
  uint64_t colours = 0;  // palette entries, at 8 bits or fewer
  uint64_t offset = 0;   // of the pixels
  uint64_t end = 0;      // just past the last row
};

// Reads the header from the first `have` bytes of a file of `size` bytes
// (54 are enough) and checks it against the accepted layouts:
//   - a 40, 108 or 124-byte info header, one plane, no compression;
//   - 1, 4 or 8 bits with a palette of at most 2^bits colours (the header's
//     count, 0 meaning all) right after the header; or 24 or 32 bits with
//     the pixels anywhere after the header (tools may put a palette first);
//   - at most 16384 pixels a side and 2^24 in all, rows bottom-up or
//     top-down, and every row inside the file.
// False with *error naming what is wrong.
bool read_bmp_header(const uint8_t* data, size_t have, uint64_t size, BmpHeader* out,
                     std::string* error);

// True when the bytes are a whole BMP of an accepted layout whose every
// pixel's index lies inside its palette; otherwise false with *error set.
bool bmp_accepted(const uint8_t* data, size_t size, std::string* error);

// Decodes an accepted BMP. False with *error set otherwise.
bool decode_bmp(const uint8_t* data, size_t size, BmpPixels* out, std::string* error);

// The pixels of an accepted 24- or 32-bit BMP read where they lie in the
// file, exactly as decode_bmp gives them, without a decoded copy.
struct BmpDirect {
  const uint8_t* top = nullptr;  // the first byte of the top row
  int64_t step = 0;              // from a row to the one below, in bytes
  int w = 0, h = 0;
  int bytes = 0;              // a pixel's: 3 or 4
  bool opaque_alpha = false;  // every alpha byte is 0, which reads as 255
  // n pixels of row y from column x on, as 0xAARRGGBB.
  void row(int y, int x, int n, uint32_t* out) const;
};
// True and *out set when the header (checked against `size` bytes) is of
// 24 or 32 bits; false for indexed pictures, which need decode_bmp.
bool bmp_direct(const uint8_t* data, size_t size, const BmpHeader& header, BmpDirect* out);

}  // namespace draw
