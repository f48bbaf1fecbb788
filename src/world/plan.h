// The floor plan: five rooms and the wall outlines.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "state/game_state.h"
#include "world/room.h"

// Makes the rooms and outlines anew (old ones are freed).
void build_plan();
