// The game's shared state in one place, low in the tree: every part of the
// game reads and writes it here, and reset_game_state() is the one place
// that gives it its start values; start_run() (shell/game.h) builds a run
// on them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace draw {
struct Image;
}  // namespace draw
struct TItem;
struct TRoom;
struct TPopMenu;

// The hours to the deadline when a run starts.
constexpr int kDeadlineHours = 48;

// One line of the feed and the tick it was posted at.
struct FeedLine {
  std::string message;
  int millisec = 0;
};
constexpr int kMessageSlots = 20;
constexpr int kMessagesShown = 19;

// What a click on an item does (bound by the rules).
using TAction = int (*)();

// One global per row of the item table.
#define PICTURE(global, ...) extern const draw::Image* global;
#define ITEM(global, ...) extern TItem* global;
#include "state/items.def"
#undef PICTURE
#undef ITEM

constexpr int kItemCount = 0
#define PICTURE(...)
#define ITEM(...) +1
#include "state/items.def"
#undef PICTURE
#undef ITEM
    ;

// The state's types that have a comma in them.
using PanelLines = std::vector<std::string>;
using Feed = std::array<FeedLine, kMessageSlots>;
using RoomList = std::array<TRoom*, 5>;
using WallOutlines = std::vector<std::vector<float>>;
using ItemList = std::array<TItem*, kItemCount>;

#define STATE(type, name, start) extern type name;
#include "state/game_state.def"
#undef STATE

// Everything above back to the start of a run: the needs at 0 until drawn,
// hiscore 0 until read, the panel empty until its first row is set, no
// rooms, items, pictures or actions until built and bound.
void reset_game_state();
