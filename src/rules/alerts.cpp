/*
 * Shows an alert and, if he is asleep, ends the sleep; the feed line must be built before
 * hours_slept is zeroed.
 */
#include "rules/alerts.h"

#include "rules/happenings.h"
#include "state/game_state.h"
#include "state/panel_text.h"
#include "ui/alert.h"
#include "ui/message_feed.h"

void raise_alert(const std::string& text) {
  TAlert::show(text);
  if (asleep) {
    TMessage::add_message("Woke up after " + std::to_string(hours_slept) + " hours of sleep");
    hours_slept = 0;
    asleep = 0;
    set_panel_text(kPanelStart);
    emit(GameEvent::kWokeUp);
  }
}
