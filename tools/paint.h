// Drawing helpers of the picture generator: coverage masks built from simple
// shapes, and a cell painter that fills them in the house style (dark rim,
// flat fill, one highlight and one shadow tone) on a draw::Canvas.
// All maths is plain IEEE arithmetic (no time, no libm curves), so the same
// source gives the same bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "draw/draw.h"

namespace gfx {

// 0x00RRGGBB, the canvas pixel format.
using Rgb = uint32_t;

constexpr Rgb kMask = 0xFF00FF;  // loads as transparent
constexpr Rgb kInk = 0x14161C;   // the outline of everything

// A material: flat fill plus one highlight and one shadow tone.
struct Tone {
  Rgb base, light, dark;
};

// Which pixels a shape covers, in cell coordinates. A pixel is covered when
// its centre (x + 0.5, y + 0.5) lies inside the shape.
class Mask {
 public:
  // `scale` is the size of one art pixel in mask pixels (see Cell).
  Mask(int w, int h, double scale = 1)
      : w_(w), h_(h), scale_(scale), m_(size_t(w) * size_t(h), 0) {}
  int width() const { return w_; }
  int height() const { return h_; }
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < w_ && y < h_ && m_[size_t(y) * w_ + x];
  }
  void set(int x, int y, bool v) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) m_[size_t(y) * w_ + x] = v;
  }
  bool empty() const;

  Mask operator|(const Mask& o) const;  // union
  Mask operator-(const Mask& o) const;  // this without o
  Mask operator&(const Mask& o) const;  // intersection
  // The same shape moved by whole art pixels.
  Mask shifted(int dx, int dy) const;
  // Pixels within `r` art pixels (king moves) of the shape.
  Mask grown(int r) const;

 private:
  int steps(int art) const;  // art pixels in mask pixels

  int w_, h_;
  double scale_;
  std::vector<uint8_t> m_;
};

// Rim widths of a painted part, in pixels.
struct Style {
  int ink = 1;    // dark outline just inside the shape's edge
  int light = 2;  // highlight band on the edges that face up and left
  int dark = 2;   // shadow band on the edges that face down and right
};

// Paints one cell of a picture strip. Shapes are made in art coordinates
// and painted in order, later over earlier. A picture's art coordinates are
// its cell's pixels; a zoomed cell shows the same art larger or smaller, so
// other pictures (the menu icon) can be drawn from it at any size.
class Cell {
 public:
  Cell(draw::Canvas& canvas, int x0, int y0, int w, int h)
      : cv_(canvas), x0_(x0), y0_(y0), w_(w), h_(h) {}
  // Cell pixel (x, y) shows the art at (ox + (x + 0.5) / scale, oy + ...).
  // Outline and shading bands keep their width in art pixels.
  Cell(draw::Canvas& canvas, int x0, int y0, int w, int h, double scale, double ox, double oy)
      : cv_(canvas), x0_(x0), y0_(y0), w_(w), h_(h), scale_(scale), ox_(ox), oy_(oy) {}
  // Size and pixels of the cell itself (art pixels only when unzoomed).
  int width() const { return w_; }
  int height() const { return h_; }

  // Shapes.
  Mask none() const { return Mask(w_, h_); }
  Mask rect(double x, double y, double w, double h) const;
  Mask rrect(double x, double y, double w, double h, double r) const;
  Mask ellipse(double cx, double cy, double rx, double ry) const;
  Mask circle(double cx, double cy, double r) const { return ellipse(cx, cy, r, r); }
  // Any simple polygon (even-odd rule), flat x, y list.
  Mask poly(std::initializer_list<double> xy) const;
  // A thick stroke with round ends through the points of a flat x, y list.
  Mask stroke(std::initializer_list<double> xy, double r) const;

  // Painting.
  void part(const Mask& m, const Tone& t, Style s = {});
  void fill(const Mask& m, Rgb c);
  // Pixels of m along its edges that face up/left (light) or down/right.
  void rim_light(const Mask& m, Rgb c, int width);
  void rim_dark(const Mask& m, Rgb c, int width);
  void rect_fill(int x, int y, int w, int h, Rgb c);
  void dot(int x, int y, Rgb c) { rect_fill(x, y, 1, 1, c); }
  Rgb at(int x, int y) const;

 private:
  // The cell pixels whose centres, in art coordinates, pass `inside`,
  // looked for within the art box (x0, y0)-(x1, y1).
  template <class F>
  Mask cover(double x0, double y0, double x1, double y1, F inside) const;
  int steps(int art) const;  // art pixels in cell pixels
  void put(int x, int y, Rgb c);

  draw::Canvas& cv_;
  int x0_, y0_, w_, h_;
  double scale_ = 1, ox_ = 0, oy_ = 0;
};

// A picture strip: `cells` cells of cw x ch side by side on one canvas,
// cleared to the mask colour.
struct Strip {
  std::string name;
  int cw, ch, cells;
  draw::Canvas canvas;
  Strip(std::string n, int w, int h, int count);
  Cell cell(int i) { return Cell(canvas, i * cw, 0, cw, ch); }
};

// Uncompressed 24-bit BMP, classic 40-byte info header, bottom-up rows.
std::vector<uint8_t> encode_bmp(const draw::Canvas& c);
// 8-bit RGBA PNG of 0xAARRGGBB pixels, rows top-down, stored uncompressed
// (small icons; keeps the tool free of a compression library).
std::vector<uint8_t> encode_png(const std::vector<uint32_t>& argb, int w, int h);
// A PNG file around filtered rows `raw` (8 bits a channel) already
// compressed as the raw deflate stream `deflated`.
std::vector<uint8_t> png_file(int w, int h, int colour_type, const std::vector<uint8_t>& raw,
                              const std::vector<uint8_t>& deflated);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace gfx
