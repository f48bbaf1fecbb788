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

extern const std::array<std::vector<std::string>, 7> panel_texts;

// Every rule global back to its start value (the needs at 0 until drawn).
void reset_rules();
// The four random starting needs, drawn in the game's order.
void draw_starting_needs();

int pass_hours(int n);
void work_hours(int n);
void fall_asleep();
int sleep_step();
void set_panel_text(int row);
