/*
 * Turns finger events into pointer motion, clicks, pans and pinches on an InputQueue. A lone
 * finger starts as kPending and becomes kDrag or kPoint; a second one makes it kPinch until all
 * are lifted or cancelled. Moves update fingers_ first, since the pinch and the pointing position
 * are read from there. Positions stay in the box's units and become canvas pixels only on the way
 * to the queue.
 */
#include "platform/touch.h"

#include <cmath>
#include <cstdint>

#include "draw/draw.h"

namespace plat {

// The floor keeps a point just outside negative: -0.5 becomes -1, where truncation alone would
// give 0, the first column.
void ScreenBox::to_canvas(double px, double py, int* x, int* y) const {
  *x = draw::trunc_to_int(float(std::floor((px - left) * scale_x)));
  *y = draw::trunc_to_int(float(std::floor((py - top) * scale_y)));
}

// The pointer goes stale once fingers_ grows or shrinks.
TouchGestures::Finger* TouchGestures::finger(long id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

const TouchGestures::Finger* TouchGestures::finger(long id) const {
  for (const Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

// Needs two fingers down; a third is not measured.
double TouchGestures::spread() const {
  return std::hypot(fingers_[0].x - fingers_[1].x, fingers_[0].y - fingers_[1].y);
}

void TouchGestures::midpoint(const ScreenBox& box, int* x, int* y) const {
  box.to_canvas((fingers_[0].x + fingers_[1].x) / 2, (fingers_[0].y + fingers_[1].y) / 2, x, y);
}

// Zoom about the fingers' midpoint, following their spread (view.cpp).
void TouchGestures::start_pinch(const ScreenBox& box, InputQueue& q) {
  pinch_.start(spread());
  Input::Pinch& p = pinch_state_;
  // Wraps to 1, as a signed increment past INT32_MAX would overflow.
  p.gesture = p.gesture == INT32_MAX ? 1 : p.gesture + 1;
  p.steps = 0;
  midpoint(box, &p.x0, &p.y0);
  p.x = p.x0;
  p.y = p.y0;
  q.pinch(p);
}

void TouchGestures::tick(uint32_t now) {
  // Unsigned subtraction holds across a wrap of the tick count: 256 before it and 744 after give
  // 1000, a long press.
  if (touch_.mode == Touch::kPending && now - touch_.since >= kLongPressMs)
    touch_.mode = Touch::kPoint;
}

bool TouchGestures::pointing(double* x, double* y) const {
  const Finger* f = touch_.mode == Touch::kPoint ? finger(touch_.id) : nullptr;
  if (f) {
    *x = f->x;
    *y = f->y;
  }
  return f != nullptr;
}

// Later moves and lifts of the dropped fingers find no entry and return false, so no click
// follows.
bool TouchGestures::cancel(InputQueue& q) {
  fingers_.clear();
  touch_.mode = Touch::kNone;
  q.motion(kAway, kAway);
  return true;
}

bool TouchGestures::down(long id, double px, double py, const ScreenBox& box, uint32_t now,
                         InputQueue& q) {
  Touch& t = touch_;
  tick(now);
  if (!finger(id)) fingers_.push_back({id, px, py});
  if (fingers_.size() == 1 && t.mode == Touch::kNone) {
    t = Touch{Touch::kPending, id, px, py, 0, 0, now};
    box.to_canvas(px, py, &t.cx, &t.cy);
    q.motion(t.cx, t.cy);  // the game sees what the finger is on
    return true;
  }
  if (fingers_.size() >= 2) {
    t.mode = Touch::kPinch;
    start_pinch(box, q);
  }
  return false;
}

bool TouchGestures::moved(long id, double x, double y, const ScreenBox& box, uint32_t now,
                          InputQueue& q) {
  return moved_or_up(id, x, y, box, now, q, false);
}

bool TouchGestures::up(long id, double x, double y, const ScreenBox& box, uint32_t now,
                       InputQueue& q) {
  return moved_or_up(id, x, y, box, now, q, true);
}

bool TouchGestures::moved_or_up(long id, double px, double py, const ScreenBox& box, uint32_t now,
                                InputQueue& q, bool up) {
  Touch& t = touch_;
  // Run before the mode is read, so a lift 1000 ms after landing is no click even if no frame came
  // between.
  tick(now);
  Finger* f = finger(id);
  if (!f) return false;
  f->x = px;
  f->y = py;
  int x, y;
  box.to_canvas(px, py, &x, &y);
  if (up) {
    bool fed = false;
    if (id == t.id && t.mode == Touch::kPending) {
      q.button(kMouseLeft, true, t.cx, t.cy);
      q.button(kMouseLeft, false, t.cx, t.cy);
      fed = true;
    }
    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
    if (fingers_.empty()) {
      t.mode = Touch::kNone;
      q.motion(kAway, kAway);
      fed = true;
    } else if (t.mode == Touch::kPinch && fingers_.size() >= 2) {
      start_pinch(box, q);  // another pair: a pinch of its own from here
    } else if (t.mode != Touch::kPinch) {
      t.mode = Touch::kPinch;  // the rest waits for all up
    }
    return fed;
  }
  if (t.mode == Touch::kPinch) {
    // One finger left from a pinch moves nothing.
    if (fingers_.size() < 2) return false;
    pinch_state_.steps = pinch_.move(spread());
    midpoint(box, &pinch_state_.x, &pinch_state_.y);
    q.pinch(pinch_state_);
    return true;
  }
  if (id != t.id) return false;
  // A move of exactly 16 already drags, and the first pan carries the whole way from the landing
  // point.
  if (t.mode == Touch::kPending && std::hypot(px - t.x0, py - t.y0) >= kSlop) t.mode = Touch::kDrag;
  if (t.mode == Touch::kDrag) {
    // From where the finger landed, rounded as a whole, so no error builds
    // up over the moves.
    const int tx = draw::trunc_to_int(float(std::round((px - t.x0) * box.scale_x)));
    const int ty = draw::trunc_to_int(float(std::round((py - t.y0) * box.scale_y)));
    // Only the part not yet sent: at scale 1.5, moves to 17 and then 18 send 26 and 1, 27 in all.
    q.pan(tx - t.panned_x, ty - t.panned_y);
    t.panned_x = tx;
    t.panned_y = ty;
  }
  if (t.mode == Touch::kDrag || t.mode == Touch::kPoint) {
    q.motion(x, y);
    return true;
  }
  return false;
}

}  // namespace plat
