// Drawing a recorded frame: the primitives from the last clear on, each
// leaving out what the large rectangles drawn after it paint over.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "draw/canvas_core.h"

namespace draw::detail {

namespace {

int floor_edge(double v) {
  return int(std::clamp(std::floor(v), -1e9, 1e9));
}

bool same_op(const Recorder& a, const Op& x, const Recorder& b, const Op& y) {
  if (x.tag != y.tag || x.color != y.color || x.extra != y.extra || x.n != y.n || x.img != y.img ||
      x.keep != y.keep)
    return false;
  const float fx[6] = {x.sx, x.sy, x.a, x.b, x.c, x.d}, fy[6] = {y.sx, y.sy, y.a, y.b, y.c, y.d};
  if (std::memcmp(fx, fy, sizeof fx) != 0) return false;
  if (x.n == 0) return true;
  if (x.tag == kTagPoly) return std::memcmp(&a.xy[x.at], &b.xy[y.at], x.n * sizeof(float)) == 0;
  return a.text.compare(x.at, x.n, b.text, y.at, y.n) == 0;
}

}  // namespace

CanvasCore::Area CanvasCore::box_of(const Recorder& r, const Op& op) const {
  const Area all{0, 0, w_, h_};
  // The box's edges, a pixel to spare round each.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  switch (op.tag) {
    case kTagCls:
      return all;
    case kTagRect:
      x0 = std::min(op.a, op.a + op.c), x1 = std::max(op.a, op.a + op.c);
      y0 = std::min(op.b, op.b + op.d), y1 = std::max(op.b, op.b + op.d);
      break;
    case kTagLine:
      x0 = std::min(op.a, op.c), x1 = std::max(op.a, op.c) + 1;
      y0 = std::min(op.b, op.d), y1 = std::max(op.b, op.d) + 1;
      break;
    case kTagPoly:
      x0 = y0 = 1e300, x1 = y1 = -1e300;
      for (uint32_t k = 0; k + 1 < op.n; k += 2) {
        x0 = std::min(x0, double(r.xy[op.at + k])), x1 = std::max(x1, double(r.xy[op.at + k]));
        y0 = std::min(y0, double(r.xy[op.at + k + 1]));
        y1 = std::max(y1, double(r.xy[op.at + k + 1]));
      }
      if (x0 > x1) x0 = x1 = y0 = y1 = 0;
      break;
    case kTagText:
      x0 = op.a, x1 = double(op.a) + 8.0 * op.n, y0 = op.b, y1 = double(op.b) + 16;
      break;
    case kTagOutlined:
      x0 = double(op.a) - 1, x1 = double(op.a) + 8.0 * op.n + 1;
      y0 = double(op.b) - 1, y1 = double(op.b) + 17;
      break;
    case kTagImage: {
      const int cw = op.img ? op.img->cell_w : 0, ch = op.img ? op.img->cell_h : 0;
      x0 = op.a, x1 = double(op.a) + double(op.sx) * cw;
      y0 = op.b, y1 = double(op.b) + double(op.sy) * ch;
      break;
    }
  }
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
    return all;
  return {std::clamp(floor_edge(x0) - 1, 0, w_), std::clamp(floor_edge(y0) - 1, 0, h_),
          std::clamp(floor_edge(x1) + 2, 0, w_), std::clamp(floor_edge(y1) + 2, 0, h_)};
}

CanvasCore::Area CanvasCore::damaged(size_t first) const {
  const Area all{0, 0, w_, h_};
  const size_t n = rec_.ops.size() - first;
  if (version_ != last_version_ || last_.ops.size() != n) return all;
  Area d{w_, h_, 0, 0};
  auto add = [&](const Area& b) {
    if (b.empty()) return;
    d = {std::min(d.x0, b.x0), std::min(d.y0, b.y0), std::max(d.x1, b.x1), std::max(d.y1, b.y1)};
  };
  for (size_t i = 0; i < n; ++i) {
    const Op& now = rec_.ops[first + i];
    const Op& was = last_.ops[i];
    if (same_op(rec_, now, last_, was)) continue;
    add(box_of(rec_, now));
    add(box_of(last_, was));
  }
  return d.empty() ? Area{0, 0, 0, 0} : d;
}

