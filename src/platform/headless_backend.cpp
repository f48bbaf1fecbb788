#include "platform/headless_backend.h"

namespace plat {

bool HeadlessBackend::open_window(std::string* error) {
  if (fail_open_) {
    if (error) *error = "cannot open the window: no display";
    return false;
  }
  return true;
}

void HeadlessBackend::pump(Input& in) {
  for (auto& event : queue_) event(in);
  queue_.clear();
}

void HeadlessBackend::show(const Canvas& frame) {
  if (keep_frames_) shown_ = frame;
  ++frames_shown_;
}

void HeadlessBackend::move_mouse(int x, int y) {
  queue_.push_back([x, y](Input& in) { in.on_motion(x, y); });
}

void HeadlessBackend::press(int b) {
  queue_.push_back([b](Input& in) {
    in.on_button(b, true);
    in.on_button(b, false);
  });
}

void HeadlessBackend::button(int b, bool down) {
  queue_.push_back([b, down](Input& in) { in.on_button(b, down); });
}

void HeadlessBackend::turn_wheel(int notches) {
  queue_.push_back([notches](Input& in) { in.on_wheel(notches); });
}

void HeadlessBackend::key(int code) {
  queue_.push_back([code](Input& in) {
    in.on_key(code, true, false);
    in.on_key(code, false, false);
  });
}

void HeadlessBackend::request_close() {
  queue_.push_back([](Input& in) { in.on_close(); });
}

}  // namespace plat
