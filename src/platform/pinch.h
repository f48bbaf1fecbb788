// Two fingers' spread turned into the game's zoom steps (the browser's
// touch screen; kept here so it is tested on every build).
#pragma once

namespace plat {

class PinchZoom {
 public:
  // The spread each step takes, and how far one gesture may step either
  // way: past that the zoom shows nothing anyone would pinch for, and no
  // run of events can queue more.
  static constexpr double kStep = 1.2;
  static constexpr int kMaxSteps = 24;

  // A new gesture from this spread (zero or unknown: from the first real one).
  void start(double spread);
  // The zoom steps for the fingers now `spread` apart, in (+) or out (-).
  int move(double spread);

 private:
  double base_ = 0;  // the spread at the last step
  int net_ = 0;      // steps taken in this gesture
};

}  // namespace plat
