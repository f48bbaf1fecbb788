// What rectangles drawn later paint over whole. Replaying a recorded frame
// leaves those pixels out of every primitive drawn before them: they would
// be painted over anyway (draw/replay.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace draw::detail {

// The union of a few boxes. Rows with the same cover share a band, a run of
// sorted, disjoint column spans [x0, x1).
class Cover {
 public:
  static constexpr int kMax = 16;  // rectangles at most

  // The union of these boxes (x0, y0, x1, y1 each) on a frame w x h, or
  // nothing when n is 0.
  void set(const std::array<int, 4>* boxes, size_t n, int w, int h);
  bool any() const { return any_; }
  // Whether anything covers the box [x0, x1) x [y0, y1) at all / whole.
  bool meets(int x0, int y0, int x1, int y1) const {
    return any_ && x0 < x1_ && x0_ < x1 && y0 < y1_ && y0_ < y1;
  }
  bool covers_whole(int x0, int y0, int x1, int y1) const;
  // Rows of one band are covered alike; -1 where nothing covers the row.
  int band(int y) const { return any_ && y >= y0_ && y < y1_ ? row_band_[size_t(y)] : -1; }
  // Calls f(x0, x1) for each part of [x0, x1) on row y that nothing covers.
  template <class F>
  void for_uncovered(int y, int x0, int x1, F&& f) const {
    if (meets(x0, y, x1, y + 1)) {
      const Band& band = bands_[row_band_[size_t(y)]];
      const Span* s = spans_.data() + band.at;
      for (const Span* const e = s + band.n; s < e && x0 < x1; ++s) {
        if (s->x1 <= x0) continue;
        if (s->x0 >= x1) break;
        if (s->x0 > x0) f(x0, s->x0);
        x0 = s->x1;
      }
    }
    if (x0 < x1) f(x0, x1);
  }

 private:
  struct Span {
    int x0, x1;
  };
  struct Band {
    uint32_t at, n;
    int y1;  // the row after the band's last
  };
  bool any_ = false;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;  // the box around every span
  std::vector<Span> spans_;
  std::vector<Band> bands_;
  std::vector<uint8_t> row_band_;  // a band for each row of the frame
};

}  // namespace draw::detail
