// The game's shared state in one place, low in the tree: every part of the
// game reads and writes it here, and reset_game_state() is the one place
// that gives it its start values; start_run() (shell/game.h) builds a run
// on them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace plat {
struct Image;
}
struct TItem;
struct TRoom;
struct TPopMenu;

// The hours to the deadline when a run starts.
constexpr int kDeadlineHours = 48;

// ---------------------------------------------------------------- the narrator

extern int hours_left;
extern int progress;
extern int self_esteem;
extern int fatigue;
extern int caffeine;
extern int starvation;
extern int economy;
extern int score;
extern int hiscore;
extern int asleep;
extern int hours_slept;
extern int standing;
extern std::vector<std::string> panel_lines;  // the panel's text rows

// ---------------------------------------------------------------- the ending

extern int game_won;
extern int deadline_reached;
extern int end_screen;

// ---------------------------------------------------------------- door and computer

extern int doorbell_ringing;
extern int bell_hour;
extern int visitor;
extern int visit_hours_left;
extern int updates_count;
extern int deadline_warned;

// ---------------------------------------------------------------- this frame

extern std::string hover_text;  // the label under the pointer
extern int clicked;             // left presses this frame

// ---------------------------------------------------------------- the view

extern float view_x, view_y;
extern float zoom;
extern float mouse_x, mouse_y;
extern float drag_mouse_x, drag_mouse_y;
extern float drag_view_x, drag_view_y;
extern float last_wheel;

// ---------------------------------------------------------------- notices

extern std::string alert_text;
extern int alert_shown;
extern std::shared_ptr<TPopMenu> active_menu;

// One line of the feed and the tick it was posted at.
struct FeedLine {
  std::string message;
  int millisec = 0;
};
constexpr int kMessageSlots = 20;
constexpr int kMessagesShown = 19;
extern std::array<FeedLine, kMessageSlots> messages;
extern int message_count;

// ---------------------------------------------------------------- the world

extern TRoom* room_study;
extern TRoom* room_living;
extern TRoom* room_hall;
extern TRoom* room_kitchen;
extern TRoom* room_bathroom;
extern std::array<TRoom*, 5> rooms;
extern std::vector<std::vector<float>> wall_outlines;
extern TRoom* current_room;
extern int room_changed;

// What a click on an item does; and, while he sleeps, what a click on any
// item does in its place (bound by the rules; null does nothing).
using TAction = int (*)();
extern TAction sleeping_action;

// One global per row of the item table, and `items` in the table's order.
#define PICTURE(global, ...) extern const plat::Image* global;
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
extern std::array<TItem*, kItemCount> items;

// Everything above back to the start of a run: the needs at 0 until drawn,
// hiscore 0 until read, the panel empty until its first row is set, no
// rooms, items, pictures or actions until built and bound.
void reset_game_state();
