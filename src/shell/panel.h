// Everything drawn at fixed window positions.
#pragma once

#include <string>
#include <vector>

void draw_score_line();
void draw_panel();
void draw_hover_text();
void draw_end_screen();
// The panel's stats and the score line, as drawn.
std::vector<std::string> panel_stats();
std::string score_line();
// How to play in a box over the game (F1 or H).
void draw_help_box(bool new_run_asked);
// The portrait's cell turns every kBlinkMs of the clock.
constexpr int kBlinkMs = 500;
// Portrait cell for a clock value; 0 or 1 even for a negative clock.
int portrait_frame(int millis);
