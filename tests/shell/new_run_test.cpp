// A second run in the same process starts as the first did: after random
// play and an ended run, start_run() gives the state, the first frame and
// the frames after it that a fresh start at the same tick gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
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

  EXPECT_EQ(again.start, fresh.start);
  EXPECT_TRUE(again.first_frame == fresh.first_frame) << "the first frames differ";
  ASSERT_EQ(again.frames.size(), fresh.frames.size());
  for (size_t i = 0; i < fresh.frames.size(); ++i) {
    ASSERT_EQ(again.frames[i].first, fresh.frames[i].first) << "frame " << i + 1;
    ASSERT_EQ(again.frames[i].second, fresh.frames[i].second) << "pixels of frame " << i + 1;
  }
}

}  // namespace
