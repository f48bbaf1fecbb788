// Drawing helpers of the picture generator: coverage masks built from simple
// shapes, and a cell painter that fills them in the house style (dark rim,
// flat fill, one highlight and one shadow tone) on a plat::Canvas.
// All maths is plain IEEE arithmetic (no time, no libm curves), so the same
// source gives the same bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"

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
  Mask(int w, int h) : w_(w), h_(h), m_(size_t(w) * size_t(h), 0) {}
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
  // The same shape moved by whole pixels.
  Mask shifted(int dx, int dy) const;
  // Pixels within `r` steps (king moves) of the shape.
  Mask grown(int r) const;

 private:
  int w_, h_;
  std::vector<uint8_t> m_;
};

// Rim widths of a painted part, in pixels.
struct Style {
  int ink = 1;    // dark outline just inside the shape's edge
  int light = 2;  // highlight band on the edges that face up and left
  int dark = 2;   // shadow band on the edges that face down and right
};

// Paints one cell of a picture strip. Shapes are made in cell coordinates
// and painted in order, later over earlier.
class Cell {
 public:
  Cell(plat::Canvas& canvas, int x0, int y0, int w, int h)
      : cv_(canvas), x0_(x0), y0_(y0), w_(w), h_(h) {}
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
  void dot(int x, int y, Rgb c);
  Rgb at(int x, int y) const;

 private:
  plat::Canvas& cv_;
  int x0_, y0_, w_, h_;
};

// A picture strip: `cells` cells of cw x ch side by side on one canvas,
// cleared to the mask colour.
struct Strip {
  std::string name;
  int cw, ch, cells;
  plat::Canvas canvas;
  Strip(std::string n, int w, int h, int count);
  Cell cell(int i) { return Cell(canvas, i * cw, 0, cw, ch); }
};

// Uncompressed 24-bit BMP, classic 40-byte info header, bottom-up rows.
std::vector<uint8_t> encode_bmp(const plat::Canvas& c);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace gfx
