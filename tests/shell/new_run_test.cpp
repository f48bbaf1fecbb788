// A second run in the same process starts as the first did: after random
// play and an ended run, start_run() (and R on the end screen, which goes
// through it) gives the state, the first frame and the frames after it
// that a fresh start at the same tick gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "random_input.h"
#include "rules/ending.h"
#include "run_trace.h"
#include "ui/alert.h"
#include "ui/popup_menu.h"
#include "world/item.h"
#include "world/room.h"

namespace {

using namespace run_trace;

using NewRun = GameTest;

TEST_F(NewRun, StartsAsAFreshStartDoes) {
  RandomInput mess(2024);
  for (int i = 0; i < 300; ++i) {
    mess.script(*hb_);
    ASSERT_TRUE(step());
  }
  // End the run as a win does, down to the end screen and its yellow.
  active_menu.reset();
  TAlert::hide();
  finish_game();
  hb_->press(plat::kMouseLeft);
  ASSERT_TRUE(step());
  ASSERT_TRUE(step());
  ASSERT_EQ(end_screen, 1);
  ASSERT_EQ(pixel(5, 5), rgb(255, 255, 0));

  // The machine as a fresh start finds it: the clock at a tick of the
  // test's choosing, the pointer at 0, 0, no button held.
  const uint32_t start = hb_->ticks() + 60000;
  hb_->set_ticks(start);
  plat::input().reset();
  start_run();
  const Trace again = trace(*hb_, 100);

  auto b = std::make_unique<plat::HeadlessBackend>();
  b->set_ticks(start);
  hb_ = b.get();
  plat::init(std::move(b));
  std::string error;
  ASSERT_TRUE(start_up(&error)) << error;
  const Trace fresh = trace(*hb_, 100);
  expect_same(again, fresh);
}

// R on the end screen, won or lost: the frame that reads it is the new
// run's first frame, the same as a fresh start's at that tick, and the new
// run shows the best score the old one kept. R before the end screen, and
// R pressed during the run, start nothing.
TEST_F(NewRun, PlayAgainOnTheEndScreen) {
  for (const bool won : {false, true}) {  // the won run then writes the best
    SCOPED_TRACE(won ? "won" : "lost");
    SetUp();
    RandomInput mess(99);
    for (int i = 0; i < 200; ++i) {
      mess.script(*hb_);
      ASSERT_TRUE(step());
    }
    active_menu.reset();
    TAlert::hide();
    hb_->key(plat::kKeyR);  // read and dropped while playing
    ASSERT_TRUE(step());
    score = 4321;
    if (won) {
      finish_game();
    } else {
      hours_left = 0;
      check_deadline();
    }
    hb_->key(plat::kKeyR);  // the score alert is up: nothing yet
    ASSERT_TRUE(step());
    ASSERT_TRUE(game_won || deadline_reached);
    hb_->press(plat::kMouseLeft);
    ASSERT_TRUE(step());
    ASSERT_TRUE(step());
    ASSERT_EQ(end_screen, 1);
    const int kept = hiscore;
    EXPECT_EQ(kept, won ? score : 0);  // the won score, with hours and money

    const uint32_t start = hb_->ticks() + 60000;
    hb_->set_ticks(start);
    plat::input().reset();
    hb_->key(plat::kKeyR);
    ASSERT_TRUE(step());
    EXPECT_EQ(hiscore, kept);
    const Trace again = follow(*hb_, 60);

    auto b = std::make_unique<plat::HeadlessBackend>();
    b->set_ticks(start);
    hb_ = b.get();
    plat::init(std::move(b));
    std::string error;
    ASSERT_TRUE(start_up(&error)) << error;
    ASSERT_TRUE(step());
    expect_same(again, follow(*hb_, 60));
  }
}

}  // namespace
