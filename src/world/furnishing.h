// The pictures and the items standing on the plan, built from the item
// table (state/items.def).
#pragma once

#include <array>
#include <string>

#include "state/game_state.h"
#include "world/item.h"

// Decodes every picture of the table from plat::pictures_folder() into the
// picture store, once for any number of runs. False with *error naming the
// file when one fails; what was loaded before then stays. The items of
// before go with their pictures: a run is started after it.
bool load_pictures(std::string* error);
// Makes the run's items over the pictures loaded (none where none are: items
// then have no picture) and fills the table's globals and `items`. The rooms
// must exist.
void build_furnishing();