CanvasCore::Area CanvasCore::changed_since(uint64_t version) const {
  // Back from the newest replay while each began where the one before it
  // ended; the areas of those that came after `version`.
  const Area all{0, 0, w_, h_};
  Area d{w_, h_, 0, 0};
  uint64_t at = version_;
  for (int k = 1; k <= kDrawnKept && at != version; ++k) {
    const Drawn& was = drawn_[(drawn_next_ - k + kDrawnKept) % kDrawnKept];
    if (was.to != at || was.from >= was.to) return all;
    const Area& b = was.area;
    if (!b.empty())
      d = {std::min(d.x0, b.x0), std::min(d.y0, b.y0), std::max(d.x1, b.x1), std::max(d.y1, b.y1)};
    at = was.from;
  }
  if (at != version) return all;
  return d.empty() ? Area{0, 0, 0, 0} : d;
}

void CanvasCore::draw_recorded() {
  // Every primitive writes its pixels outright, so what a later rectangle
  // covers whole need not be drawn first. A clear covers everything: drawing
  // starts at the last one.
  size_t first = 0;
  for (size_t i = 0; i < rec_.ops.size(); ++i)
    if (rec_.ops[i].tag == kTagCls) first = i;
  // Where the canvas holds the last replay, only the rows where this one
  // differs are drawn, and only the primitives that reach them.
  const uint64_t before = version_;
  const Area clip = damaged(first);
  clip_x0_ = clip.x0, clip_y0_ = clip.y0, clip_x1_ = clip.x1, clip_y1_ = clip.y1;
  // The rectangles worth leaving out what they cover, in drawing order. Each
  // primitive is drawn under the next few of them after it (any of them
  // would do: what is drawn anyway is painted over again).
  constexpr int kMinCover = 1024;
  thread_local std::vector<std::array<int, 4>> boxes;
  thread_local std::vector<size_t> box_op;
  boxes.clear();
  box_op.clear();
  for (size_t i = first + 1; i < rec_.ops.size(); ++i) {
    const Op& op = rec_.ops[i];
    std::array<int, 4> box;
    if (op.tag == kTagRect && rect_box(op.a, op.b, op.c, op.d, box.data()) &&
        (box[2] - box[0]) * (box[3] - box[1]) >= kMinCover) {
      boxes.push_back(box);
      box_op.push_back(i);
    }
  }
  size_t next = 0;  // the first of boxes after the op being drawn
  auto cover_after = [&](size_t i) {
    const size_t was = next;
    while (next < boxes.size() && box_op[next] <= i) ++next;
    if (next != was || i == first)
      cover_.set(boxes.data() + next, std::min(boxes.size() - next, size_t(Cover::kMax)), w_, h_);
  };
  ++version_;
  const bool part = clip.x0 > 0 || clip.y0 > 0 || clip.x1 < w_ || clip.y1 < h_;
  for (size_t i = first; i < rec_.ops.size(); ++i) {
    const Op& op = rec_.ops[i];
    if (part) {
      const Area b = box_of(rec_, op);
      if (b.x1 <= clip.x0 || b.x0 >= clip.x1 || b.y1 <= clip.y0 || b.y0 >= clip.y1) continue;
    }
    cover_after(i);
    color_ = op.color;
    switch (op.tag) {
      case kTagCls:
        clear_ = op.color;
        draw_cls();
        break;
      case kTagRect:
        draw_rect(op.a, op.b, op.c, op.d);
        break;
      case kTagLine:
        draw_line(op.a, op.b, op.c, op.d);
        break;
      case kTagPoly:
        draw_poly(op.n ? rec_.xy.data() + op.at : nullptr, int(op.extra));
        break;
      case kTagText:
        draw_text(std::string_view(rec_.text).substr(op.at, op.n), op.a, op.b);
        break;
      case kTagOutlined:
        draw_outlined(std::string_view(rec_.text).substr(op.at, op.n), op.a, op.b, op.extra);
        break;
      case kTagImage:
        sx_ = op.sx;
        sy_ = op.sy;
        if (op.keep)
          draw_image(*op.img, op.a, op.b, int(op.extra), *op.keep);
        else
          draw_image(*op.img, op.a, op.b, int(op.extra));
        break;
    }
  }
  cover_.set(nullptr, 0, w_, h_);
  set_state(rec_.ended);
  drawn_[drawn_next_] = {before, version_, clip};
  drawn_next_ = (drawn_next_ + 1) % kDrawnKept;
  clip_x0_ = 0, clip_y0_ = 0, clip_x1_ = w_, clip_y1_ = h_;
  // Kept from its clear on, as the next replay will compare.
  last_.ops.assign(rec_.ops.begin() + ptrdiff_t(first), rec_.ops.end());
  last_.text = rec_.text;
  last_.xy = rec_.xy;
  last_version_ = version_;
}

}  // namespace draw::detail
