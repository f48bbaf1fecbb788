// A fresh game as the program starts one, and a scripted chance source for
// the rules.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chance_script.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "rules/actions.h"
#include "rules/ending.h"
#include "rules/events.h"
#include "rules/needs.h"
#include "scratch_dir.h"
#include "shell/game.h"
#include "ui/alert.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"
#include "world/plan.h"

inline Draw quiet() {  // the bell stays silent
  return {0, 15, 1};
}
inline Draw bell() {
  return {0, 15, 0};
}
inline Draw visitor_draw(int v) {
  return {0, 2, v};
}
inline Draw no_updates() {
  return {0, 17, 1};
}
inline Draw updates() {
  return {0, 17, 0};
}

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pictures are the repo's, linked in; "highscore.txt" is the test's.
    scratch_.enter("rules");
    scratch_.link_pictures();
    plat::init(std::make_unique<plat::HeadlessBackend>());
    chance_.install();
    script_start();
    std::string error;
    ASSERT_TRUE(start_up(&error)) << error;
  }

  // A new run; table tests call it for each case.
  void fresh_game() {
    script_start();
    start_run();
  }

  // The start's draws of the needs, ahead of any a test has queued: known
  // needs instead of random ones, far from every threshold (self esteem 80,
  // fatigue 0, caffeine 50, starvation 20).
  void script_start() {
    for (int r : {0, 2, 0, 4}) chance_.expect_first({0, 8, r});
  }

  void TearDown() override {
    EXPECT_EQ(chance_.left(), 0u) << "scripted draws left unused";
    plat::shutdown();
    scratch_.leave();
  }

  void expect(Draw d, int times = 1) { chance_.expect(d, times); }
  // n uneventful hours with the computer off.
  void quiet_hours(int n) { expect(quiet(), n); }

  // The feed, oldest line first.
  static std::vector<std::string> feed() {
    std::vector<std::string> lines;
    for (int i = message_count - 1; i >= 0; --i) lines.push_back(messages[i].message);
    return lines;
  }
  static std::string last_message() { return message_count ? messages[0].message : ""; }

  // Runs entry `row` of the open menu as a click does: its command, then
  // the menu closes.
  static void run_menu_entry(int row) {
    ASSERT_TRUE(active_menu);
    auto it = active_menu->list.begin();
    std::advance(it, row);
    auto menu = active_menu;
    (*it)->command();
    active_menu.reset();
  }

  ChanceScript chance_;
  ScratchDir scratch_;
};
