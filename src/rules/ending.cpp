#include "rules/ending.h"

#include <cstdint>
#include <string>

#include "rules/saturate.h"
#include "state/panel_text.h"
#include "ui/alert.h"

void check_deadline() {
  if (hours_left > 0 || progress >= 100) return;
  set_panel_text(kPanelDeadline);
  deadline_reached = 1;
  TAlert::show("Game over");
}

void finish_game() {
  game_won = 1;
  // The product first, then the truncating division.
  score = add_sat(score, int64_t(score) * hours_left / kDeadlineHours);
  score = add_sat(score, economy);
  if (score > hiscore) {
    write_hiscore(score);  // an unwritable folder is skipped silently
    hiscore = score;
  }
  TAlert::show("SCORE: " + std::to_string(score));
}
