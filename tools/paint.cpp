/*
 * Turns shapes into masks of covered pixels, paints those masks onto a canvas in two or three
 * tones, and serialises pixels as BMP or PNG bytes. The shape builders all reduce to one scan that
 * maps pixel centres back to art coordinates and asks a predicate. Painting reads the mask around
 * each pixel to find its edges, then writes through one clipped setter, so later calls overwrite
 * earlier ones. Zoom is shared state: masks and cells each hold a scale and convert art widths to
 * whole pixels with it.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gfx {

// ---------------------------------------------------------------- masks

bool Mask::empty() const {
  // Relies on the mask bytes being exactly 0 or 1, which the set operations below preserve.
  return std::find(m_.begin(), m_.end(), 1) == m_.end();
}

// Both masks must have the same dimensions, as the flat indexes are not checked. The result keeps
// the left mask's scale, which later shifts and growth use.
Mask Mask::operator|(const Mask& o) const {
  Mask r = *this;
  for (size_t i = 0; i < m_.size(); ++i) r.m_[i] = m_[i] | o.m_[i];
  return r;
}

Mask Mask::operator-(const Mask& o) const {
  Mask r = *this;
  for (size_t i = 0; i < m_.size(); ++i) r.m_[i] = m_[i] & !o.m_[i];
  return r;
}

Mask Mask::operator&(const Mask& o) const {
  Mask r = *this;
  for (size_t i = 0; i < m_.size(); ++i) r.m_[i] = m_[i] & o.m_[i];
  return r;
}

int Mask::steps(int art) const {
  // Rounds to nearest and may reach 0: at scale 0.35 one art pixel becomes 0 steps, so a small
  // shift or growth does nothing.
  return int(std::lround(art * scale_));
}

Mask Mask::shifted(int dx, int dy) const {
  dx = steps(dx);
  dy = steps(dy);
  Mask r(w_, h_, scale_);
  // Each target pixel pulls from its source. Reads past the border give false, so what moves out
  // is lost and what moves in is empty.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) r.set(x, y, at(x - dx, y - dy));
  return r;
}

Mask Mask::grown(int rad) const {
  rad = steps(rad);
  Mask r(w_, h_, scale_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // Looks for a set pixel in the surrounding square of side 2 * rad + 1 and stops at the
      // first. Results go to a separate mask so that growth cannot feed on itself.
      bool hit = false;
      for (int dy = -rad; dy <= rad && !hit; ++dy)
        for (int dx = -rad; dx <= rad && !hit; ++dx) hit = at(x + dx, y + dy);
      r.set(x, y, hit);
    }
  return r;
}

// ---------------------------------------------------------------- shapes

template <class F>
Mask Cell::cover(double x0, double y0, double x1, double y1, F inside) const {
  Mask m(w_, h_, scale_);
  // Art box to cell pixels: with ox_ = 10 and scale_ = 2, art x = 12 becomes (12 - 10) * 2 = 4.
  x0 = (x0 - ox_) * scale_;
  x1 = (x1 - ox_) * scale_;
  y0 = (y0 - oy_) * scale_;
  y1 = (y1 - oy_) * scale_;
  // One spare pixel on each side absorbs rounding; the predicate still decides. Clamping to the
  // cell keeps the scan short for shapes that stick out.
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(w_, int(std::ceil(x1)) + 1), iy1 = std::min(h_, int(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x)
      if (inside(ox_ + (x + 0.5) / scale_, oy_ + (y + 0.5) / scale_)) m.set(x, y, true);
  return m;
}

namespace {

double seg_dist2(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double len2 = dx * dx + dy * dy;
  // A zero-length segment takes t = 0, which avoids dividing by zero and measures the distance to
  // its single point.
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  double ex = ax + t * dx - px, ey = ay + t * dy - py;
  return ex * ex + ey * ey;
}

}  // namespace

Mask Cell::rect(double x, double y, double w, double h) const {
  return cover(x, y, x + w, y + h, [&](double px, double py) {
    // Half-open, so rectangles sharing an edge never both claim a pixel: x = 2, w = 3 covers
    // centres 2.5, 3.5 and 4.5.
    return px >= x && px < x + w && py >= y && py < y + h;
  });
}

Mask Cell::rrect(double x, double y, double w, double h, double r) const {
  return cover(x, y, x + w, y + h, [&](double px, double py) {
    if (px < x || px >= x + w || py < y || py >= y + h) return false;
    // How far the point lies beyond the corner circle's centre, zero in the straight middle. With
    // x = y = 0 and r = 3, the point (0.5, 0.5) gives 2.5² + 2.5² = 12.5 > 9 and is cut off, while
    // (1.5, 0.5) gives 8.5 and stays.
    double qx = std::max({x + r - px, px - (x + w - r), 0.0});
    double qy = std::max({y + r - py, py - (y + h - r), 0.0});
    return qx * qx + qy * qy <= r * r;
  });
}

Mask Cell::ellipse(double cx, double cy, double rx, double ry) const {
  return cover(cx - rx, cy - ry, cx + rx, cy + ry, [&](double px, double py) {
    double u = (px - cx) / rx, v = (py - cy) / ry;
    return u * u + v * v <= 1.0;
  });
}

Mask Cell::poly(std::initializer_list<double> list) const {
  std::vector<double> xy(list);
  int n = int(xy.size()) / 2;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (int i = 0; i < n; ++i) {
    x0 = std::min(x0, xy[2 * i]);
    x1 = std::max(x1, xy[2 * i]);
    y0 = std::min(y0, xy[2 * i + 1]);
    y1 = std::max(y1, xy[2 * i + 1]);
  }
  return cover(x0, y0, x1, y1, [&](double px, double py) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
      double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      // Flips for each edge crossed by a ray going right. The first test also rules out horizontal
      // edges, so yj - yi is never zero, and counts a shared vertex consistently.
      if ((yi > py) != (yj > py) && px < xi + (xj - xi) * (py - yi) / (yj - yi)) in = !in;
    }
    return in;
  });
}

Mask Cell::stroke(std::initializer_list<double> list, double r) const {
  std::vector<double> xy(list);
  int n = int(xy.size()) / 2;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (int i = 0; i < n; ++i) {
    x0 = std::min(x0, xy[2 * i] - r);
    x1 = std::max(x1, xy[2 * i] + r);
    y0 = std::min(y0, xy[2 * i + 1] - r);
    y1 = std::max(y1, xy[2 * i + 1] + r);
  }
  return cover(x0, y0, x1, y1, [&](double px, double py) {
    // A single point still gets one pass, with j equal to i, and so draws a disc of radius r.
    for (int i = 0; i < std::max(n - 1, 1); ++i) {
      int j = std::min(i + 1, n - 1);
      if (seg_dist2(px, py, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]) <= r * r)
        return true;
    }
    return false;
  });
}

// ---------------------------------------------------------------- painting

namespace {

// True when some pixel within `steps` of (x, y) along (dx, dy) is outside m.
bool edge_along(const Mask& m, int x, int y, int dx, int dy, int steps) {
  for (int k = 1; k <= steps; ++k)
    if (!m.at(x + k * dx, y + k * dy)) return true;
  return false;
}

bool near_outside(const Mask& m, int x, int y, int r) {
  // The offsets form a diamond, so ink reaches r steps in a straight line but less diagonally.
  // Pixels beyond the mask's border count as outside, which inks shapes cut off by the cell too.
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (std::abs(dx) + std::abs(dy) <= r && !m.at(x + dx, y + dy)) return true;
  return false;
}

}  // namespace

int Cell::steps(int art) const {
  // Unlike the mask version, a positive width never rounds down to 0, so outlines and bands
  // survive in small zooms.
  return art > 0 ? std::max(1, int(std::lround(art * scale_))) : 0;
}

void Cell::part(const Mask& m, const Tone& t, Style s) {
  s = {steps(s.ink), steps(s.light), steps(s.dark)};
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!m.at(x, y)) continue;
      Rgb c = t.base;
      if (s.ink > 0 && near_outside(m, x, y, s.ink)) {
        c = kInk;
      } else {
        // The band starts beneath the ink, hence the summed reach. With the default widths at
        // scale 1, depth 1 from a top edge is ink and depths 2 and 3 are highlight.
        bool lit = s.light > 0 && (edge_along(m, x, y, 0, -1, s.ink + s.light) ||
                                   edge_along(m, x, y, -1, 0, s.ink + s.light));
        bool shade = s.dark > 0 && (edge_along(m, x, y, 0, 1, s.ink + s.dark) ||
                                    edge_along(m, x, y, 1, 0, s.ink + s.dark));
        // A pixel near both kinds of edge, as in thin parts, keeps the base tone.
        if (lit && !shade) c = t.light;
        if (shade && !lit) c = t.dark;
      }
      put(x, y, c);
    }
}

void Cell::fill(const Mask& m, Rgb c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (m.at(x, y)) put(x, y, c);
}

void Cell::rim_light(const Mask& m, Rgb c, int width) {
  width = steps(width);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (m.at(x, y) && (edge_along(m, x, y, 0, -1, width) || edge_along(m, x, y, -1, 0, width)))
        put(x, y, c);
}

void Cell::rim_dark(const Mask& m, Rgb c, int width) {
  width = steps(width);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (m.at(x, y) && (edge_along(m, x, y, 0, 1, width) || edge_along(m, x, y, 1, 0, width)))
        put(x, y, c);
}

void Cell::rect_fill(int x, int y, int w, int h, Rgb c) {
  // Zoomed or offset cells need the mask route; otherwise whole-pixel bounds select the same
  // pixels without building a mask.
  if (scale_ != 1 || ox_ != 0 || oy_ != 0) return fill(rect(x, y, w, h), c);
  for (int yy = std::max(y, 0); yy < std::min(y + h, h_); ++yy)
    for (int xx = std::max(x, 0); xx < std::min(x + w, w_); ++xx) put(xx, yy, c);
}

void Cell::put(int x, int y, Rgb c) {
  // Clips to the cell, not the canvas, so a shape cannot spill into the neighbouring cell of a
  // strip.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  cv_.pixels()[size_t(y0_ + y) * cv_.width() + size_t(x0_ + x)] = c;
}

Rgb Cell::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return kMask;
  return cv_.pixel(x0_ + x, y0_ + y);
}

// ---------------------------------------------------------------- files

Strip::Strip(std::string n, int w, int h, int count)
    : name(std::move(n)), cw(w), ch(h), cells(count), canvas(w * count, h) {
  canvas.set_clear_color(0xFF, 0x00, 0xFF);
  canvas.cls();
}

std::vector<uint8_t> encode_bmp(const draw::Canvas& c) {
  const uint32_t w = uint32_t(c.width()), h = uint32_t(c.height());
  // Rows are padded to a multiple of 4 bytes: w = 5 needs 15 bytes and takes (15 + 3) & ~3 = 16.
  const uint32_t row = (w * 3 + 3) & ~3u;
  const uint32_t data = row * h, offset = 14 + 40;
  std::vector<uint8_t> out;
  auto u16 = [&](uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(offset + data);
  u32(0);  // reserved
  u32(offset);
  u32(40);  // BITMAPINFOHEADER
  u32(w);
  u32(h);  // positive: rows stored bottom-up
  u16(1);  // planes
  u16(24);
  u32(0);  // no compression
  u32(data);
  u32(2835);  // 72 dpi
  u32(2835);
  u32(0);
  u32(0);
  for (int y = int(h) - 1; y >= 0; --y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t p = c.pixel(int(x), y);
      out.push_back(uint8_t(p));        // blue
      out.push_back(uint8_t(p >> 8));   // green
      out.push_back(uint8_t(p >> 16));  // red
    }
    for (uint32_t pad = w * 3; pad < row; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> encode_png(const std::vector<uint32_t>& argb, int w, int h) {
  std::vector<uint8_t> raw;  // rows, each led by filter type 0
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      uint32_t p = argb[size_t(y) * w + x];
      for (int shift : {16, 8, 0, 24}) raw.push_back(uint8_t(p >> shift));
    }
  }
  std::vector<uint8_t> blocks;  // stored deflate blocks
  for (size_t at = 0; at < raw.size();) {
    // A stored block's length field has 16 bits, so 70000 bytes become blocks of 65535 and 4465.
    size_t n = std::min<size_t>(raw.size() - at, 65535);
    blocks.push_back(at + n == raw.size() ? 1 : 0);  // the last block says so
    // The length and its one's complement, both low byte first.
    for (uint32_t v : {uint32_t(n), uint32_t(~n & 0xFFFF)}) {
      blocks.push_back(uint8_t(v));
      blocks.push_back(uint8_t(v >> 8));
    }
    blocks.insert(blocks.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  }
  return png_file(w, h, 6, raw, blocks);  // RGBA
}

std::vector<uint8_t> png_file(int w, int h, int colour_type, const std::vector<uint8_t>& raw,
                              const std::vector<uint8_t>& deflated) {
  std::vector<uint8_t> z = {0x78, 0x01};  // zlib header, then the deflate stream
  z.insert(z.end(), deflated.begin(), deflated.end());
  // Adler-32 of the uncompressed bytes, so raw must be exactly what deflated unpacks to or
  // decoders will reject the stream.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (int shift : {24, 16, 8, 0}) z.push_back(uint8_t(((b << 16) | a) >> shift));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int shift : {24, 16, 8, 0}) v.push_back(uint8_t(x >> shift));
  };
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t c : body) {
      crc ^= c;
      // The subtraction yields all ones when the low bit is set and 0 otherwise, applying the
      // polynomial without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    // The length counts the data alone, while the checksum covers type and data.
    be32(out, uint32_t(data.size()));
    out.insert(out.end(), body.begin(), body.end());
    be32(out, ~crc);
  };
  std::vector<uint8_t> head;
  be32(head, uint32_t(w));
  be32(head, uint32_t(h));
  head.insert(head.end(), {8, uint8_t(colour_type), 0, 0, 0});  // 8 bits, no interlace
  chunk("IHDR", head);
  chunk("IDAT", z);
  chunk("IEND", {});
  return out;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first so that the file is closed even after a short write; its result also
  // catches errors in flushing buffered bytes. A failure can leave a partial file behind.
  return std::fclose(f) == 0 && ok;
}

}  // namespace gfx
