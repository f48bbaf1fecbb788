/*
 * Fills the game's floor plan from fixed tables of corner points. build_plan copies the wall
 * outlines, makes a TRoom from each RoomPlan in a private store that owns them, then points the
 * room globals and `rooms` at the new objects. Those pointers are borrowed and hold until the next
 * call.
 */
#include "world/plan.h"

#include <string>

namespace {

struct RoomPlan {
  const char* name;
  std::vector<float> points;
};

// Rooms in the order of `rooms`; all convex, clockwise on screen.
const RoomPlan kRooms[5] = {
    {"Study / Bedroom", {-152, -167, 65, -138, 50, -18, -14, 14, -171, -10}},
    {"Living room", {63, -140, 196, -123, 171, 36, 82, 22, 52, -16}},
    {"Hall", {-14, 12, 51, -21, 82, 28, 71, 117, -22, 106}},
    {"Kitchen", {-17, 13, -26, 107, -184, 88, -172, -7}},
    {"Bathroom", {-26, 105, -32, 169, -194, 154, -187, 86}},
};

const std::vector<float> kWallOutlines[13] = {
    {-160, -145, -150, -142, -161, -48, -171, -49},
    {38, -23, 45, -13, 1, 11, -3, 3},
    {24, -48, 32, -94, 56, -89, 52, -45},
    {12, -116, -46, -125, -41, -155, 23, -147, 18, -116, -17, -103, -19, -105},
    {53, -17, 62, -20, 82, 9, 73, 15},
    {174, -2, 185, -94, 200, -91, 187, 0},
    {76, 50, 84, 53, 78, 95, 69, 93},
    {-20, 40, -13, 43, -19, 84, -37, 82},
    {-122, 90, -84, 95, -86, 104, -124, 96},
    {-182, 15, -172, 18, -180, 58, -190, 54},
    {-192, 113, -186, 114, -189, 128, -196, 128},
    {-177, -9, -14, 12, -16, 39, -179, 14},
    {-184, 61, -132, 68, -136, 90, -187, 86},
};

std::vector<std::unique_ptr<TRoom>> g_room_store;

}  // namespace

void build_plan() {
  wall_outlines.assign(std::begin(kWallOutlines), std::end(kWallOutlines));
  // Frees the rooms of an earlier call, so a pointer to one of them must not be used past this
  // step.
  g_room_store.clear();
  for (const RoomPlan& r : kRooms) g_room_store.push_back(TRoom::Create(r.points, r.name));
  // The indexes follow the order of kRooms, so moving a row there means changing them here too.
  room_study = g_room_store[0].get();
  room_living = g_room_store[1].get();
  room_hall = g_room_store[2].get();
  room_kitchen = g_room_store[3].get();
  room_bathroom = g_room_store[4].get();
  rooms = {room_study, room_living, room_hall, room_kitchen, room_bathroom};
}
