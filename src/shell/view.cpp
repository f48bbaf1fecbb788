#include "shell/view.h"

#include <cmath>

#include "platform/platform.h"

void zoom_by(float factor) {
  // A step that would end at infinity, zero, a subnormal or the same value
  // could never be undone by steps the other way: the view would be lost.
  const float next = zoom * factor;
  if (std::isnormal(next) && next != zoom) zoom = next;
}

void note_wheel() {
  last_wheel = float(plat::input().wheel());
}

namespace {

// The pinch the view last followed, and where it began: the zoom then and
// the apartment's point under the fingers' midpoint.
plat::Input::Pinch g_pinch;
float g_pinch_zoom = 1, g_pinch_x = 0, g_pinch_y = 0;

// A finger pinch (touch screens): the zoom the given steps from the
// pinch's start, and the point that was under the fingers' midpoint under
// it now, so pinching back restores zoom and view. The wheel and keys keep
// their rule below.
void follow_pinch(const plat::Input::Pinch& p) {
  if (p == g_pinch) return;
  if (p.gesture != g_pinch.gesture) {
    g_pinch_zoom = zoom;
    g_pinch_x = float(p.x0) / zoom - view_x;
    g_pinch_y = float(p.y0) / zoom - view_y;
  }
  g_pinch = p;
  zoom = g_pinch_zoom;
  for (int i = 0; i < p.steps; ++i) zoom_by(kZoomIn);
  for (int i = 0; i > p.steps; --i) zoom_by(kZoomOut);
  view_x = float(p.x) / zoom - g_pinch_x;
  view_y = float(p.y) / zoom - g_pinch_y;
}

}  // namespace

void update_view(int point_x, int point_y) {
  plat::Input& in = plat::input();
  follow_pinch(in.pinch());
  mouse_x = float(point_x);
  mouse_y = float(point_y);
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
  // A finger's drag (touch screens): the picture moves as far as the
  // finger, at any zoom.
  int pan_x, pan_y;
  if (in.take_pan(&pan_x, &pan_y)) {
    view_x += float(pan_x) / zoom;
    view_y += float(pan_y) / zoom;
  }
  // The first true condition wins; the later keys are not queried, so their
  // presses wait for the next frame.
  if (float(in.wheel()) > last_wheel || in.key_hits(plat::kKeyPageUp) ||
      in.key_hits(plat::kKeyPadPlus))
    zoom_by(kZoomIn);
  if (float(in.wheel()) < last_wheel || in.key_hits(plat::kKeyPageDown) ||
      in.key_hits(plat::kKeyPadMinus))
    zoom_by(kZoomOut);
  last_wheel = float(in.wheel());
}
