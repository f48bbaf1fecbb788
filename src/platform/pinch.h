// Two fingers' spread turned into the game's zoom steps (the pinch of
// the touch gestures, touch.h).
#pragma once

namespace plat {

class PinchZoom {
 public:
  // The spread ratios of one zoom step in (x1.2) and out (x0.8), and how
  // far one pinch may step either way: past that the zoom shows nothing
  // anyone would pinch for.
  static constexpr double kStepIn = 1.2;
  static constexpr double kStepOut = 1.25;
  static constexpr int kMaxSteps = 24;

  // A new pinch from this spread (zero or unknown: from the first real one).
  void start(double spread);
  // The zoom steps from the start for the fingers now `spread` apart, to
  // the nearest step: back at the starting spread, back at 0.
  int move(double spread);

 private:
  double base_ = 0;  // the spread the pinch counts from
  int steps_ = 0;
};

}  // namespace plat
