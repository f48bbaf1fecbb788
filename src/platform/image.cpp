// Picture loading: the BMP decoder (bmp.cpp) gives the pixels, we add the
// mask colour, premultiply and cut the cells.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/bmp.h"
#include "platform/platform.h"

namespace plat {

namespace {

// Held as 0xRRGGBB without alpha. It is read while a picture is decoded, so a change affects later
// pictures and not those already loaded.
uint32_t g_mask = 0xFF00FF;

// Bounds for what the game could ever load; a header asking for more is
// refused before the decoder allocates anything.
constexpr int64_t kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t(1) << 24;
constexpr long kMaxFileBytes = 256L << 20;

// Put together byte by byte, so the fields need no alignment and the machine's byte order does not
// matter.
uint32_t le16(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t le32(const uint8_t* p) {
  return le16(p) | le16(p + 2) << 16;
}

// Reads only the sizes from the header, so that absurd or truncated files
// fail with a clear message and without a huge allocation. The decoding
// itself is the decoder's.
bool check_header(const uint8_t* b, size_t size, std::string* error) {
  // 18 bytes reach just past the header size field at 14, so both reads below stay inside the
  // buffer.
  if (size < 18 || b[0] != 'B' || b[1] != 'M') {
    *error = "not a BMP picture";
    return false;
  }
  uint32_t offset = le32(b + 10);
  uint32_t info = le32(b + 14);
  int64_t w, h;
  uint32_t bpp, compression = 0;
  // The 12-byte header keeps its sizes as unsigned 16-bit numbers; the longer ones use signed
  // 32-bit numbers, where the height may be negative.
  if (info == 12) {
    if (size < 26) {
      *error = "truncated BMP header";
      return false;
    }
    w = le16(b + 18);
    h = le16(b + 20);
    bpp = le16(b + 24);
  } else if (info >= 40) {
    if (size < 14 + size_t(40)) {
      *error = "truncated BMP header";
      return false;
    }
    w = int32_t(le32(b + 18));
    h = int32_t(le32(b + 22));
    bpp = le16(b + 28);
    compression = le32(b + 30);
  } else {
    *error = "unsupported BMP header";
    return false;
  }
  // Negated in 64 bits, so even the lowest 32-bit height has a positive counterpart.
  if (h < 0) h = -h;  // top-down rows
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
    *error = "unsupported picture size " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    *error = "unsupported BMP depth " + std::to_string(bpp);
    return false;
  }
  // Uncompressed rows only (3 and 6 are plain rows described by bit masks).
  if (compression != 0 && compression != 3 && compression != 6) {
    *error = "compressed BMP pictures are not supported";
    return false;
  }
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, which take 12 bytes
  // rather than 9.
  int64_t row = (w * bpp + 31) / 32 * 4;
  if (int64_t(offset) + row * h > int64_t(size)) {
    *error = "truncated BMP (pixel data missing)";
    return false;
  }
  return true;
}

uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  // Adding 127 rounds to nearest: channel 200 at alpha 128 gives 25727 / 255 = 100. A channel of
  // 255 gives exactly the alpha, so no result exceeds it.
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | ch(argb >> 16 & 0xFF) << 16 | ch(argb >> 8 & 0xFF) << 8 | ch(argb & 0xFF);
}

}  // namespace

void set_mask_color(int r, int g, int b) {
  auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  g_mask = c(r) << 16 | c(g) << 8 | c(b);
}

std::unique_ptr<Image> decode_image(const void* data, size_t size, int cell_w, int cell_h,
                                    int cells, std::string* error) {
  // The checks below write their message without testing the pointer, so a caller that passes none
  // gets a scratch string.
  std::string scratch;
  if (!error) error = &scratch;
  // With a size of 0 the header check refuses a null pointer before reading from it.
  if (!data) size = 0;
  if (size > size_t(INT_MAX)) {
    *error = "file too large";
    return nullptr;
  }
  if (!check_header(static_cast<const uint8_t*>(data), size, error)) return nullptr;
  if (cells < 0 || (cells > 0 && (cell_w <= 0 || cell_h <= 0))) {
    *error = "bad cell layout (" + std::to_string(cells) + " cells of " + std::to_string(cell_w) +
             "x" + std::to_string(cell_h) + ")";
    return nullptr;
  }

  BmpPixels pic;
  if (!decode_bmp(static_cast<const uint8_t*>(data), size, &pic, error)) return nullptr;

  const int w = pic.w, h = pic.h;
  // Zero cells means the whole picture as one cell, whatever cell size was passed. Any other count
  // has had its cell size checked above, so the divisions below cannot be by zero.
  if (cells == 0) {
    cells = 1;
    cell_w = w;
    cell_h = h;
  }
  const int per_row = w / cell_w;
  // Only whole cells count: a 100x50 picture holds 3 x 3 = 9 cells of 32x16, and the strips left
  // over are ignored. A cell wider than the picture makes per_row 0 and fails here, before the
  // loop divides by it.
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
  // Cells are stored one after another, each row by row without gaps, so cell c starts at c *
  // cell_w * cell_h.
  img->px.resize(size_t(cells) * cell_w * cell_h);
  uint32_t* out = img->px.data();
  for (int c = 0; c < cells; ++c) {
    // Cells are numbered left to right, then down: with 3 per row, cell 4 is the second one in the
    // second row.
    int x0 = c % per_row * cell_w, y0 = c / per_row * cell_h;
    for (int y = 0; y < cell_h; ++y) {
      const uint32_t* row = pic.px.get() + size_t(y0 + y) * w + x0;
      for (int x = 0; x < cell_w; ++x) {
        // The mask is compared with the colour as decoded, ignoring alpha; premultiplying first
        // would change the colour of translucent pixels and miss the match.
        uint32_t p = row[x];
        *out++ = (p & 0xFFFFFF) == g_mask ? 0 : premultiply(p);
      }
    }
  }
  return img;
}

std::unique_ptr<Image> load_image(const std::string& path, int cell_w, int cell_h, int cells,
                                  std::string* error) {
  std::string why;
  // One read into a buffer of the file's exact size.
  std::vector<uint8_t> bytes;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0) {
    why = "cannot open file";
  } else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "cannot read file";
  } else if (st.st_size > kMaxFileBytes) {
    why = "file too large";
  } else {
    bytes.resize(size_t(st.st_size));
    size_t got = 0;
    // A read may return less than asked or be interrupted by a signal, so it goes on until the
    // buffer is full. A file that ends early leaves got short and is reported as unreadable.
    while (got < bytes.size()) {
      ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    if (got != bytes.size()) why = "cannot read file";
  }
  // Reached on success and failure alike, so the descriptor is closed in every case where it was
  // opened.
  if (fd >= 0) close(fd);
  std::unique_ptr<Image> img;
  if (why.empty()) img = decode_image(bytes.data(), bytes.size(), cell_w, cell_h, cells, &why);
  if (!img && error) *error = path + ": " + why;
  return img;
}

std::unique_ptr<Image> load_image(const std::string& path, std::string* error) {
  // Zero cells asks for the whole picture as a single cell.
  return load_image(path, 0, 0, 0, error);
}

}  // namespace plat
