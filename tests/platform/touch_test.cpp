#include "platform/touch.h"

#include <gtest/gtest.h>

namespace {

using plat::TouchGestures;

// A page whose canvas is at (100, 50), drawn at twice its size: two page
// pixels to a canvas pixel.
const plat::ScreenBox kBox{100, 50, 0.5, 0.5};

struct Hand {
  TouchGestures g;
  plat::InputQueue q;
  plat::Input in;
  uint32_t now = 1000;
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      g.tick(now);
      q.pump(in);
    }
  }
};

TEST(Touch, ATapClicksWhereItLandedAndThePointerLeavesAfter) {
  Hand h;
  EXPECT_TRUE(h.g.down(1, 300, 250, kBox, h.now, h.q));
  EXPECT_TRUE(h.g.active());
  h.g.moved(1, 310, 255, kBox, h.now + 100, h.q);  // within the slop
  EXPECT_TRUE(h.g.up(1, 310, 255, kBox, h.now + 200, h.q));
  EXPECT_FALSE(h.g.active());
  h.q.pump(h.in);  // the finger's spot
  EXPECT_EQ(h.in.mouse_x(), 100);
  EXPECT_EQ(h.in.mouse_y(), 100);
  EXPECT_EQ(h.in.mouse_hits(plat::kMouseLeft), 0);
  h.q.pump(h.in);  // the click, alone, where it landed
  EXPECT_EQ(h.in.mouse_hits(plat::kMouseLeft), 1);
  EXPECT_EQ(h.in.mouse_x(), 100);
  h.frames(2);
  EXPECT_FALSE(h.in.mouse_down(plat::kMouseLeft));
  EXPECT_EQ(h.in.mouse_x(), TouchGestures::kAway);
}

TEST(Touch, ADragPansByTheFingersWholeWayAndNeverClicks) {
  Hand h;
  h.g.down(1, 300, 250, kBox, h.now, h.q);
  // Odd page pixels: each step alone rounds, the sum from the start does not.
  for (int i = 1; i <= 10; ++i) h.g.moved(1, 300 + 3 * i, 250 - 5 * i, kBox, h.now, h.q);
  h.g.up(1, 330, 200, kBox, h.now, h.q);
  h.frames(3);
  int dx = 0, dy = 0;
  // Pans add up in the queue and in the input until read.
  EXPECT_TRUE(h.in.take_pan(&dx, &dy));
  EXPECT_EQ(dx, 15);
  EXPECT_EQ(dy, -25);
  EXPECT_EQ(h.in.mouse_hits(plat::kMouseLeft), 0);
}

TEST(Touch, AFingerHeldStillPointsAndDoesNotClick) {
  Hand h;
  h.g.down(1, 300, 250, kBox, h.now, h.q);
  double x = 0, y = 0;
  h.now += TouchGestures::kLongPressMs - 1;
  h.frames(1);
  EXPECT_FALSE(h.g.pointing(&x, &y));
  h.now += 1;
  h.frames(1);
  ASSERT_TRUE(h.g.pointing(&x, &y));
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 250);
  h.g.moved(1, 320, 260, kBox, h.now, h.q);  // pointing follows the finger
  h.frames(1);
  EXPECT_EQ(h.in.mouse_x(), 110);
  h.g.up(1, 320, 260, kBox, h.now, h.q);
  h.frames(3);
  EXPECT_EQ(h.in.mouse_hits(plat::kMouseLeft), 0);
  EXPECT_FALSE(h.g.pointing(&x, &y));
}

TEST(Touch, TwoFingersPinchAboutTheirMidpointUntilAllAreUp) {
  Hand h;
  h.g.down(1, 200, 250, kBox, h.now, h.q);
  h.g.down(2, 400, 250, kBox, h.now, h.q);
  h.frames(1);
  const int first = h.in.pinch().gesture;
  EXPECT_EQ(h.in.pinch().steps, 0);
  EXPECT_EQ(h.in.pinch().x0, 100);  // the midpoint, (300, 250) on the page
  EXPECT_EQ(h.in.pinch().y0, 100);
  h.g.moved(2, 440, 250, kBox, h.now, h.q);  // the spread 200 -> 240: one step in
  h.g.moved(1, 200, 290, kBox, h.now, h.q);
  h.frames(1);
  EXPECT_EQ(h.in.pinch().gesture, first);
  EXPECT_EQ(h.in.pinch().steps, 1);
  EXPECT_EQ(h.in.pinch().x, 110);
  EXPECT_EQ(h.in.pinch().y, 110);
  // One finger up: the other neither drags nor taps on its way off.
  h.g.up(2, 440, 250, kBox, h.now, h.q);
  h.g.moved(1, 100, 100, kBox, h.now, h.q);
  h.g.up(1, 100, 100, kBox, h.now, h.q);
  h.frames(3);
  int dx, dy;
  EXPECT_FALSE(h.in.take_pan(&dx, &dy));
  EXPECT_EQ(h.in.mouse_hits(plat::kMouseLeft), 0);
  EXPECT_FALSE(h.g.active());
}

TEST(Touch, ACancelledTouchActsOnNothing) {
  Hand h;
  h.g.down(1, 300, 250, kBox, h.now, h.q);
  EXPECT_TRUE(h.g.cancel(h.q));
  EXPECT_FALSE(h.g.up(1, 300, 250, kBox, h.now, h.q));  // its end, if it still comes
  h.frames(3);
  EXPECT_EQ(h.in.mouse_hits(plat::kMouseLeft), 0);
  EXPECT_EQ(h.in.mouse_x(), TouchGestures::kAway);
  EXPECT_FALSE(h.g.active());
}

}  // namespace
