// Recording and replaying a frame's drawing: each primitive folds what it
// draws with into the hash and, when only recording, is kept to be drawn
// by draw_recorded().
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "draw/canvas_core.h"

namespace draw::detail {

namespace {

uint64_t pack(uint32_t lo, uint32_t hi) {
  return uint64_t(hi) << 32 | lo;
}
uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

void Recorder::fold_bytes(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (; n >= 8; n -= 8, b += 8) {
    uint64_t w;
    std::memcpy(&w, b, 8);
    fold_word(w);
  }
  if (n == 0) return;
  uint64_t w = 0;
  std::memcpy(&w, b, n);
  fold_word(w);
}

bool Recorder::record(const Op& op) {
  fold_word(pack(op.tag, op.color));
  fold_word(pack(op.extra, op.n));
  fold_word(pack(bits(op.sx), bits(op.sy)));
  fold_word(pack(bits(op.a), bits(op.b)));
  fold_word(pack(bits(op.c), bits(op.d)));
  fold_word(uint64_t(reinterpret_cast<uintptr_t>(op.img)));
  if (!dry) return true;
  ops.push_back(op);
  return false;
}

void Recorder::replay(Primitives& to) const {
  for (const Op& op : ops) {
    switch (op.tag) {
      case kTagCls:
        to.cls(op.color);
        break;
      case kTagRect:
        to.rect(op.color, op.a, op.b, op.c, op.d);
        break;
      case kTagLine:
        to.line(op.color, op.a, op.b, op.c, op.d);
        break;
      case kTagPoly:
        to.poly(op.color, op.n ? xy.data() + op.at : nullptr, int(op.extra));
        break;
      case kTagText:
        to.text(op.color, std::string_view(text).substr(op.at, op.n), op.a, op.b);
        break;
      case kTagOutlined:
        to.text_outlined(op.color, std::string_view(text).substr(op.at, op.n), op.a, op.b,
                         op.extra);
        break;
      case kTagImage:
        to.image(op.color, *op.img, op.a, op.b, op.sx, op.sy, int(op.extra));
        break;
    }
  }
}

uint64_t CanvasCore::end_record() {
  rec_.ended = state();
  if (rec_.dry) set_state(rec_.saved);
  rec_.on = rec_.dry = false;
  return rec_.hash;
}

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

void CanvasCore::cls() {
  if (rec_.on && !rec_.record({kTagCls, clear_, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0}))
    return;
  draw_cls();
}
void CanvasCore::rect(float x, float y, float w, float h) {
  if (rec_.on && !rec_.record({kTagRect, color_, 0, 0, 0, 0, x, y, w, h, nullptr, nullptr, 0}))
    return;
  draw_rect(x, y, w, h);
}
void CanvasCore::line(float x0, float y0, float x1, float y1) {
  if (rec_.on && !rec_.record({kTagLine, color_, 0, 0, 0, 0, x0, y0, x1, y1, nullptr, nullptr, 0}))
    return;
  draw_line(x0, y0, x1, y1);
}
void CanvasCore::poly(const float* xy, int count) {
  if (rec_.on) {
    // No points and a null list draw alike (nothing); both record none.
    const size_t n = count > 0 && xy ? size_t(count) : 0;
    if (n) rec_.fold_bytes(xy, n * sizeof *xy);
    if (!rec_.record({kTagPoly, color_, uint32_t(count), uint32_t(n), 0, 0, 0, 0, 0, 0, nullptr,
                      nullptr, rec_.xy.size()})) {
      rec_.xy.insert(rec_.xy.end(), xy, xy + n);
      return;
    }
  }
  draw_poly(xy, count);
}
void CanvasCore::text(std::string_view s, float x, float y) {
  if (rec_.on) {
    rec_.fold_bytes(s.data(), s.size());
    if (!rec_.record({kTagText, color_, 0, uint32_t(s.size()), 0, 0, x, y, 0, 0, nullptr, nullptr,
                      rec_.text.size()})) {
      rec_.text.append(s);
      return;
    }
  }
  draw_text(s, x, y);
}
void CanvasCore::text_outlined(std::string_view s, float x, float y, uint32_t outline) {
  if (rec_.on) {
    rec_.fold_bytes(s.data(), s.size());
    if (!rec_.record({kTagOutlined, color_, outline, uint32_t(s.size()), 0, 0, x, y, 0, 0, nullptr,
                      nullptr, rec_.text.size()})) {
      rec_.text.append(s);
      return;
    }
  }
  draw_outlined(s, x, y, outline);
}
}  // namespace draw::detail
