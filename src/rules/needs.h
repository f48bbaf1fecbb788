// The narrator's needs, the in-game clock, work and sleep.
#pragma once

#include "state/game_state.h"
#include "state/panel_text.h"

// The four random starting needs, drawn in the game's order.
void draw_starting_needs();

// Lets up to n hours pass; returns how many did.
int pass_hours(int n);
void work_hours(int n);
void fall_asleep();
int sleep_step();
