/*
 * Turns the events the rules have queued into cues on the platform's backend, with one on/off flag
 * deciding whether they are heard. start_sound() sets that flag from a saved line, toggle_sound()
 * flips and writes it, and play_events() drains the queue.
 */
#include "shell/sound.h"

#include <string>

#include "platform/platform.h"
#include "ui/message_feed.h"

namespace {

// One row an event, in the order of GameEvent.
constexpr snd::Cue kCues[kGameEventCount] = {
    snd::Cue::kHour,    snd::Cue::kBell,   snd::Cue::kVisitor, snd::Cue::kUpdates,
    snd::Cue::kWarning, snd::Cue::kCoffee, snd::Cue::kMeal,    snd::Cue::kSleep,
    snd::Cue::kWake,    snd::Cue::kWork,   snd::Cue::kWin,     snd::Cue::kLoss,
};

bool g_on = true;

}  // namespace

snd::Cue cue_of(GameEvent e) {
  return kCues[int(e)];
}

void start_sound() {
  plat::backend().load_sounds();
  std::string line;
  // Off only when the read succeeds and the line is exactly "off"; a failed read or other text
  // leaves sound on.
  g_on = !(plat::read_first_line(kSoundFile, &line) && line == "off");
  plat::backend().sound_shown(g_on);
  take_events();
}

void toggle_sound() {
  g_on = !g_on;
  if (!g_on) plat::backend().stop_sounds();
  plat::backend().sound_shown(g_on);
  TMessage::add_message(g_on ? kSoundOnText : kSoundOffText);
  // Not kept where the folder cannot take it: it still holds for this run.
  plat::write_line_file(kSoundFile, g_on ? "on" : "off");
}

bool sound_on() {
  return g_on;
}

void play_events() {
  // Taken before the mute test, so events from a muted stretch are not heard when sound returns.
  const std::vector<GameEvent> events = take_events();
  if (!g_on) return;
  bool played[snd::kCueCount] = {};
  for (GameEvent e : events) {
    const int cue = int(cue_of(e));
    if (played[cue]) continue;
    played[cue] = true;
    plat::backend().play_sound(cue);
  }
}
