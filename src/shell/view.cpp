#include "shell/view.h"

#include "platform/platform.h"

void note_wheel() {
  last_wheel = float(plat::input().wheel());
}

void update_view() {
  plat::Input& in = plat::input();
  mouse_x = float(in.mouse_x());
  mouse_y = float(in.mouse_y());
  if (in.mouse_hits(plat::kMouseRight)) {
    drag_mouse_x = mouse_x;
    drag_mouse_y = mouse_y;
    drag_view_x = view_x;
    drag_view_y = view_y;
  }
  if (in.mouse_down(plat::kMouseRight)) {
    view_x = drag_view_x + mouse_x - drag_mouse_x;
    view_y = drag_view_y + mouse_y - drag_mouse_y;
  }
  // The first true condition wins; the later keys are not queried, so their
  // presses wait for the next frame.
  if (float(in.wheel()) > last_wheel || in.key_hits(plat::kKeyPageUp) ||
      in.key_hits(plat::kKeyPadPlus))
    zoom *= kZoomIn;
  if (float(in.wheel()) < last_wheel || in.key_hits(plat::kKeyPageDown) ||
      in.key_hits(plat::kKeyPadMinus))
    zoom *= kZoomOut;
  last_wheel = float(in.wheel());
}
