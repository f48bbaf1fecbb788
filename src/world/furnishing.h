// The pictures and the thirteen items standing on the plan.
#pragma once

#include <array>
#include <string>

#include "world/item.h"

extern TItem* item_narrator;
extern TItem* item_workstation;
extern TItem* item_chair;
extern TItem* item_bed;
extern TItem* item_hall_me;
extern TItem* item_doorphone;
extern TItem* item_mom;
extern TItem* item_kettle;
extern TItem* item_fridge;
extern TItem* item_cactus;
extern TItem* item_sofa;
extern TItem* item_table;
extern TItem* item_tv;
extern std::array<TItem*, 13> items;
extern const plat::Image* portrait_image;

// Loads "gfx/cursor.bmp" into cursor_image. False with *error naming the
// file when it is missing or not a picture.
bool load_cursor(std::string* error);
// Loads the fourteen strips, makes the items, disables Mom and fills
// `items`. False with *error naming the file when a picture fails; nothing
// is half-built then (items stays empty).
bool build_furnishing(std::string* error);
// Makes the thirteen items over the given strips (in load order; they may be
// null where a test needs no pictures), disables Mom and fills `items`.
// The rooms must exist.
void make_items(const std::array<const plat::Image*, 14>& strips);
