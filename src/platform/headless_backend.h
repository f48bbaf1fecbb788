// The null backend, for tests and benchmarks: no window, input as scripted,
// and a virtual clock of its own (it overrides ticks(), both sleeps and
// wait_for_input()). The clock stands still until something moves it:
// sleep() and sleep_until() move it on, wait_for_input() jumps it to the
// tick asked for unless scripted input is waiting, and set_ticks() and
// advance() set it from outside. The last shown frame can be read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "platform/platform.h"

namespace plat {

class HeadlessBackend : public Backend {
 public:
  bool open_window(std::string* error) override;
  void poll(InputQueue& q) override;
  void show(const draw::Canvas& frame) override;
  uint32_t ticks() override { return now_; }
  void sleep(uint32_t ms) override { now_ += ms; }
  void sleep_until(uint32_t tick) override { sleep_until_own_clock(tick); }
  // Scripted input is there at once; otherwise the clock jumps to `tick`.
  void wait_for_input(uint32_t tick) override {
    if (script_.empty() && int32_t(tick - now_) > 0) now_ = tick;
  }

  void set_ticks(uint32_t t) { now_ = t; }
  void advance(uint32_t ms) { now_ += ms; }
  // Script for the next frame: events go into the input queue then, as a
  // real backend's do, and reach the game as the queue hands them on (a
  // press at a new spot a frame after the move there).
  void move_mouse(int x, int y);
  void press(int button);  // down and up, where the pointer was moved last
  void button(int button, bool down);
  void turn_wheel(int notches);
  void key(int code);  // down and up
  void pinch(const Input::Pinch& p);
  void request_close();
  void fail_open(bool fail) { fail_open_ = fail; }
  // Benchmarks and soaks skip the copy of every shown frame.
  void keep_frames(bool keep) { keep_frames_ = keep; }

  // The cues played, in order (a missing one is not played).
  void play_sound(int cue) override {
    if (sound(cue)) played_.push_back(cue);
  }
  void stop_sounds() override { ++stops_; }
  const std::vector<int>& played() const { return played_; }
  int stops() const { return stops_; }
  bool has_sound(int cue) const { return sound(cue) != nullptr; }

  const draw::Canvas& shown() const { return shown_; }
  int frames_shown() const { return frames_shown_; }

 private:
  std::vector<std::function<void(InputQueue&)>> script_;
  int x_ = 0, y_ = 0;  // where the script last moved the pointer
  uint32_t now_ = 0;
  draw::Canvas shown_;
  int frames_shown_ = 0;
  bool fail_open_ = false;
  bool keep_frames_ = true;
  std::vector<int> played_;
  int stops_ = 0;
};

}  // namespace plat
