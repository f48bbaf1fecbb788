// The narrator's needs, the in-game clock, work and sleep.
#pragma once

#include <array>
#include <string>
#include <vector>

extern int hours_left;
extern int progress;
extern int self_esteem;
extern int fatigue;
extern int caffeine;
extern int starvation;
extern int economy;
extern int score;
extern int hiscore;
extern int asleep;
extern int hours_slept;
extern int standing;
extern std::vector<std::string> panel_lines;

constexpr int kPanelRows = 7;
extern const std::array<std::vector<std::string>, kPanelRows> panel_texts;

// Every rule global back to its start value, the events and the ending
// included (the needs at 0 until drawn, hiscore 0 until read).
void reset_rules();
// The four random starting needs, drawn in the game's order.
void draw_starting_needs();

// Lets up to n hours pass; returns how many did.
int pass_hours(int n);
void work_hours(int n);
void fall_asleep();
int sleep_step();
// Rows 0..6 of panel_texts; other rows are ignored. Once the deadline has
// passed on a run that is not won, only the win row replaces "DEADLINE
// REACHED", so the player still sees that the run is over.
void set_panel_text(int row);
