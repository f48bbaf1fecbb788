// Pan and zoom of the apartment picture.
#pragma once

#include "state/game_state.h"

constexpr float kZoomIn = 1.2f;
constexpr float kZoomOut = 0.8f;

// last_wheel from the platform, so a turn before start-up does not zoom.
void note_wheel();
// zoom *= factor, unless that would leave a zoom no step can bring back.
void zoom_by(float factor);
// One frame of normal play: note the frame's point (the pointer's, or
// the one the keys chose), drag, zoom.
void update_view(int point_x, int point_y);
