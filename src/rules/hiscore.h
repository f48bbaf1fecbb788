// The high-score file: one line, a decimal score, then 13 10.
#pragma once

#include <string_view>

constexpr const char* kHighscoreFile = "highscore.txt";

// Text to integer: white space, sign, "%" binary, "$" hex, else decimal;
// the leading digits count; no digits or a value past 32 bits gives 0.
int parse_score(std::string_view line);
// The best score in the file; 0 when it cannot be read.
int read_hiscore();
// Replaces the file with the score line unless the file now holds as much
// or more, or is there and cannot be read; false when nothing was written.
// *busy, when given: nothing was written because another game held the
// file's lock all the while.
bool write_hiscore(int value, bool* busy = nullptr);
