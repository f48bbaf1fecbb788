#include "rules/needs.h"

#include <cstdint>

#include "platform/platform.h"
#include "rules/alerts.h"
#include "rules/ending.h"
#include "rules/events.h"
#include "rules/figures.h"
#include "rules/happenings.h"
#include "rules/saturate.h"
#include "ui/message_feed.h"
#include "world/furnishing.h"

namespace {

// The hour steps after the interruptions: clock, visit, cactus, wear.
void spend_hour() {
  hours_left = add_sat(hours_left, -1);  // pinned only if called without end
  emit(GameEvent::kHourPassed);
  check_deadline();
  visit_hour();
  if (hours_left % 5 == 0) item_cactus->active = 0;
  caffeine -= 5;
  self_esteem = add_sat(self_esteem, -kEsteemLostPerHour);  // the click's -5 is unclamped
  starvation += 3;
  if (caffeine < 0) caffeine = 0;
  if (self_esteem < 0) self_esteem = 0;
  if (starvation > 100) starvation = 100;
}

// Hours of one sleep step, by fatigue.
int sleep_hours() {
  if (fatigue > 80) return 8;
  if (fatigue > 60) return 5;
  if (fatigue > 40) return 3;
  if (fatigue > 0) return 2;
  return 1;
}

}  // namespace

void draw_starting_needs() {
  self_esteem = 60 + 5 * plat::rand(0, 8);
  fatigue = 5 * plat::rand(0, 8);
  caffeine = 40 + 5 * plat::rand(0, 8);
  starvation = 20 + 5 * plat::rand(0, 8);
}

int pass_hours(int n) {
  for (int i = 0; i < n; ++i) {
    if (!asleep) {
      // Waking by alerts without sleeping lets this climb past 95.
      fatigue = add_sat(fatigue, 5);
      if (fatigue > kFallAsleepAbove) {
        fall_asleep();
        return i;
      }
    }
    if (door_bell_hour()) return i;
    // The updates take one hour of their own; the rest of the order is dropped.
    if (updates_hour()) return i + pass_hours(1);
    if (deadline_warning_hour()) return i;
    spend_hour();
  }
  return n < 0 ? 0 : n;
}

void work_hours(int n) {
  int h = pass_hours(n);
  TMessage::add_message("Worked for " + std::to_string(h) + " hours.");
  emit(GameEvent::kWorkDone);
  if (h > 0) {
    // 800h - 2·fatigue·h - 2·starvation·h, factored so 64 bits always hold it.
    int64_t t = int64_t(h) * (800 - 2 * int64_t(fatigue) - 2 * int64_t(starvation));
    if (caffeine >= kHalfWorkCaffeine) t /= 2;
    // Pinned: fatigue has no upper bound in the rules, score none at all.
    progress = add_sat(progress, t / 100);
    score = add_sat(score, int64_t(progress) * self_esteem);
  }
  if (fatigue >= 80) set_panel_text(kPanelTired);
  if (starvation >= 80) set_panel_text(kPanelHungry);
  if (progress >= 100 && hours_left >= 0) {
    progress = 100;
    set_panel_text(kPanelWon);
    finish_game();
  }
}

void fall_asleep() {
  // Raised before asleep is set, so this alert does not wake him.
  if (!item_bed->active) raise_alert("Yeah. Fell asleep doing that.");
  set_panel_text(kPanelAsleep);
  hours_slept = 0;
  asleep = 1;
  emit(GameEvent::kFellAsleep);
}

int sleep_step() {
  // The hours pass first: an alert among them zeroes hours_slept, and the
  // step's hours count from there.
  const int slept = pass_hours(sleep_hours());
  hours_slept = add_sat(hours_slept, slept);  // pinned; never reached in play
  if (fatigue <= 20) {
    TMessage::add_message("I have slept For " + std::to_string(hours_slept) + " hours. WOah");
    emit(GameEvent::kWokeUp);
    set_panel_text(kPanelStart);
    hours_slept = 0;
    asleep = 0;
  } else {
    // The running total since he fell asleep, not this step's hours.
    int per_hour = item_bed->active ? 8 : 6;
    fatigue = add_sat(fatigue, -int64_t(per_hour) * hours_slept);
    if (fatigue < 0) fatigue = 0;
  }
  return 0;
}
