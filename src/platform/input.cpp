/*
 * Turns events into counts and held states that the game polls. The on_ methods add to them, and
 * the queries for hits, strokes, drag and close return what has gathered and clear it, so a second
 * query in the same frame finds nothing. Pointer place, wheel total and pinch stay as they are
 * when read.
 */
#include "platform/input.h"

namespace plat {

namespace {
bool valid_button(int b) {
  return b >= 1 && b <= 3;
}
bool valid_key(int k) {
  return k >= 0 && k < kKeyCount;
}
// Far past any screen: keeps a drag's sums in range.
int clamp_far(int v) {
  constexpr int kFar = 1 << 20;
  return v > kFar ? kFar : v < -kFar ? -kFar : v;
}
}  // namespace

void Input::reset() {
  *this = Input();
}

void Input::on_motion(int x, int y) {
  ++events_;
  mx_ = x;
  my_ = y;
}

void Input::on_button(int button, bool down) {
  ++events_;
  if (!valid_button(button)) return;
  // Only a change from up to down counts, so two downs without an up between them are one hit.
  if (down && !button_down_[button]) ++button_hits_[button];
  button_down_[button] = down;
  dropped_down_[button] = false;
}

void Input::on_wheel(int notches) {
  ++events_;
  wheel_ += notches;
}

void Input::on_pan(int dx, int dy) {
  ++events_;
  // The new step is clamped before adding, so the sum stays within twice the limit and cannot
  // overflow; then the sum is clamped too.
  pan_x_ = clamp_far(pan_x_ + clamp_far(dx));
  pan_y_ = clamp_far(pan_y_ + clamp_far(dy));
}

void Input::on_pinch(const Pinch& p) {
  ++events_;
  pinch_ = p;
}

bool Input::take_pan(int* dx, int* dy) {
  *dx = pan_x_;
  *dy = pan_y_;
  pan_x_ = pan_y_ = 0;
  return *dx || *dy;
}

void Input::on_key(int code, bool down, bool repeat) {
  ++events_;
  if (!valid_key(code)) return;
  if (down && !repeat && !key_down_[code]) ++key_hits_[code];
  // A press followed by two repeats gives one hit and three strokes.
  if (down && (repeat || !key_down_[code])) ++key_strokes_[code];
  key_down_[code] = down;
}

void Input::on_close() {
  ++events_;
  close_ = true;
}

int Input::mouse_hits(int button) {
  if (!valid_button(button)) return 0;
  int n = button_hits_[button];
  button_hits_[button] = 0;
  return n;
}

bool Input::mouse_down(int button) const {
  return valid_button(button) && button_down_[button] && !dropped_down_[button];
}

int Input::key_hits(int code) {
  if (!valid_key(code)) return 0;
  int n = key_hits_[code];
  key_hits_[code] = 0;
  return n;
}

int Input::key_strokes(int code) {
  if (!valid_key(code)) return 0;
  int n = key_strokes_[code];
  key_strokes_[code] = 0;
  return n;
}

bool Input::close_requested() {
  bool c = close_;
  close_ = false;
  return c;
}

void Input::drop_presses(int wheel) {
  for (int& n : button_hits_) n = 0;
  // The held state itself is kept, so any_button_down() still reports the button while
  // mouse_down() does not; the button's next event lifts the mark.
  for (int b = 0; b < 4; ++b) dropped_down_[b] = button_down_[b];
  for (int& n : key_hits_) n = 0;
  for (int& n : key_strokes_) n = 0;
  pan_x_ = pan_y_ = 0;
  wheel_ = wheel;
}

}  // namespace plat
