// The door bell and its visitors, forced updates, the deadline warning.
#pragma once

#include "state/game_state.h"

enum Visitor {
#define VISITOR(code, says, let_in, by_chance) code,
#include "rules/visitors.def"
#undef VISITOR
  kVisitorEnd  // one past the last row
};

// The checks of one hour, in the order the clock makes them. Each returns
// true when it cut the hour short.
bool door_bell_hour();  // one draw in 0..15; rings on 0 (then the visitor draw)
bool updates_hour();    // one draw in 0..17 while the computer is on
bool deadline_warning_hour();
// The end of an hour for Mom's visit.
void visit_hour();

// The courier rings after a bought pizza.
void ring_for_pizza();
int click_doorphone();
