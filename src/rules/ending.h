// The two endings, the final score and the high-score file.
#pragma once

#include "rules/hiscore.h"
#include "state/game_state.h"

// The feed's line when another game kept the high-score file busy.
constexpr const char* kScoreNotKeptText = "My score was not kept: highscore.txt was busy";

// The deadline check of a passed hour (after hours_left fell).
void check_deadline();
// The won run's final score, the high-score file and the score alert.
void finish_game();
