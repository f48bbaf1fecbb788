// The frame loop's own globals, start-up and one frame.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "state/game_state.h"

// Rebuilds every piece of game state from scratch on the platform context
// that plat::init() made. False, with *error naming the problem, when the
// window or a picture cannot be had; nothing is drawn then.
bool start_up(std::string* error);

// The exit test and, unless it ends the loop, one frame (update, draw,
// present, the 1 ms sleep). False when the loop ends.
bool frame();

// Draws the whole scene into the canvas, as every frame that changed does.
void draw_frame();

// The whole program on a backend: start-up, then frames until the end.
// Returns the process exit status.
int run_game(std::unique_ptr<plat::Backend> backend);
