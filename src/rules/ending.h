// The two endings, the final score and the high-score file.
#pragma once

#include <string_view>

extern int game_won;
extern int deadline_reached;

constexpr const char* kHighscoreFile = "highscore.txt";

void reset_ending();
// The deadline check of a passed hour (after hours_left fell).
void check_deadline();
// The won run's final score, the high-score file and the score alert.
void finish_game();
// Text to integer: white space, sign, "%" binary, "$" hex, else decimal;
// the leading digits count; no digits or a value past 32 bits gives 0.
int parse_score(std::string_view line);
// The best score in the file; 0 when it cannot be read.
int read_hiscore();
// Replaces the file with the score line; false when it cannot be written.
bool write_hiscore(int value);
