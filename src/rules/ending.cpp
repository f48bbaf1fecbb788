#include "rules/ending.h"

#include <cstdint>
#include <string>

#include "rules/alerts.h"
#include "rules/happenings.h"
#include "rules/saturate.h"
#include "state/panel_text.h"
#include "ui/message_feed.h"

void check_deadline() {
  if (hours_left > 0 || progress >= 100) return;
  set_panel_text(kPanelDeadline);
  deadline_reached = 1;
  raise_alert("Game over");
  emit(GameEvent::kLost);
}

void finish_game() {
  game_won = 1;
  // The product first, then the truncating division.
  score = add_sat(score, int64_t(score) * hours_left / kDeadlineHours);
  score = add_sat(score, economy);
  if (score > hiscore) {
    // An unwritable folder is skipped silently; a file another game kept
    // busy past the wait is said, for the player may want to win again.
    bool busy = false;
    write_hiscore(score, &busy);
    if (busy) TMessage::add_message(kScoreNotKeptText);
    hiscore = score;
  }
  raise_alert("SCORE: " + std::to_string(score));
  emit(GameEvent::kWon);
}
