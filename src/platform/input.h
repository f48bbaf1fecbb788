// The game's input: the keys and buttons it reads, and the counts a frame
// reads them as (fed a frame at a time by the queue, input_queue.h).
#pragma once

#include <cstdint>

namespace plat {

// Windows virtual-key codes the game reads.
enum Key : int {
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyPadPlus = 107,
  kKeyPadMinus = 109,
  kKeyH = 72,
  kKeyM = 77,
  kKeyN = 78,
  kKeyR = 82,
  kKeyF1 = 112,
  // Tab with Shift held: the backends tell it apart as it comes, for the
  // two keys' own events may fall in one frame. No system uses the code.
  kKeyBackTab = 254,
  // Any other key, for "press any key"; no system uses the code.
  kKeyOther = 255,
};
constexpr int kKeyCount = 256;
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 3;

// ---------------------------------------------------------------- input

// Input as polled counts. The queue feeds each frame's events in; the game
// reads counts that each query clears.
class Input {
 public:
  void reset();
  // Fed by the backends.
  void on_motion(int x, int y);
  void on_button(int button, bool down);
  void on_wheel(int notches);  // positive: away from the user
  // A finger's drag, in canvas pixels: the picture moves exactly that far.
  void on_pan(int dx, int dy);
  // Two fingers' pinch, as it stands: the zoom's own steps from where it
  // began (in +, out -), about the fingers' midpoint (canvas pixels) then
  // and now. Each pinch has a number of its own.
  struct Pinch {
    int gesture = 0;
    int steps = 0;
    int x0 = 0, y0 = 0, x = 0, y = 0;
    bool operator==(const Pinch&) const = default;
  };
  void on_pinch(const Pinch& p);
  const Pinch& pinch() const { return pinch_; }
  void on_key(int code, bool down, bool repeat);
  void on_close();

  // Grows with every event fed in: a loop tells from it whether a frame
  // read any input.
  uint64_t events() const { return events_; }
  bool any_button_down() const { return button_down_[1] || button_down_[2] || button_down_[3]; }

  int mouse_x() const { return mx_; }
  int mouse_y() const { return my_; }
  int wheel() const { return wheel_; }
  int mouse_hits(int button);  // presses since the last query of it
  bool mouse_down(int button) const;
  int key_hits(int code);  // presses since the last query of it
  // Presses and the system's repeats of a held key since the last query
  // (a held arrow pans on at the system's pace, and wakes the loop).
  int key_strokes(int code);
  bool close_requested();           // reading clears it
  bool take_pan(int* dx, int* dy);  // the drag since the last call; false when none
  // Forgets every press and finger's drag not yet read and sets the wheel
  // back to `wheel`: input that went to a box over the game reaches
  // nothing under it. A button held then is not down for the game until it
  // is pressed again, so a drag begun on the box drags nothing.
  void drop_presses(int wheel);

 private:
  int mx_ = 0, my_ = 0, wheel_ = 0;
  int button_hits_[4] = {};
  bool button_down_[4] = {};
  bool dropped_down_[4] = {};  // held, but its press was forgotten
  int key_hits_[kKeyCount] = {};
  int key_strokes_[kKeyCount] = {};
  bool key_down_[kKeyCount] = {};
  bool close_ = false;
  int pan_x_ = 0, pan_y_ = 0;
  Pinch pinch_;
  uint64_t events_ = 0;
};

}  // namespace plat
