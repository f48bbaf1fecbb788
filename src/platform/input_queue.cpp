/*
 * Buffers input events in one ordered vector and replays them a frame at a time. The producer
 * methods append an event or fold it into a waiting one, and refuse some when the limits are
 * reached. Refused presses are remembered, so that their releases are swallowed too. pump()
 * replays from the front until the queue is empty or an event has to wait for the next frame, then
 * erases what it delivered.
 */
#include "platform/input_queue.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

void InputQueue::motion(int x, int y) {
  // Only the last event is folded into, so a move never jumps ahead of a press or key queued
  // before it.
  if (!events_.empty() && events_.back().kind == Event::kMotion) {
    events_.back().x = x;
    events_.back().y = y;
  } else {
    events_.push_back({Event::kMotion, 0, 0, 0, x, y});
  }
}

int InputQueue::backlog() const {
  int frames = 0;
  for (const Event& e : events_) {
    if (e.kind == Event::kButton && e.b) frames += 2;
    if (e.kind == Event::kWheel && e.b) frames += 1;
  }
  return frames;
}

void InputQueue::button(int button, bool down, int x, int y) {
  const unsigned bit = button >= 0 && button < 32 ? 1u << button : 0;
  // Six waiting presses cost 12 frames and fit; a seventh would make 14 and is refused.
  if (down && (backlog() + 2 > kMaxFrames || events_.size() >= kMaxEvents)) {
    dropped_buttons_ |= bit;
    motion(x, y);  // the pointer still goes where the hand went
    return;
  }
  if (!down && (dropped_buttons_ & bit)) {
    dropped_buttons_ &= ~bit;
    motion(x, y);
    return;
  }
  // An accepted press clears an old mark, or its own release would be swallowed.
  if (down) dropped_buttons_ &= ~bit;
  events_.push_back({Event::kButton, button, down, 0, x, y});
}

void InputQueue::wheel(int notches, bool own_frame) {
  if (own_frame ? backlog() + 1 > kMaxFrames : events_.size() >= kMaxEvents) return;
  if (!own_frame && !events_.empty() && events_.back().kind == Event::kWheel && !events_.back().b) {
    // Notches in one frame add up anyway; a few dozen are as good as more.
    if (std::abs(events_.back().a) < 64) events_.back().a += notches;
    return;
  }
  events_.push_back({Event::kWheel, notches, own_frame, 0});
}

void InputQueue::key(int code, bool down, bool repeat) {
  const auto was_dropped = std::find(dropped_keys_.begin(), dropped_keys_.end(), code);
  if (down && events_.size() >= kMaxEvents) {
    if (was_dropped == dropped_keys_.end()) dropped_keys_.push_back(code);
    return;
  }
  // Swallowing this release spares the game one whose press it never saw.
  if (was_dropped != dropped_keys_.end()) {
    if (!down) {
      dropped_keys_.erase(was_dropped);
      return;
    }
    if (repeat) return;  // still held from the dropped press
    dropped_keys_.erase(was_dropped);
  }
  events_.push_back({Event::kKey, code, down, repeat});
}

void InputQueue::pan(int dx, int dy) {
  constexpr int kFar = 1 << 20;  // far past any screen
  auto clamp = [](int v) { return v > kFar ? kFar : v < -kFar ? -kFar : v; };
  if (!events_.empty() && events_.back().kind == Event::kPan) {
    // Both the delta and the sum are clamped, so the addition stays within 2^21 and cannot
    // overflow.
    events_.back().x = clamp(events_.back().x + clamp(dx));
    events_.back().y = clamp(events_.back().y + clamp(dy));
  } else if (events_.size() < kMaxEvents) {
    events_.push_back({Event::kPan, 0, 0, 0, clamp(dx), clamp(dy)});
  }
}

void InputQueue::pinch(const Input::Pinch& p) {
  for (Event& e : events_)
    if (e.kind == Event::kPinch && e.pinch.gesture == p.gesture) {
      // Overwritten in place, so the pinch keeps its position in the queue.
      e.pinch = p;
      return;
    }
  if (events_.size() < kMaxEvents) {
    Event e{Event::kPinch};
    e.pinch = p;
    events_.push_back(e);
  }
}

void InputQueue::pump(Input& in) {
  if (close_) in.on_close();
  close_ = false;
  // Read before any event is replayed, since on_motion() below may change it.
  const int seen_x = in.mouse_x(), seen_y = in.mouse_y();
  size_t n = 0;
  bool zoomed = false;
  for (; n < events_.size(); ++n) {
    const Event& e = events_[n];
    if (e.kind == Event::kButton) {
      in.on_motion(e.x, e.y);
      // With the pointer seen at (10, 10), a press at (50, 60) only moves it now; n is not
      // advanced, so the press is tried again next frame.
      if (e.b && (e.x != seen_x || e.y != seen_y)) break;
      in.on_button(e.a, e.b != 0);
      if (e.b) {
        ++n;  // the press ends its frame: the frame sees the pointer where it was pressed
        break;
      }
    } else if (e.kind == Event::kMotion) {
      in.on_motion(e.x, e.y);
    } else if (e.kind == Event::kPinch) {
      in.on_pinch(e.pinch);
    } else if (e.kind == Event::kPan) {
      in.on_pan(e.x, e.y);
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
