// Start-up and one frame: what every backend runs (shell/run.h).
#pragma once

#include <string>

#include "platform/platform.h"
#include "state/game_state.h"

// Opens the window, loads the pictures and starts a run on the platform
// context that plat::init() made. False, with *error naming the problem,
// when the window or a picture cannot be had; nothing is drawn then.
bool start_up(std::string* error);

// A whole fresh run over the pictures loaded: every piece of game state
// from scratch (reset_game_state() and the rest: needs, best score, plan,
// items, actions, panel, the study selected, the loop's record of what the
// canvas holds), whatever an earlier run in the process left. Chance is seeded
// from the clock and then draws the starting needs; the best score is read
// from the working folder. start_up() and every test fixture start a run
// through this.
void start_run();

// How many runs start_run() has started in the process: a new one (R on
// the end screen, N twice in How to play) is a run to keep afresh.
int runs_started();

// The wait for the frame's slot, the exit test and, unless it ends the
// loop, one frame (update, draw, show, and the 1 ms rest, which the next
// wait takes). False when the loop ends.
bool frame();

// The tick at which the screen next changes with no input: the portrait's
// next blink or the end of the oldest feed line. `now` itself when a line
// is already due to go.
uint32_t next_timed_change(uint32_t now);

// After a frame: whether the loop may sleep until input arrives or *until
// (a tick). It may when that frame read no input, drew nothing new and no
// button or finger is held, for every frame up to then would draw the same.
// A frame that then runs runs in its usual slot.
bool may_sleep(uint32_t* until);

// Draws the whole scene into the canvas, as every frame that changed does.
void draw_frame();
