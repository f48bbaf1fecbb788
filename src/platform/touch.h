// A touch screen's fingers turned into the game's input, the same on every
// backend that has touch: one finger taps (a left click where it landed),
// drags (the picture moves exactly as far as the finger, at any zoom) or,
// held still, points (the hover label, no click); two fingers zoom by the
// game's steps about their midpoint (pinch.h), and the gesture stays a zoom
// until every finger is off.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input_queue.h"
#include "platform/pinch.h"

namespace plat {

// Where the game's canvas lies in the coordinates a system gives touches
// in (the page's pixels, a window's): its top-left corner, and the canvas
// pixels to one of those.
struct ScreenBox {
  double left = 0, top = 0;
  double scale_x = 1, scale_y = 1;
  void to_canvas(double px, double py, int* x, int* y) const;
};

class TouchGestures {
 public:
  // A tap may last about a second and wander a little, as the systems'
  // own taps may: in the box's units (the page's pixels).
  static constexpr double kSlop = 16;  // a finger that moves less still taps
  static constexpr uint32_t kLongPressMs = 1000;
  // Where the game's pointer goes when the fingers lift: no label or tint
  // stays behind.
  static constexpr int kAway = -1000;

  // A finger's events, at the tick `now`. Each returns whether it gave the
  // game input (a sleeping loop wakes for that).
  bool down(long id, double x, double y, const ScreenBox& box, uint32_t now, InputQueue& q);
  bool moved(long id, double x, double y, const ScreenBox& box, uint32_t now, InputQueue& q);
  bool up(long id, double x, double y, const ScreenBox& box, uint32_t now, InputQueue& q);
  // The system took the gesture (a back swipe, a notification): it ends,
  // and nothing it began acts.
  bool cancel(InputQueue& q);
  // Before each frame: a finger held still long enough points.
  void tick(uint32_t now);

  // A gesture is under way.
  bool active() const { return touch_.mode != Touch::kNone; }
  // Where a finger held still points (the box's units), for a label the
  // finger does not cover; false when none does.
  bool pointing(double* x, double* y) const;

 private:
  struct Finger {
    long id;
    double x, y;
  };
  struct Touch {
    enum Mode { kNone, kPending, kDrag, kPoint, kPinch } mode = kNone;
    long id = 0;  // the finger that taps, drags or points
    double x0 = 0, y0 = 0;
    int cx = 0, cy = 0;  // where it landed on the canvas
    uint32_t since = 0;
    int panned_x = 0, panned_y = 0;  // canvas pixels of drag sent so far
  };

  Finger* finger(long id);
  const Finger* finger(long id) const;
  double spread() const;
  void midpoint(const ScreenBox& box, int* x, int* y) const;
  void start_pinch(const ScreenBox& box, InputQueue& q);
  bool moved_or_up(long id, double x, double y, const ScreenBox& box, uint32_t now, InputQueue& q,
                   bool up);

  std::vector<Finger> fingers_;
  Touch touch_;
  PinchZoom pinch_;
  Input::Pinch pinch_state_;
};

}  // namespace plat
