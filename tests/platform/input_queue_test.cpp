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

namespace {

// A flood of clicks and keys, 40 of each a frame for 10 s, zoom steps too
// for the last 5:
// what waits stays within a fifth of a second of frames, the game catches
// up within that once the hand stops, and every press it took comes with
// its release.
TEST(InputQueue, AFloodWaitsAFewFramesAtMost) {
  plat::InputQueue q;
  plat::Input in;
  int presses = 0;
  for (int frame = 0; frame < 600; ++frame) {
    for (int i = 0; i < 40; ++i) {
      q.button(plat::kMouseLeft, true, i * 9, 100);
      q.button(plat::kMouseLeft, false, i * 9, 100);
      q.key(plat::kKeyPageUp, true, false);
      q.key(plat::kKeyPageUp, false, false);
      if (frame >= 300) q.wheel(i % 2 ? 1 : -1, true);  // then pinching too
      q.motion(i, 200);
      EXPECT_LE(q.backlog(), plat::InputQueue::kMaxFrames);
      EXPECT_LE(q.size(), plat::InputQueue::kMaxEvents + 8);  // releases, a move
    }
    q.pump(in);
    presses += in.mouse_hits(plat::kMouseLeft);
  }
  q.key(plat::kKeyEscape, true, false);
  int frames = 0;
  for (; !q.empty(); ++frames) {
    q.pump(in);
    presses += in.mouse_hits(plat::kMouseLeft);
  }
  EXPECT_LE(frames, plat::InputQueue::kMaxFrames + 1);
  EXPECT_GT(presses, 100);
  EXPECT_FALSE(in.mouse_down(plat::kMouseLeft));
  EXPECT_EQ(in.key_hits(plat::kKeyEscape), 1);
  EXPECT_EQ(in.mouse_x(), 39);

  // Drained, it takes presses again; a press it dropped drops its release.
  for (int i = 0; i < plat::InputQueue::kMaxFrames / 2; ++i)
    q.button(plat::kMouseLeft, true, 5, 5), q.button(plat::kMouseLeft, false, 5, 5);
  q.button(plat::kMouseRight, true, 5, 5);  // no room: dropped
  for (int i = 0; i < 3; ++i) q.pump(in);
  q.button(plat::kMouseRight, false, 6, 6);  // its release goes too
  for (int i = 0; i < 30; ++i) q.pump(in);
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(in.mouse_x(), 6);
  EXPECT_FALSE(in.mouse_down(plat::kMouseRight));
}

}  // namespace

namespace {

TEST(InputQueue, AFingersDragAddsUpBetweenFramesAndIsTakenOnce) {
  plat::InputQueue q;
  plat::Input in;
  q.pan(3, -4);
  q.motion(10, 10);
  q.pan(5, 1);
  q.pan(2, 0);
  q.pan(1 << 30, 0);  // nonsense stays in range
  q.pump(in);
  int dx = 0, dy = 0;
  EXPECT_TRUE(in.take_pan(&dx, &dy));
  EXPECT_EQ(dx, 1 << 20);
  EXPECT_EQ(dy, -3);
  EXPECT_FALSE(in.take_pan(&dx, &dy));
}

}  // namespace

namespace {

// A pinch's states between two frames fold into its newest; the next
// pinch is one of its own.
TEST(InputQueue, APinchFoldsIntoItsNewestState) {
  plat::InputQueue q;
  plat::Input in;
  for (int i = 0; i < 1000; ++i) q.pinch({1, i % 5, 10, 10, i, i});
  q.pinch({2, -1, 20, 20, 30, 30});
  EXPECT_EQ(q.size(), 2u);
  q.pump(in);
  EXPECT_EQ(in.pinch(), (plat::Input::Pinch{2, -1, 20, 20, 30, 30}));
}

}  // namespace
