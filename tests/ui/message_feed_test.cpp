/*
 * Tests the message feed by calling it directly, without running a frame. A new line goes in at
 * index 0 with the clock's current tick, handle_messages() drops lines that are too old, and
 * draw_messages() paints the rest. The clock moves only by set_ticks(), so ages are exact to the
 * millisecond.
 */
#include "ui/message_feed.h"

#include <gtest/gtest.h>

#include "../shell/game_fixture.h"
#include "draw/draw.h"

namespace {

using FeedTest = GameTest;

TEST_F(FeedTest, NewestOnTopAndTheTwentiethPushesOutTheOldest) {
  for (int i = 0; i < 19; ++i) TMessage::add_message("line " + std::to_string(i));
  EXPECT_EQ(message_count, 19);
  EXPECT_EQ(messages[0].message, "line 18");
  EXPECT_EQ(messages[18].message, "line 0");
  TMessage::add_message("line 19");
  EXPECT_EQ(message_count, 19);
  EXPECT_EQ(messages[0].message, "line 19");
  EXPECT_EQ(messages[18].message, "line 1");
  EXPECT_EQ(messages[19].message, "line 0");  // pushed out, not shown
}

TEST_F(FeedTest, ALineLivesExactlySevenSeconds) {
  hb_->set_ticks(5000);
  TMessage::add_message("old");
  hb_->set_ticks(6000);
  TMessage::add_message("new");
  hb_->set_ticks(12000);  // "old" is exactly 7000 ms old
  TMessage::handle_messages();
  EXPECT_EQ(message_count, 2);
  hb_->set_ticks(12001);
  TMessage::handle_messages();
  EXPECT_EQ(message_count, 1);
  EXPECT_EQ(messages[0].message, "new");
  // "new" was added at 6000, so it is now 7001 ms old, the first age that is dropped.
  hb_->set_ticks(13001);
  TMessage::handle_messages();
  EXPECT_EQ(message_count, 0);
}

TEST_F(FeedTest, AgeIsRightAcrossTheClockWrap) {
  hb_->set_ticks(0xFFFFF000u);  // negative as the game keeps it
  TMessage::add_message("before the wrap");
  hb_->set_ticks(0x00000100u);  // 4352 ms later
  TMessage::handle_messages();
  EXPECT_EQ(message_count, 1);
  // The sum wraps round to tick 2905, yet the unsigned difference from the start is still 7001.
  hb_->set_ticks(0xFFFFF000u + 7001u);
  TMessage::handle_messages();
  EXPECT_EQ(message_count, 0);
}

TEST_F(FeedTest, DrawsGreenTextWithABlackOutlineAndNothingWhenEmpty) {
  draw::Canvas& c = plat::canvas();
  c.set_clear_color(9, 9, 9);
  c.cls();
  // A colour the feed does not use, so any change to it would show.
  c.set_color(1, 2, 3);
  TMessage::draw_messages();
  EXPECT_EQ(c.color(), 0x010203u);  // empty feed leaves the colour
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(c.pixel(x, y), 0x090909u);

  TMessage::add_message("HHHH");
  TMessage::draw_messages();
  int green = 0, black = 0;
  // The background is neither green nor black, so pixels counted here come from the text and its
  // outline.
  for (int y = 20; y < 36; ++y)
    for (int x = 9; x < 44; ++x) {
      green += c.pixel(x, y) == 0x00FF00u;
      black += c.pixel(x, y) == 0x000000u;
    }
  EXPECT_GT(green, 0);
  EXPECT_GT(black, 0);
  EXPECT_EQ(c.color(), 0x00FF00u);
}

}  // namespace
