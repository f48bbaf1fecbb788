// What happened, as the rules tell it beside their feed lines and alerts:
// the shell takes these once a frame and hands each on to the sound
// (shell/sound.cpp). Nothing here changes what the rules do.
#pragma once

#include <vector>

enum class GameEvent : int {
  kHourPassed,
  kDoorBell,
  kVisitorLetIn,
  kUpdates,
  kDeadlineWarning,
  kCoffeeMade,
  kMealEaten,
  kFellAsleep,
  kWokeUp,
  kWorkDone,
  kWon,
  kLost,
  kCount,
};
constexpr int kGameEventCount = int(GameEvent::kCount);

void emit(GameEvent e);
// The events emitted since the last call, in order; the list is emptied.
// Only the last kKeptEvents are kept: rules run without a shell (the rules
// tests) never empty it.
constexpr int kKeptEvents = 64;
std::vector<GameEvent> take_events();
