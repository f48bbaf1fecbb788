// The pictures and the items standing on the plan, built from the item
// table (state/items.def).
#pragma once

#include <array>
#include <string>

#include "state/game_state.h"
#include "world/item.h"

// Loads every picture of the table, makes the items, and fills the table's
// globals and `items`. False with *error naming the file when a picture
// fails; nothing is half-built then (items stays empty).
bool build_furnishing(std::string* error);
// Makes the items over the given pictures (in table order; they may be
// null where a test needs no pictures) and fills `items`. The rooms must
// exist.
void make_items(const std::array<const plat::Image*, kItemCount>& pictures);
