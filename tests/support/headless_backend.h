// The scripted backend of tests and benchmarks: no window; the clock is
// virtual and moves only when the game sleeps or waits for input, or when
// a test calls set_ticks() or advance(); the last shown frame can be read
// back.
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
  void pump(Input& in) override;
  void show(const draw::Canvas& frame) override;
  uint32_t ticks() override { return now_; }
  void sleep(uint32_t ms) override { now_ += ms; }
  void sleep_until(uint32_t tick) override { sleep_until_own_clock(tick); }
  // Scripted input is there at once; otherwise the clock jumps to `tick`.
  void wait_for_input(uint32_t tick) override {
    if (queue_.empty() && int32_t(tick - now_) > 0) now_ = tick;
  }

  void set_ticks(uint32_t t) { now_ = t; }
  void advance(uint32_t ms) { now_ += ms; }
  // Script for the next pump(): events queued here reach Input then.
  void move_mouse(int x, int y);
  void press(int button);  // down and up before the next frame
  void button(int button, bool down);
  void turn_wheel(int notches);
  void key(int code);  // down and up
  void request_close();
  // Anything else a backend may feed (a finger's pinch, say).
  void feed(std::function<void(Input&)> f) { queue_.push_back(std::move(f)); }
  void fail_open(bool fail) { fail_open_ = fail; }
  // Benchmarks and soaks skip the copy of every shown frame.
  void keep_frames(bool keep) { keep_frames_ = keep; }

  const draw::Canvas& shown() const { return shown_; }
  int frames_shown() const { return frames_shown_; }

 private:
  std::vector<std::function<void(Input&)>> queue_;
  uint32_t now_ = 0;
  draw::Canvas shown_;
  int frames_shown_ = 0;
  bool fail_open_ = false;
  bool keep_frames_ = true;
};

}  // namespace plat
