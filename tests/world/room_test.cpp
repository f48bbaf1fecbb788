/*
 * Pins down which edges of a polygon count as inside, and that a created room holds its own copy
 * of its points.
 */
#include "world/room.h"

#include <gtest/gtest.h>

TEST(PointInPolygon, SquareEdgesFollowTheStrictTests) {
  // Flat x, y pairs, one per corner; the closing edge from (0, 10) back to (0, 0) is implied.
  const std::vector<float> square = {0, 0, 10, 0, 10, 10, 0, 10};
  struct Case {
    int x, y, inside;
  } cases[] = {
      {5, 5, 1},  {0, 5, 1},  {5, 0, 1},    // left and upper edges count
      {10, 5, 0}, {5, 10, 0}, {10, 10, 0},  // right and lower edges do not
      {-1, 5, 0}, {5, -1, 0}, {11, 11, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(point_in_polygon(square, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(PointInPolygon, EmptyAndDegenerateGiveOutside) {
  EXPECT_EQ(point_in_polygon({}, 0, 0), 0);
  // The query sits exactly on the lone vertex, yet a single point encloses nothing.
  EXPECT_EQ(point_in_polygon({5, 5}, 5, 5), 0);
}

TEST(Room, CreateCopiesThePointsAndKeepsTheStartColour) {
  std::vector<float> pts = {0, 0, 10, 0, 10, 10};
  auto room = TRoom::Create(pts, "Box");
  // Had the room shared the caller's storage, coords[0] would now read 99.
  pts[0] = 99;
  EXPECT_EQ(room->coords[0], 0);
  EXPECT_EQ(room->name, "Box");
  EXPECT_EQ(room->red, 25);
  EXPECT_EQ(room->green, 30);
  EXPECT_EQ(room->blue, 40);
}
