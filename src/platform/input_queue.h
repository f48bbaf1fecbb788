// The one way input reaches the game: every backend puts its events here
// as they come (polled before a frame, or called between frames as the
// page's are), and the game takes them a frame at a time, so the same hand
// gives the same frames on every system.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/input.h"

namespace plat {

class InputQueue {
 public:
  // What may wait, in the frames it takes the game (a press takes up to
  // two: the move to its spot, then the press): a fifth of a second. Past
  // it presses, their releases and zoom steps are dropped, so a flood of
  // input leaves the game a few frames behind the hand, not minutes.
  static constexpr int kMaxFrames = 12;
  // Keys wait with the presses; this many events in all, then key presses
  // go too. Releases of what was let in always come.
  static constexpr size_t kMaxEvents = 256;

  // Moves between two frames fold into the last one: only where the
  // pointer is at the frame matters, and the queue stays as short as the
  // presses and keys in it however fast the pointer moves.
  void motion(int x, int y);
  void button(int button, bool down, int x, int y);
  // `own_frame`: a step the game must see in a frame of its own (it takes
  // one zoom step a frame, whatever the notches).
  void wheel(int notches, bool own_frame);
  void key(int code, bool down, bool repeat);
  // A finger's drag; drags between two frames add up.
  void pan(int dx, int dy);
  // A pinch as it stands: only the newest state of it matters.
  void pinch(const Input::Pinch& p);
  // The window is asked to close: the next frame reads it, whatever waits.
  void close() { close_ = true; }

  // Feeds one frame's worth into `in`. A press lands in a later frame than
  // the move to its spot (the game hit-tests items with the pointer of the
  // frame before, so a press that came with its move would act where the
  // pointer was) and ends its frame (a drag starts where the button went
  // down, not where the pointer went after). What waits stays queued, in
  // order.
  void pump(Input& in);

  // The frames the game needs for what waits.
  int backlog() const;
  bool empty() const { return events_.empty() && !close_; }
  size_t size() const { return events_.size(); }

 private:
  struct Event {
    enum Kind { kMotion, kButton, kWheel, kKey, kPan, kPinch } kind;
    int a = 0, b = 0, c = 0;  // button, down; notches, own frame; key, down, repeat
    int x = 0, y = 0;         // where, for motion and buttons
    Input::Pinch pinch = {};
  };
  std::vector<Event> events_;
  unsigned dropped_buttons_ = 0;   // bits: a press went, so its release goes too
  std::vector<int> dropped_keys_;  // the same for keys
  bool close_ = false;
};

}  // namespace plat
