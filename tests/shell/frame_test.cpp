// Start-up and the frame loop driven through the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "game_fixture.h"
#include "rules/ending.h"
#include "shell/run.h"
#include "shell/view.h"
#include "ui/alert.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"
#include "world/plan.h"

namespace {

// Window pixel of a world point under the starting view.
int sx(float wx) {
  return int((wx + 195) * 1.4f);
}
int sy(float wy) {
  return int((wy + 165) * 1.4f);
}

// Floor spots with no furniture on them.
const int kStudyX = sx(0), kStudyY = sy(-100);
const int kHallX = sx(60), kHallY = sy(20);
const int kKitchenX = sx(-100), kKitchenY = sy(50);
const int kBathX = sx(-100), kBathY = sy(140);

using Frame = GameTest;

TEST_F(Frame, StartsWithTheStudySelectedAndItsItemsShown) {
  EXPECT_EQ(current_room, room_study);
  EXPECT_EQ(item_mom->enabled, 0);
  step();
  EXPECT_EQ(pixel(kStudyX, kStudyY), rgb(25, 55, 40));
  EXPECT_EQ(pixel(kHallX, kHallY), rgb(25, 30, 40));
  EXPECT_EQ(pixel(500, 100), rgb(0, 255, 155));  // the panel
}

TEST_F(Frame, TheRoomUnderThePointerTurnsRedderAndNamesItself) {
  move(kHallX, kHallY);
  step();
  EXPECT_EQ(hover_text, "Hall");
  EXPECT_EQ(pixel(kHallX, kHallY), rgb(55, 30, 40));
  move(kStudyX, kStudyY);
  step();
  EXPECT_EQ(hover_text, "Study / Bedroom");
  EXPECT_EQ(pixel(kStudyX, kStudyY), rgb(55, 55, 40));
  EXPECT_EQ(pixel(kHallX, kHallY), rgb(25, 30, 40));
}

TEST_F(Frame, AClickSelectsARoomAndNoItemOfItInTheSameFrame) {
  ASSERT_TRUE(click(kHallX, kHallY));
  EXPECT_EQ(current_room, room_hall);
  EXPECT_EQ(room_changed, 1);
  step();
  EXPECT_EQ(pixel(kHallX, kHallY), rgb(55, 55, 40));  // selected and hovered
  EXPECT_EQ(pixel(kStudyX, kStudyY), rgb(25, 30, 40));
}

// Items are tested with the pointer the frame before read. A press at a
// new spot comes a frame after the move there, on every backend, so a
// quick move and click acts on what is under the click, not on what was
// under the pointer before.
TEST_F(Frame, AQuickMoveAndClickActsWhereItClicks) {
  move(kHallX, kHallY);
  steps(2);
  move(137, 116);  // the chair
  hb_->press(plat::kMouseLeft);
  step();
  EXPECT_EQ(item_chair->active, 0);
  EXPECT_EQ(current_room, room_study);
  step();
  EXPECT_EQ(item_chair->active, 1);
  EXPECT_EQ(current_room, room_study) << "the press went to the hall under the old pointer";
}

TEST_F(Frame, TheBathroomRefusesAndTheSelectionStays) {
  ASSERT_TRUE(click(kBathX, kBathY));
  EXPECT_EQ(current_room, room_study);
  ASSERT_EQ(message_count, 1);
  EXPECT_EQ(messages[0].message, "This is not the Sims...");
  ASSERT_TRUE(click(kBathX, kBathY));
  EXPECT_EQ(message_count, 2);
}

TEST_F(Frame, InTheKitchenBathroomStripTheKitchenIsPickedAndTheBathroomAnswers) {
  // Find a pixel inside both screen polygons.
  auto screen = [](const TRoom* r) {
    std::vector<float> p = r->coords;
    for (size_t k = 0; k < p.size(); ++k) p[k] = (p[k] + (k % 2 ? 165.f : 195.f)) * 1.4f;
    return p;
  };
  auto kitchen = screen(room_kitchen), bath = screen(room_bathroom);
  int fx = -1, fy = -1;
  for (int y = 300; y < 480 && fx < 0; ++y)
    for (int x = 0; x < 400 && fx < 0; ++x)
      if (point_in_polygon(kitchen, x, y) && point_in_polygon(bath, x, y) &&
          !point_in_polygon(screen(room_hall), x, y)) {
        fx = x;
        fy = y;
      }
  ASSERT_GE(fx, 0);
  move(fx, fy);
  step();
  EXPECT_EQ(hover_text, "Bathroom");
  ASSERT_TRUE(click(fx, fy));
  EXPECT_EQ(current_room, room_kitchen);
  ASSERT_EQ(message_count, 1);
  EXPECT_EQ(messages[0].message, "This is not the Sims...");
}

TEST_F(Frame, TheFeedLineShowsAtTheTopLeftAndGoesAfterSevenSeconds) {
  ASSERT_TRUE(click(kBathX, kBathY));
  step();
  auto green_at_top = [&] {
    for (int y = 20; y < 36; ++y)
      for (int x = 10; x < 200; ++x)
        if (pixel(x, y) == rgb(0, 255, 0)) return true;
    return false;
  };
  EXPECT_TRUE(green_at_top());
  hb_->advance(7100);
  step();
  EXPECT_EQ(message_count, 0);
  EXPECT_FALSE(green_at_top());
}

TEST_F(Frame, RightDragMovesTheViewByThePointerMovement) {
  move(300, 300);
  step();
  hb_->button(plat::kMouseRight, true);
  step();
  EXPECT_FLOAT_EQ(view_x, 195);
  move(350, 280);
  step();
  EXPECT_FLOAT_EQ(view_x, 245);
  EXPECT_FLOAT_EQ(view_y, 145);
  move(-40, 600);  // beyond the window's edges while held
  step();
  EXPECT_FLOAT_EQ(view_x, 195 - 340);
  EXPECT_FLOAT_EQ(view_y, 165 + 300);
  hb_->button(plat::kMouseRight, false);
  move(100, 100);
  step();
  EXPECT_FLOAT_EQ(view_x, 195 - 340);  // kept after release
}

// A finger pinch keeps the apartment's point under the fingers' midpoint
// under it as they spread and move, and pinching back to where it began
// gives back the zoom and the view; the wheel keeps the corner rule.
TEST_F(Frame, APinchZoomsAboutTheFingersAndPinchingBackRestores) {
  const float z0 = zoom, vx0 = view_x, vy0 = view_y;
  const float wx = 200 / z0 - vx0, wy = 300 / z0 - vy0;  // under (200, 300)
  auto pinch = [&](int steps, int x, int y) {
    hb_->pinch({1, steps, 200, 300, x, y});
    step();
  };
  pinch(0, 200, 300);
  EXPECT_FLOAT_EQ(zoom, z0);
  for (auto [steps, x, y] : {std::tuple{1, 210, 290}, {3, 250, 320}, {-2, 100, 100}}) {
    pinch(steps, x, y);
    EXPECT_NEAR((wx + view_x) * zoom, x, 1e-3) << steps;
    EXPECT_NEAR((wy + view_y) * zoom, y, 1e-3) << steps;
  }
  pinch(0, 200, 300);
  EXPECT_FLOAT_EQ(zoom, z0);
  EXPECT_NEAR(view_x, vx0, 1e-4);
  EXPECT_NEAR(view_y, vy0, 1e-4);
  hb_->turn_wheel(1);
  step();
  EXPECT_FLOAT_EQ((-152 + view_x) * zoom, (-152 + vx0) * z0 * 1.2f);
}

TEST_F(Frame, ZoomStepsAtMostOnceEachWayPerFrame) {
  const float z0 = zoom;
  hb_->turn_wheel(3);
  step();
  EXPECT_FLOAT_EQ(zoom, z0 * 1.2f);
  hb_->turn_wheel(-1);
  step();
  EXPECT_FLOAT_EQ(zoom, z0 * 1.2f * 0.8f);
  EXPECT_NEAR(zoom / z0, 0.96f, 1e-6);

  // A wheel notch and Page Up in one frame: the key waits for the next one.
  float z = zoom;
  hb_->turn_wheel(1);
  hb_->key(plat::kKeyPageUp);
  step();
  EXPECT_FLOAT_EQ(zoom, z * 1.2f);
  step();
  EXPECT_FLOAT_EQ(zoom, z * 1.2f * 1.2f);
  step();
  EXPECT_FLOAT_EQ(zoom, z * 1.2f * 1.2f);

  // Page Up and Page Down together: one step in and one out.
  z = zoom;
  hb_->key(plat::kKeyPageUp);
  hb_->key(plat::kKeyPageDown);
  step();
  EXPECT_FLOAT_EQ(zoom, z * 1.2f * 0.8f);

  z = zoom;
  hb_->key(plat::kKeyPadPlus);
  step();
  EXPECT_FLOAT_EQ(zoom, z * 1.2f);
  hb_->key(plat::kKeyPadMinus);
  step();
  EXPECT_FLOAT_EQ(zoom, z * 1.2f * 0.8f);
}

TEST_F(Frame, ZoomKeepsTheTopLeftCornerFixed) {
  hb_->turn_wheel(1);
  step();
  // World point (-195, -165) stays at window (0, 0): the study's first
  // corner moves away from the origin by the zoom ratio.
  EXPECT_FLOAT_EQ((-152 + view_x) * zoom, (-152 + 195) * 1.4f * 1.2f);
}

// However far the player zooms one way, steps the other way bring the
// apartment back: a step that would reach zero, a subnormal, infinity or
// the same value is not taken.
TEST_F(Frame, EndlessZoomEitherWayCanBeUndone) {
  struct Case {
    int away, back;
  };
  const Case cases[] = {{plat::kKeyPageDown, plat::kKeyPageUp},
                        {plat::kKeyPageUp, plat::kKeyPageDown}};
  for (const Case& k : cases) {
    zoom = 1.4f;     // where each run starts
    move(630, 470);  // over the panel, so no room is hovered
    for (int i = 0; i < 1000; ++i) {
      hb_->key(k.away);
      ASSERT_TRUE(step());
    }
    EXPECT_TRUE(std::isnormal(zoom)) << zoom;
    hb_->press(plat::kMouseLeft);  // hit tests at the extreme zoom
    steps(2);
    int taken = 0;
    while (!(zoom >= 1.0f && zoom < 2.0f) && taken < 2000) {
      hb_->key(k.back);
      ASSERT_TRUE(step());
      ++taken;
    }
    ASSERT_TRUE(zoom >= 1.0f && zoom < 2.0f) << "zoom " << zoom << " after " << taken << " steps";
    step();
    const int x = int((0 + view_x) * zoom), y = int((-100 + view_y) * zoom);
    EXPECT_EQ(pixel(x, y), rgb(25, 55, 40)) << "the study at " << x << ", " << y;
  }
}

TEST_F(Frame, WhileAMenuIsOpenTheWorldDoesNotReact) {
  auto entry = std::make_shared<TMenuItem>();
  entry->label = "Only";
  active_menu = TPopMenu::Create("Pick", &entry, 1);
  const float z = zoom;
  hb_->turn_wheel(1);
  move(kHallX, kHallY);
  step();
  EXPECT_EQ(hover_text, "");
  EXPECT_FLOAT_EQ(zoom, z);
  hb_->press(plat::kMouseLeft);
  step();
  EXPECT_EQ(current_room, room_study);
  // Choosing the entry closes the menu; the wheel turned meanwhile gives
  // its step in the first frame of normal play.
  move(100, 100);
  step();
  hb_->press(plat::kMouseLeft);
  step();
  EXPECT_EQ(active_menu, nullptr);
  EXPECT_FLOAT_EQ(zoom, z);
  step();
  EXPECT_FLOAT_EQ(zoom, z * 1.2f);
}

TEST_F(Frame, AnAlertTakesTheClickAndNothingElse) {
  TAlert::show("Hello");
  move(kHallX, kHallY);
  step();
  hb_->press(plat::kMouseLeft);
  step();
  EXPECT_EQ(alert_shown, 0);
  EXPECT_EQ(current_room, room_study);
  EXPECT_EQ(hover_text, "");
}

TEST_F(Frame, AfterTheEndOnlyALeftClickEscapeOrCloseDoAnything) {
  game_won = 1;
  const float z = zoom;
  hb_->turn_wheel(1);
  hb_->key(plat::kKeyPageDown);
  ASSERT_TRUE(step());
  EXPECT_EQ(end_screen, 1);
  EXPECT_EQ(pixel(10, 10), rgb(255, 255, 0));
  EXPECT_FLOAT_EQ(zoom, z);
  hb_->press(plat::kMouseRight);
  ASSERT_TRUE(step());
  hb_->press(plat::kMouseLeft);
  EXPECT_FALSE(step());
}

TEST_F(Frame, APendingClickWhenTheRunEndsExitsWithoutAnEndScreen) {
  deadline_reached = 1;
  hb_->press(plat::kMouseLeft);
  int shown = hb_->frames_shown();
  EXPECT_FALSE(step());
  EXPECT_EQ(hb_->frames_shown(), shown);
}

// Escape and the close box end the loop in every state, before the frame.
TEST_F(Frame, EscapeAndCloseEndTheLoopInEveryState) {
  enum State { kPlay, kAlert, kMenu, kEnd };
  for (State s : {kPlay, kAlert, kMenu, kEnd}) {
    for (bool escape : {true, false}) {
      SetUp();
      if (s == kAlert) TAlert::show("x");
      if (s == kMenu) active_menu = TPopMenu::Create("m", nullptr, 0);
      if (s == kEnd) {
        game_won = 1;
        step();
      }
      step();
      int shown = hb_->frames_shown();
      escape ? hb_->key(plat::kKeyEscape) : hb_->request_close();
      EXPECT_FALSE(step()) << "state " << s << (escape ? " escape" : " close");
      EXPECT_EQ(hb_->frames_shown(), shown);
    }
  }
}

TEST_F(Frame, AnExitPendingBeforeTheFirstFrameDrawsNothing) {
  hb_->key(plat::kKeyEscape);
  EXPECT_FALSE(step());
  EXPECT_EQ(hb_->frames_shown(), 0);
}

}  // namespace

