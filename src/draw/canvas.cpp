// The canvas as callers see it: each call goes to its core
// (draw/canvas_core.h), which records it, draws it, or both.
#include <algorithm>
#include <cmath>
#include <memory>

#include "draw/canvas_core.h"

namespace draw {

namespace {

// Packs the channels as 0x00RRGGBB, each clamped to 0..255 first so that an out-of-range value
// cannot spill into its neighbour: (300, -5, 16) gives 0xFF0010.
uint32_t rgb(int r, int g, int b) {
  auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : core_(std::make_unique<detail::CanvasCore>(width, height)) {}
Canvas::~Canvas() = default;
// Copies the whole core, so the two canvases share no pixels and the copy starts at the same
// version number.
Canvas::Canvas(const Canvas& other) : core_(std::make_unique<detail::CanvasCore>(*other.core_)) {}
Canvas& Canvas::operator=(const Canvas& other) {
  if (this != &other) *core_ = *other.core_;
  return *this;
}

int Canvas::width() const {
  return core_->w_;
}
int Canvas::height() const {
  return core_->h_;
}
uint32_t* Canvas::pixels() {
  // The version rises when the pointer is handed out, since writes through it go unseen; writing
  // later through a kept pointer does not raise it again.
  ++core_->version_;
  return core_->px_.data();
}
const uint32_t* Canvas::pixels() const {
  return core_->px_.data();
}
uint32_t Canvas::pixel(int x, int y) const {
  const detail::CanvasCore& c = *core_;
  if (x < 0 || y < 0 || x >= c.w_ || y >= c.h_) return 0;
  return c.px_[size_t(y) * c.w_ + x] & 0xFFFFFF;
}
uint64_t Canvas::version() const {
  return core_->version_;
}
void Canvas::changed_since(uint64_t version, int box[4]) const {
  const detail::CanvasCore::Area a = core_->changed_since(version);
  box[0] = a.x0, box[1] = a.y0, box[2] = a.x1, box[3] = a.y1;
}

void Canvas::begin_record(bool draw) {
  core_->rec_.begin(draw, core_->state());
}
uint64_t Canvas::end_record() {
  return core_->end_record();
}
void Canvas::draw_recorded() {
  core_->draw_recorded();
}
void Canvas::replay(Primitives& to) const {
  core_->rec_.replay(to);
}

void Canvas::set_clear_color(int r, int g, int b) {
  core_->clear_ = rgb(r, g, b);
}
void Canvas::cls() {
  core_->cls();
}
void Canvas::set_color(int r, int g, int b) {
  core_->color_ = rgb(r, g, b);
}
uint32_t Canvas::color() const {
  return core_->color_;
}
void Canvas::set_scale(float sx, float sy) {
  core_->sx_ = sx;
  core_->sy_ = sy;
}
void Canvas::rect(float x, float y, float w, float h) {
  core_->rect(x, y, w, h);
}
void Canvas::line(float x0, float y0, float x1, float y1) {
  core_->line(x0, y0, x1, y1);
}
void Canvas::poly(const float* xy, int count) {
  core_->poly(xy, count);
}
void Canvas::text(std::string_view s, float x, float y) {
  core_->text(s, x, y);
}
void Canvas::text_outlined(std::string_view s, float x, float y, uint32_t outline) {
  core_->text_outlined(s, x, y, outline);
}
void Canvas::image(const Image& img, float x, float y, int frame) {
  core_->image(img, x, y, frame);
}
void Canvas::image(const Image& img, float x, float y, int frame, ScaledFrame& keep) {
  core_->image(img, x, y, frame, keep);
}

namespace detail {

uint64_t CanvasCore::end_record() {
  // Taken before the restore below, which would otherwise replace the state the recording ended in
  // with the saved one.
  rec_.ended = state();
  // When primitives were only kept, the colours and scale go back to the saved ones, so state
  // changes made while recording do not leak into later drawing.
  if (rec_.dry) set_state(rec_.saved);
  rec_.on = rec_.dry = false;
  return rec_.hash;
}

// Each primitive's entry: folded into the hash while recording, kept when
// only recording, else drawn at once.
void CanvasCore::cls() {
  // A false return from record() means the primitive is only kept, so drawing is skipped; when not
  // recording, the test stops at rec_.on.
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
    // The op holds just counts and an offset for the points, so the coordinates themselves are
    // folded in here; n counts floats, not pairs.
    if (n) rec_.fold_bytes(xy, n * sizeof *xy);
    // The size of rec_.xy is read before the points are appended, so it is where they start: with
    // 10 floats already kept, these begin at index 10.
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
      // Copies the characters, so the caller's string need not outlive this call.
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
}  // namespace detail

int trunc_to_int(float v) {
  // Tested first, as NaN fails both comparisons below and would reach the cast, where its result
  // is undefined.
  if (std::isnan(v)) return 0;
  // The constant rounds to 2147483648.0f, so this catches every value too large for an int; the
  // next float down, 2147483520, casts exactly.
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return int(v);
}

}  // namespace draw
