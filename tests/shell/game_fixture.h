// The real start-up and frame code on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "scratch_dir.h"
#include "shell/game.h"

class GameTest : public ::testing::Test {
 protected:
  // A test may run it again for another fresh start.
  void SetUp() override {
    own_folder();
    auto b = std::make_unique<plat::HeadlessBackend>();
    b->set_ticks(start_ticks_);
    hb_ = b.get();
    plat::init(std::move(b));
    std::string error;
    ASSERT_TRUE(start_up(&error)) << error;
  }
  void TearDown() override {
    plat::shutdown();
    scratch_.leave();
  }

  // From here on the test works in a folder of its own, with the repo's
  // pictures linked in: the best score the start reads, and any a won run
  // writes, is the test's alone. Once per test.
  void own_folder() {
    if (!scratch_.path().empty()) return;
    scratch_.enter("game");
    scratch_.link_pictures();
  }

  // Runs one frame; false when the loop ended.
  bool step() { return frame(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(frame());
  }
  void move(int x, int y) { hb_->move_mouse(x, y); }
  // Points, lets the item probe catch up (it uses the previous frame's
  // sample), then clicks.
  bool click(int x, int y) {
    move(x, y);
    if (!frame()) return false;
    hb_->press(plat::kMouseLeft);
    return frame();
  }
  uint32_t pixel(int x, int y) const { return hb_->shown().pixel(x, y); }
  static constexpr uint32_t rgb(int r, int g, int b) { return uint32_t(r << 16 | g << 8 | b); }

  uint32_t start_ticks_ = 100000;
  plat::HeadlessBackend* hb_ = nullptr;
  ScratchDir scratch_;
};
