// The floor plan: five rooms and the wall outlines.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "world/room.h"

extern TRoom* room_study;
extern TRoom* room_living;
extern TRoom* room_hall;
extern TRoom* room_kitchen;
extern TRoom* room_bathroom;
extern std::array<TRoom*, 5> rooms;
extern std::vector<std::vector<float>> wall_outlines;

// Makes the rooms and outlines anew (old ones are freed).
void build_plan();
