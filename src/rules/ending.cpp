#include "rules/ending.h"

#include <cstdint>
#include <string>

#include "rules/needs.h"
#include "rules/saturate.h"
#include "ui/alert.h"

int game_won = 0;
int deadline_reached = 0;

namespace {

constexpr int kRowDeadline = 6;
constexpr int kDeadlineHours = 48;

}  // namespace

void reset_ending() {
  game_won = 0;
  deadline_reached = 0;
}

void check_deadline() {
  if (hours_left > 0 || progress >= 100) return;
  set_panel_text(kRowDeadline);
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
