#include "platform/input_queue.h"

namespace plat {

void InputQueue::motion(int x, int y) {
  if (!events_.empty() && events_.back().kind == Event::kMotion) {
    events_.back().x = x;
    events_.back().y = y;
  } else {
    events_.push_back({Event::kMotion, 0, 0, 0, x, y});
  }
}

void InputQueue::button(int button, bool down, int x, int y) {
  events_.push_back({Event::kButton, button, down, 0, x, y});
}

void InputQueue::wheel(int notches, bool own_frame) {
  events_.push_back({Event::kWheel, notches, own_frame, 0});
}

void InputQueue::key(int code, bool down, bool repeat) {
  events_.push_back({Event::kKey, code, down, repeat});
}

void InputQueue::pump(Input& in) {
  const int seen_x = in.mouse_x(), seen_y = in.mouse_y();
  size_t n = 0;
  bool zoomed = false;
  for (; n < events_.size(); ++n) {
    const Event& e = events_[n];
    if (e.kind == Event::kButton) {
      in.on_motion(e.x, e.y);
      if (e.b && (e.x != seen_x || e.y != seen_y)) break;
      in.on_button(e.a, e.b != 0);
      if (e.b) {
        ++n;  // the press ends its frame: the frame sees the pointer where it was pressed
        break;
      }
    } else if (e.kind == Event::kMotion) {
      in.on_motion(e.x, e.y);
    } else if (e.kind == Event::kWheel) {
      if (e.b && zoomed) break;
      zoomed = true;
      in.on_wheel(e.a);
    } else {
      in.on_key(e.a, e.b != 0, e.c != 0);
    }
  }
  events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(n));
}

}  // namespace plat
