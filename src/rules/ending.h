// The two endings, the final score and the high-score file.
#pragma once

#include <string_view>

extern int game_won;
extern int deadline_reached;

constexpr const char* kHighscoreFile = "highscore.txt";

void reset_ending();
// The deadline check of a passed hour (after hours_left fell).
void check_deadline();
void finish_game();
// Text to integer: white space, sign, "%" binary, "$" hex, else decimal;
// the leading digits count; no digits or a value past 32 bits gives 0.
int parse_score(std::string_view line);
// hiscore from the file; 0 when it cannot be read.
int read_hiscore();
// Writes the score line; false when the folder is not writable.
bool write_hiscore(int value);