namespace {

TEST_F(Frame, AStillSceneIsNotDrawnAgainButEveryChangeIs) {
  move(kStudyX, kStudyY);
  steps(2);
  const uint64_t drawn = plat::canvas().version();
  steps(3);  // nothing changed: the canvas is left as it is
  EXPECT_EQ(plat::canvas().version(), drawn);
  EXPECT_EQ(pixel(kStudyX, kStudyY), rgb(55, 55, 40));

  move(kHallX, kHallY);  // the pointer moves
  step();
  EXPECT_NE(plat::canvas().version(), drawn);
  EXPECT_EQ(pixel(kHallX, kHallY), rgb(55, 30, 40));

  // The portrait's half-second turns over with nothing else happening.
  hb_->set_ticks(hb_->ticks() / 1000 * 1000 + 1200);  // the pacer sleeps up to 18 ms
  step();
  const uint64_t first_half = plat::canvas().version();
  step();
  EXPECT_EQ(plat::canvas().version(), first_half);
  hb_->advance(500);
  step();
  const uint64_t second_half = plat::canvas().version();
  EXPECT_NE(second_half, first_half);
  hb_->advance(500);
  step();
  EXPECT_NE(plat::canvas().version(), second_half);

  // Drawing by anyone else is noticed too.
  plat::canvas().rect(0, 0, 5, 5);
  const uint64_t scribbled = plat::canvas().version();
  step();
  EXPECT_NE(plat::canvas().version(), scribbled);
}

// Each change of the shown picture up to the tick `end`, with the tick it
// came at; with `sleep` the loop sleeps while nothing changes, as the
// desktop loop does.
std::vector<std::pair<uint32_t, uint64_t>> changes(plat::HeadlessBackend& hb, uint32_t end,
                                                   bool sleep) {
  std::vector<std::pair<uint32_t, uint64_t>> out;
  uint64_t last = 0;
  // Input comes at `end`: the frames before it are those due before it.
  while (plat::frame_due(end - hb.ticks() - 1)) {
    EXPECT_TRUE(frame());
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 640 * 480; ++i) h = (h ^ hb.shown().pixels()[i]) * 1099511628211ull;
    if (h != last) out.emplace_back(hb.ticks(), h);
    last = h;
    // The test's next input comes at `end`: the sleep ends there at the latest.
    uint32_t until = 0;
    if (sleep && may_sleep(&until)) plat::idle_until(int32_t(until - end) > 0 ? end : until);
  }
  return out;
}

