/*
 * Each scripting call stores a small function in the script, and the next poll() runs them in the
 * order they were made and then empties the script. So an event acts on the queue at poll(), not
 * when it was scripted, and it acts once.
 */
#include "platform/headless_backend.h"

namespace plat {

bool HeadlessBackend::open_window(std::string* error) {
  if (fail_open_) {
    if (error) *error = "cannot open the window: no display";
    return false;
  }
  return true;
}

void HeadlessBackend::poll(InputQueue& q) {
  for (auto& event : script_) event(q);
  script_.clear();
}

void HeadlessBackend::show(const draw::Canvas& frame) {
  if (keep_frames_) shown_ = frame;
  ++frames_shown_;
}

void HeadlessBackend::move_mouse(int x, int y) {
  x_ = x;
  y_ = y;
  script_.push_back([x, y](InputQueue& q) { q.motion(x, y); });
}

void HeadlessBackend::press(int b) {
  button(b, true);
  button(b, false);
}

void HeadlessBackend::button(int b, bool down) {
  // The pointer's place is captured when the call is made, so a later move_mouse() does not shift
  // a press already scripted.
  script_.push_back([b, down, x = x_, y = y_](InputQueue& q) { q.button(b, down, x, y); });
}

void HeadlessBackend::turn_wheel(int notches) {
  script_.push_back([notches](InputQueue& q) { q.wheel(notches, false); });
}

void HeadlessBackend::key(int code) {
  script_.push_back([code](InputQueue& q) {
    q.key(code, true, false);
    q.key(code, false, false);
  });
}

void HeadlessBackend::pinch(const Input::Pinch& p) {
  script_.push_back([p](InputQueue& q) { q.pinch(p); });
}

void HeadlessBackend::request_close() {
  script_.push_back([](InputQueue& q) { q.close(); });
}

}  // namespace plat
