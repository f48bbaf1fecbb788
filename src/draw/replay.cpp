// Drawing a recorded frame: the primitives from the last clear on, each
// leaving out what the large rectangles drawn after it paint over.
#include <algorithm>
#include <array>
#include <vector>

#include "draw/canvas_core.h"

namespace draw::detail {

void CanvasCore::draw_recorded() {
  // Every primitive writes its pixels outright, so what a later rectangle
  // covers whole need not be drawn first. A clear covers everything: drawing
  // starts at the last one.
  size_t first = 0;
  for (size_t i = 0; i < rec_.ops.size(); ++i)
    if (rec_.ops[i].tag == kTagCls) first = i;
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
  if (first > 0) ++version_;
  for (size_t i = first; i < rec_.ops.size(); ++i) {
    const Op& op = rec_.ops[i];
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
}

}  // namespace draw::detail