TEST_F(Frame, ALoopThatSleepsWhileNothingChangesShowsTheSameAtTheSameTicks) {
  // A feed line (it goes after 7 s), a held right button (a drag) and the
  // portrait's blinks; the same run awake, then asleep whenever it may.
  std::vector<std::pair<uint32_t, uint64_t>> runs[2];
  int frames[2];
  for (int sleep = 0; sleep < 2; ++sleep) {
    if (sleep) SetUp();
    ASSERT_TRUE(click(kBathX, kBathY));
    const uint32_t t0 = hb_->ticks();
    runs[sleep] = changes(*hb_, t0 + 3000, sleep);
    hb_->move_mouse(kHallX, kHallY);
    hb_->button(plat::kMouseRight, true);
    auto held = changes(*hb_, t0 + 4000, sleep);
    hb_->move_mouse(kHallX - 30, kHallY - 20);
    runs[sleep].insert(runs[sleep].end(), held.begin(), held.end());
    hb_->button(plat::kMouseRight, false);
    const int before_still = hb_->frames_shown();
    held = changes(*hb_, t0 + 10000, sleep);
    runs[sleep].insert(runs[sleep].end(), held.begin(), held.end());
    frames[sleep] = hb_->frames_shown();
    // Left alone, the sleeping loop makes one frame for each timed change
    // (the blinks, the line's end), beside the frame that read the release
    // and the one after it.
    if (sleep) {
      EXPECT_LE(frames[sleep] - before_still, int(held.size()) + 2);
    }
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_GE(runs[0].size(), 20u);  // blinks, the drag, the line's end
  EXPECT_LT(frames[1] * 5, frames[0]) << "the loop never slept";
}

TEST(NextTimedChange, TheNextBlinkOrTheOldestFeedLinesEnd) {
  message_count = 0;
  EXPECT_EQ(next_timed_change(1000), 1500u);
  EXPECT_EQ(next_timed_change(1499), 1500u);
  EXPECT_EQ(next_timed_change(0xFFFFFFF0u), 0xFFFFFFF0u - 0xFFFFFFF0u % 500 + 500);
  messages[0].millisec = 9000;  // goes when older than 7000 ms
  message_count = 1;
  EXPECT_EQ(next_timed_change(15900), 16000u);
  EXPECT_EQ(next_timed_change(16000), 16001u);
  EXPECT_EQ(next_timed_change(16001), 16001u);  // due now
  message_count = 0;
}

}  // namespace

TEST(StartUpFailure, AWindowThatCannotOpenEndsTheProgramWithAnError) {
  auto b = std::make_unique<plat::HeadlessBackend>();
  b->fail_open(true);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_game(std::move(b)), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "crunchtime: cannot open the window: no display\n");
}
