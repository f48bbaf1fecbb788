// The narrator's needs, the in-game clock, work and sleep.
#pragma once

#include <string>

#include "state/game_state.h"
#include "state/panel_text.h"

// The four random starting needs, drawn in the game's order.
void draw_starting_needs();

// Lets up to n hours pass; returns how many did.
int pass_hours(int n);
void work_hours(int n);
void fall_asleep();
// Shows the notice box; an alert wakes him, and the feed says how long he
// slept.
void raise_alert(const std::string& text);
int sleep_step();
