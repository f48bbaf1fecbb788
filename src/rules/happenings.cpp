/*
 * Queues game events for one reader: at kKeptEvents the oldest is dropped, and taking swaps the
 * list out.
 */
#include "rules/happenings.h"

#include <cstddef>

namespace {

std::vector<GameEvent> g_events;

}  // namespace

void emit(GameEvent e) {
  if (g_events.size() >= std::size_t(kKeptEvents)) g_events.erase(g_events.begin());
  g_events.push_back(e);
}

std::vector<GameEvent> take_events() {
  std::vector<GameEvent> out;
  out.swap(g_events);
  return out;
}
