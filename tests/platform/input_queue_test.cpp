#include "platform/input_queue.h"

#include <gtest/gtest.h>

namespace {

TEST(InputQueue, MovesBetweenFramesFoldIntoTheLast) {
  plat::InputQueue q;
  plat::Input in;
  for (int i = 0; i < 2000000; ++i) q.motion(i % 640, i % 480);
  EXPECT_EQ(q.size(), 1u);
  q.key(plat::kKeyPageUp, true, false);
  q.motion(7, 8);
  q.motion(9, 10);
  EXPECT_EQ(q.size(), 3u);  // a key between moves keeps its place
  q.pump(in);
  EXPECT_EQ(in.mouse_x(), 9);
  EXPECT_EQ(in.mouse_y(), 10);
  EXPECT_EQ(in.key_hits(plat::kKeyPageUp), 1);
  EXPECT_TRUE(q.empty());
}

TEST(InputQueue, APressLandsAFrameAfterTheMoveToItsSpot) {
  plat::InputQueue q;
  plat::Input in;
  q.motion(100, 50);
  q.button(plat::kMouseLeft, true, 100, 50);
  q.button(plat::kMouseLeft, false, 100, 50);
  q.key(plat::kKeyEscape, true, false);
  q.pump(in);  // the frame sees the pointer there, and nothing after it
  EXPECT_EQ(in.mouse_x(), 100);
  EXPECT_EQ(in.mouse_hits(plat::kMouseLeft), 0);
  EXPECT_EQ(in.key_hits(plat::kKeyEscape), 0);
  q.pump(in);  // the press, alone
  EXPECT_EQ(in.mouse_hits(plat::kMouseLeft), 1);
  EXPECT_TRUE(in.mouse_down(plat::kMouseLeft));
  EXPECT_EQ(in.key_hits(plat::kKeyEscape), 0);
  q.pump(in);
  EXPECT_FALSE(in.mouse_down(plat::kMouseLeft));
  EXPECT_EQ(in.key_hits(plat::kKeyEscape), 1);

  // Where the last frame saw the pointer a press goes at once, and its
  // frame sees the pointer there: a drag starts where it was pressed.
  q.button(plat::kMouseRight, true, 100, 50);
  q.motion(140, 90);
  q.button(plat::kMouseRight, false, 150, 95);
  q.pump(in);
  EXPECT_EQ(in.mouse_hits(plat::kMouseRight), 1);
  EXPECT_EQ(in.mouse_x(), 100);
  q.pump(in);
  EXPECT_FALSE(in.mouse_down(plat::kMouseRight));
  EXPECT_EQ(in.mouse_x(), 150);
  EXPECT_TRUE(q.empty());
}

TEST(InputQueue, FingerZoomStepsTakeAFrameEachWheelNotchesDoNot) {
  plat::InputQueue q;
  plat::Input in;
  q.wheel(1, false);
  q.wheel(1, false);
  q.pump(in);
  EXPECT_EQ(in.wheel(), 2);
  for (int i = 0; i < 3; ++i) q.wheel(-1, true);
  for (int frame = 1; frame <= 3; ++frame) {
    q.pump(in);
    EXPECT_EQ(in.wheel(), 2 - frame);
  }
  EXPECT_TRUE(q.empty());
}

}  // namespace
