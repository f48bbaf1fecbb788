/*
 * Tests the alert through whole frames: a later show replaces the text, a press is handled in the
 * next frame, and colours are read from what was drawn.
 */
#include "ui/alert.h"

#include <gtest/gtest.h>

#include "../shell/game_fixture.h"

namespace {

using Alert = GameTest;

TEST_F(Alert, TheLastShowWinsAndOneClickDismisses) {
  TAlert::show("first");
  TAlert::show("second");
  EXPECT_EQ(alert_text, "second");
  // A frame without a click leaves the alert up.
  step();
  EXPECT_EQ(alert_shown, 1);
  hb_->press(plat::kMouseLeft);
  step();
  EXPECT_EQ(alert_shown, 0);
}

TEST_F(Alert, DrawsABlackBoxWithARedFrameEvenWhenEmpty) {
  TAlert::show("");
  step();
  EXPECT_EQ(pixel(300, 200), rgb(0, 0, 0));
  EXPECT_EQ(pixel(160, 200), rgb(255, 0, 0));
  EXPECT_EQ(pixel(480, 300), rgb(255, 0, 0));
  EXPECT_EQ(pixel(300, 370), rgb(255, 0, 0));  // the button's frame
  EXPECT_EQ(pixel(300, 380), rgb(0, 0, 0));
}

}  // namespace
