// Pan and zoom of the apartment picture.
#pragma once

extern float view_x, view_y;
extern float zoom;
extern float mouse_x, mouse_y;
extern float drag_mouse_x, drag_mouse_y;
extern float drag_view_x, drag_view_y;
extern float last_wheel;

constexpr float kZoomIn = 1.2f;
constexpr float kZoomOut = 0.8f;

// Start values (offset 195, 165; zoom 1.4); last_wheel from the platform.
void reset_view();
void note_wheel();
// zoom *= factor, unless that would leave a zoom no step can bring back.
void zoom_by(float factor);
// One frame of normal play: sample the pointer, drag, zoom.
void update_view();
