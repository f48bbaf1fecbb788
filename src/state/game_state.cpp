#include "state/game_state.h"

// Defined without start values: those are set in reset_game_state() alone.
int hours_left, progress, self_esteem, fatigue, caffeine, starvation, economy, score, hiscore;
int asleep, hours_slept, standing;
std::vector<std::string> panel_lines;
int game_won, deadline_reached, end_screen;
int doorbell_ringing, bell_hour, visitor, visit_hours_left, updates_count, deadline_warned;
std::string hover_text;
int clicked;
float view_x, view_y, zoom, mouse_x, mouse_y;
float drag_mouse_x, drag_mouse_y, drag_view_x, drag_view_y, last_wheel;
std::string alert_text;
int alert_shown;
std::shared_ptr<TPopMenu> active_menu;
std::array<FeedLine, kMessageSlots> messages;
int message_count;
TRoom *room_study, *room_living, *room_hall, *room_kitchen, *room_bathroom;
std::array<TRoom*, 5> rooms;
std::vector<std::vector<float>> wall_outlines;
TRoom* current_room;
int room_changed;
TAction sleeping_action;
#define PICTURE(global, ...) const plat::Image* global;
#define ITEM(global, ...) TItem* global;
#include "state/items.def"
#undef PICTURE
#undef ITEM
std::array<TItem*, kItemCount> items;

void reset_game_state() {
  hours_left = kDeadlineHours;
  progress = self_esteem = fatigue = caffeine = starvation = economy = score = hiscore = 0;
  asleep = hours_slept = 0;
  standing = 1;
  panel_lines.clear();
  game_won = deadline_reached = end_screen = 0;
  doorbell_ringing = bell_hour = visitor = visit_hours_left = updates_count = deadline_warned = 0;
  hover_text.clear();
  clicked = 0;
  view_x = 195;
  view_y = 165;
  zoom = 1.4f;
  mouse_x = mouse_y = drag_mouse_x = drag_mouse_y = drag_view_x = drag_view_y = last_wheel = 0;
  alert_text.clear();
  alert_shown = 0;
  active_menu.reset();
  messages = {};
  message_count = 0;
  room_study = room_living = room_hall = room_kitchen = room_bathroom = nullptr;
  rooms = {};
  wall_outlines.clear();
  current_room = nullptr;
  room_changed = 0;
  sleeping_action = nullptr;
#define PICTURE(global, ...) global = nullptr;
#define ITEM(global, ...) global = nullptr;
#include "state/items.def"
#undef PICTURE
#undef ITEM
  items = {};
}
