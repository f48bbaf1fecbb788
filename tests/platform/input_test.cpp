/*
 * Feeds plat::Input events straight through its on_ handlers and reads them back, with no queue
 * between. Reading a press count or the close request clears it, while held buttons and the wheel
 * total outlast their queries. Each test starts from a fresh Input, so no count carries over.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Input, ButtonPressesCountUntilQueried) {
  plat::Input in;
  in.on_button(1, true);
  in.on_button(1, false);
  in.on_button(1, true);
  EXPECT_TRUE(in.mouse_down(1));
  EXPECT_FALSE(in.mouse_down(2));
  EXPECT_EQ(in.mouse_hits(2), 0);
  EXPECT_EQ(in.mouse_hits(1), 2);
  EXPECT_EQ(in.mouse_hits(1), 0);  // the query cleared it
  EXPECT_TRUE(in.mouse_down(1));   // but not the held state
  in.on_button(1, true);           // a second down without an up is no press
  EXPECT_EQ(in.mouse_hits(1), 0);
  in.on_button(1, false);
  EXPECT_FALSE(in.mouse_down(1));
}

TEST(Input, KeyPressesIgnoreAutoRepeat) {
  plat::Input in;
  // The third argument marks a repeat. Repeats add nothing, so down, repeat, repeat, up, down, up
  // counts 2.
  in.on_key(plat::kKeyPageUp, true, false);
  in.on_key(plat::kKeyPageUp, true, true);
  in.on_key(plat::kKeyPageUp, true, true);
  in.on_key(plat::kKeyPageUp, false, false);
  in.on_key(plat::kKeyPageUp, true, false);
  in.on_key(plat::kKeyPageUp, false, false);
  EXPECT_EQ(in.key_hits(plat::kKeyPageDown), 0);
  EXPECT_EQ(in.key_hits(plat::kKeyPageUp), 2);
  EXPECT_EQ(in.key_hits(plat::kKeyPageUp), 0);
}

TEST(Input, WheelMotionAndClose) {
  plat::Input in;
  in.on_wheel(3);
  in.on_wheel(-1);
  EXPECT_EQ(in.wheel(), 2);
  EXPECT_EQ(in.wheel(), 2);  // a total, not a count to clear
  in.on_motion(-40, 700);    // captured pointer outside the window
  EXPECT_EQ(in.mouse_x(), -40);
  EXPECT_EQ(in.mouse_y(), 700);
  EXPECT_FALSE(in.close_requested());
  in.on_close();
  in.on_close();
  EXPECT_TRUE(in.close_requested());
  EXPECT_FALSE(in.close_requested());
  // This press stays unread, so reset() has a pending hit to clear besides the wheel total of 2.
  in.on_key(plat::kKeyEscape, true, false);
  in.reset();
  EXPECT_EQ(in.wheel(), 0);
  EXPECT_EQ(in.key_hits(plat::kKeyEscape), 0);
}

TEST(Input, OutOfRangeButtonsAndKeysAreIgnored) {
  plat::Input in;
  for (int code : {-1, 0, 4, 1000, INT32_MIN}) {
    in.on_button(code, true);
    EXPECT_EQ(in.mouse_hits(code), 0);
    EXPECT_FALSE(in.mouse_down(code));
  }
  for (int code : {-1, plat::kKeyCount, 100000, INT32_MIN}) {
    in.on_key(code, true, false);
    EXPECT_EQ(in.key_hits(code), 0);
  }
  // Codes 0 and 4 border the real buttons 1 to 3; a stray write into a neighbour's count would
  // show here.
  for (int b = 1; b <= 3; ++b) EXPECT_EQ(in.mouse_hits(b), 0);
}
