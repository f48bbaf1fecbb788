// The busiest frame the game draws, shared by the benchmarks and the
// browser-against-native frame cost (bench/frame_cost.cpp).
#pragma once

#include <string>

#include "rules/actions.h"
#include "scene.h"

namespace bench {

// The alert as the door bell raises it.
inline constexpr const char* kAlertText = "Door bell is ringing";

// The scene on a fresh game: a full feed, the pointer over the bed, the
// narrator seated at the switched-on work station with its menu open (second
// row bold) and the alert over it all.
inline plat::HeadlessBackend* open_busiest(std::string* error) {
  plat::HeadlessBackend* hb = open_game(error);
  if (!hb) return nullptr;
  if (!aim_at(*item_bed)) {
    *error = "no point over the bed";
    plat::shutdown();
    return nullptr;
  }
  hb->move_mouse(int(mouse_x), int(mouse_y));
  standing = 0;
  item_chair->active = 1;
  click_workstation();
  if (!active_menu) {
    *error = "the work station opened no menu";
    plat::shutdown();
    return nullptr;
  }
  active_menu->hovered = 1;
  TAlert::show(kAlertText);
  for (const char* line : kFeedLines) TMessage::add_message(line);
  return hb;
}

// Keeps the feed from expiring while the virtual clock runs on.
inline void refresh_feed() {
  const int now = plat::millisecs();
  for (int i = 0; i < message_count; ++i) messages[size_t(i)].millisec = now;
}

}  // namespace bench
