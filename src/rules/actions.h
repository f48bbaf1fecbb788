// What a click does: each item's action, the commands of the two menus,
// and where a click on an item or a room goes (click_item, click_room).
// The door phone's action, click_doorphone, is with the visitors in
// rules/events.cpp; while he sleeps a click is sleep_step, in
// rules/needs.cpp.
#pragma once

#include "ui/popup_menu.h"
#include "world/item.h"
#include "world/room.h"

int click_workstation();
int get_work_done();
int buy_pizza();
int power_off();
int click_narrator();
int click_chair();
int click_bed();
int click_mom();
int click_kettle();
int click_fridge();
int prepare_meal();
int try_milk();
int leave_fridge();
int click_cactus();
int click_sofa();
int click_tv();
int click_table();

// The two menus, as data: a saved run names its menu by these rows.
struct MenuRow {
  const char* label;
  TCommand command;
};
struct MenuTable {
  const char* title;
  MenuRow rows[3];
};
extern const MenuTable kWorkMenu;
extern const MenuTable kFridgeMenu;

// A click on an item: its action, or while he sleeps the sleeping one.
void click_item(TItem& item);
// A click on a room: he goes there on his feet, and never to the bathroom.
void click_room(TRoom& room);

// Binds every item's action and first click label from the item table, and
// what a click does while he sleeps.
void bind_actions();
