// Picture loading: the BMP decoder (bmp.cpp) gives the pixels, we add the
// mask colour, premultiply and cut the cells.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "draw/bmp.h"
#include "draw/draw.h"
#include "draw/file_reader.h"

namespace plat {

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
  if (!read_bmp_header(static_cast<const uint8_t*>(data), size, size, nullptr, error))
    return nullptr;
  if (cells < 0 || (cells > 0 && (cell_w <= 0 || cell_h <= 0))) {
    *error = "bad cell layout (" + std::to_string(cells) + " cells of " + std::to_string(cell_w) +
             "x" + std::to_string(cell_h) + ")";
    return nullptr;
  }

  BmpPixels pic;
  if (!decode_bmp(static_cast<const uint8_t*>(data), size, &pic, error)) return nullptr;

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
  img->px.resize(size_t(cells) * cell_w * cell_h);
  uint32_t* out = img->px.data();
  for (int c = 0; c < cells; ++c) {
    int x0 = c % per_row * cell_w, y0 = c / per_row * cell_h;
    for (int y = 0; y < cell_h; ++y) {
      const uint32_t* row = pic.px.get() + size_t(y0 + y) * w + x0;
      for (int x = 0; x < cell_w; ++x) {
        uint32_t p = row[x];
        *out++ = (p & 0xFFFFFF) == g_mask ? 0 : premultiply(p);
      }
    }
  }
  return img;
}

namespace {

// Reads what a decoder of the picture would read, and not a byte more: the
// header is checked against the file's size before the rest is read. Only
// regular files.
bool read_picture(const std::string& path, std::vector<uint8_t>* bytes, std::string* why) {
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
  if (bytes->size() > have && !file.read(bytes->data() + have, bytes->size() - have, why)) {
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
    std::vector<uint8_t> bytes;
    if (read_picture(path, &bytes, &why))
      img = decode_image(bytes.data(), bytes.size(), cell_w, cell_h, cells, &why);
  } catch (const std::bad_alloc&) {
    img.reset();
    why = std::strerror(ENOMEM);
  } catch (const std::exception& e) {
    img.reset();
    why = e.what();
  }
  if (!img && error) {
    try {
      *error = path + " in " + working_folder() + ": " + why;
    } catch (...) {
      // No memory even for the message: the caller still sees the failure.
    }
  }
  return img;
}

std::unique_ptr<Image> load_image(const std::string& path, std::string* error) {
  return load_image(path, 0, 0, 0, error);
}

}  // namespace plat
