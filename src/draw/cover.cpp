/*
 * Turns a few boxes into horizontal bands of merged column spans, so that a question about a row
 * looks only at its band's spans. set() replaces the previous cover and maps each frame row to a
 * band through row_band_; covers_whole() then steps from band to band instead of row by row.
 */
#include "draw/cover.h"

#include <algorithm>

namespace draw::detail {

void Cover::set(const std::array<int, 4>* boxes, size_t n, int w, int h) {
  any_ = n > 0;
  if (!any_) return;
  // Boxes past the sixteenth are dropped, which only leaves more uncovered. Sixteen give at most
  // 34 cuts, so band numbers fit the bytes of row_band_.
  n = std::min(n, size_t(Cover::kMax));
  // Rows are cut wherever a box starts or ends; between two cuts every box
  // covers all rows or none.
  thread_local std::vector<int> cuts;
  cuts.assign({0, h});
  x0_ = w, y0_ = h, x1_ = 0, y1_ = 0;
  for (size_t k = 0; k < n; ++k) {
    const int* b = boxes[k].data();
    cuts.push_back(b[1]);
    cuts.push_back(b[3]);
    x0_ = std::min(x0_, b[0]);
    y0_ = std::min(y0_, b[1]);
    x1_ = std::max(x1_, b[2]);
    y1_ = std::max(y1_, b[3]);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  spans_.clear();
  bands_.clear();
  row_band_.resize(size_t(h));
  for (size_t j = 0; j + 1 < cuts.size(); ++j) {
    const int y0 = cuts[j], y1 = cuts[j + 1];
    const size_t at = spans_.size();
    for (size_t k = 0; k < n; ++k)
      if (boxes[k][1] <= y0 && boxes[k][3] >= y1) spans_.push_back({boxes[k][0], boxes[k][2]});
    std::sort(spans_.begin() + ptrdiff_t(at), spans_.end(),
              [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    // Spans that overlap or touch become one.
    size_t end = at;
    for (size_t k = at; k < spans_.size(); ++k) {
      // For example, [0, 5), [5, 8) and [10, 12) become [0, 8) and [10, 12).
      if (end > at && spans_[k].x0 <= spans_[end - 1].x1)
        spans_[end - 1].x1 = std::max(spans_[end - 1].x1, spans_[k].x1);
      else
        spans_[end++] = spans_[k];
    }
    spans_.resize(end);
    std::fill(row_band_.begin() + y0, row_band_.begin() + y1, uint8_t(bands_.size()));
    bands_.push_back({uint32_t(at), uint32_t(end - at), y1});
  }
}

bool Cover::covers_whole(int x0, int y0, int x1, int y1) const {
  if (!any_ || x0 < x0_ || x1 > x1_ || y0 < y0_ || y1 > y1_) return false;
  for (int y = y0; y < y1;) {
    const Band& band = bands_[row_band_[size_t(y)]];
    const Span* s = spans_.data() + band.at;
    const Span* const e = s + band.n;
    while (s < e && s->x1 < x1) ++s;
    // Merged spans have gaps between them, so one span alone must hold all the columns.
    if (s == e || s->x0 > x0) return false;
    y = band.y1;
  }
  return true;
}

}  // namespace draw::detail
