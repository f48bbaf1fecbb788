// Random input against the real frame loop, fresh game after each ending.
// CRUNCHTIME_SOAK_FRAMES sets the length (make soak runs a long one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>

#include "draw/draw.h"
#include "headless_backend.h"
#include "platform/platform.h"
#include "rules/ending.h"
#include "rules/needs.h"
#include "shell/game.h"
#include "shell/view.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"
#include "world/plan.h"

namespace {

long soak_frames() {
  const char* env = std::getenv("CRUNCHTIME_SOAK_FRAMES");
  return env ? std::strtol(env, nullptr, 10) : 30000;
}

class Driver {
 public:
  explicit Driver(uint32_t seed) : rng_(seed) {}

  // Queues this frame's random input. Half the clicks aim at something that
  // does something (an item of the current room, a menu row, a room), so
  // runs actually reach their end.
  void script(plat::HeadlessBackend& hb) {
    // An aimed click rests the pointer for a frame first: the item probe
    // uses the previous frame's pointer.
    if (pending_click_) {
      pending_click_ = false;
      hb.press(plat::kMouseLeft);
    } else if (roll(100) < 75) {
      int x, y;
      aim(&x, &y);
      hb.move_mouse(x, y);
      pending_click_ = true;
    } else {
      if (roll(2)) hb.move_mouse(roll(760) - 60, roll(600) - 60);
      if (roll(4) == 0) hb.press(plat::kMouseLeft);
    }
    if (roll(40) == 0) hb.button(plat::kMouseRight, !plat::input().mouse_down(plat::kMouseRight));
    if (roll(60) == 0) hb.turn_wheel(roll(2) ? 1 : -1);
    if (roll(80) == 0) {
      const int keys[] = {plat::kKeyPageUp, plat::kKeyPageDown, plat::kKeyPadPlus,
                          plat::kKeyPadMinus};
      hb.key(keys[roll(4)]);
    }
    // Keep the view near home so aimed clicks still land.
    if (roll(200) == 0) {
      view_x = 195;
      view_y = 165;
      zoom = 1.4f;
    }
  }

 private:
  int roll(int n) { return int(rng_() % uint32_t(n)); }

  void aim(int* x, int* y) {
    if (active_menu) {
      *x = 60 + roll(200);
      *y = 85 + 50 * roll(3) + roll(40);
      return;
    }
    std::vector<TItem*> here;
    for (TItem* it : items)
      if (it && it->enabled && it->room == current_room) here.push_back(it);
    if (!here.empty() && roll(4) != 0) {
      TItem* it = here[size_t(roll(int(here.size())))];
      float cx = it->x + float(it->gfx ? it->gfx->cell_w : 0) / 4;
      float cy = it->y + float(it->gfx ? it->gfx->cell_h : 0) / 4;
      *x = plat::trunc_to_int((cx + view_x) * zoom);
      *y = plat::trunc_to_int((cy + view_y) * zoom);
      return;
    }
    TRoom* room = rooms[size_t(roll(5))];
    *x = plat::trunc_to_int((room->coords[0] * 0.6f + room->coords[4] * 0.4f + view_x) * zoom);
    *y = plat::trunc_to_int((room->coords[1] * 0.6f + room->coords[5] * 0.4f + view_y) * zoom);
  }

  std::mt19937 rng_;
  bool pending_click_ = false;
};

void check_invariants() {
  ASSERT_GE(message_count, 0);
  ASSERT_LE(message_count, 19);
  ASSERT_NE(current_room, nullptr);
  ASSERT_NE(current_room, room_bathroom);
  ASSERT_GE(fatigue, 0);  // may pass 95: an alert can wake him before he sleeps it off
  ASSERT_GE(caffeine, 0);
  ASSERT_LE(caffeine, 100);
  ASSERT_GE(starvation, 0);
  ASSERT_LE(starvation, 100);
  ASSERT_LE(self_esteem, 100);  // a click may take it below 0 until the next hour
}

// A frame the game left undrawn must hold exactly what drawing it would
// have given at the tick it was made (the clock moves only in the pacing
// after it). Canvas and clock are put back, so the check changes nothing.
void check_skipped_frame(plat::HeadlessBackend& hb, uint32_t made_at) {
  // The drawing happens on a copy swapped in for the frame, which then
  // goes back; the copy's storage is kept for the next check.
  static plat::Canvas copy;
  copy = plat::canvas();
  std::swap(copy, plat::canvas());
  const uint32_t now = hb.ticks();
  hb.set_ticks(made_at);
  draw_frame();
  hb.set_ticks(now);
  std::swap(copy, plat::canvas());
  const plat::Canvas& shown = plat::canvas();
  const size_t n = size_t(shown.width()) * size_t(shown.height());
  ASSERT_TRUE(std::equal(shown.pixels(), shown.pixels() + n, copy.pixels()))
      << "a skipped frame differs from its drawing";
}

TEST(Soak, RandomInputKeepsTheGameSound) {
  const long total = soak_frames();
  Driver driver(12345);
  long frames = 0;
  int runs = 0, won = 0, lost = 0;
  long skipped = 0;
  uint32_t clock = 1000;
  while (frames < total) {
    auto b = std::make_unique<plat::HeadlessBackend>();
    b->keep_frames(false);
    b->set_ticks(clock);
    plat::HeadlessBackend* hb = b.get();
    plat::init(std::move(b));
    std::string error;
    ASSERT_TRUE(start_up(&error)) << error;
    bool running = true;
    while (running && frames < total) {
      driver.script(*hb);
      const uint64_t version = plat::canvas().version();
      const uint32_t made_at = hb->ticks();
      running = frame();
      ++frames;
      if (running && plat::canvas().version() == version) {
        ++skipped;
        check_skipped_frame(*hb, made_at);
      }
      check_invariants();
      if (testing::Test::HasFatalFailure()) return;
    }
    if (!running) {
      ++runs;
      won += game_won;
      lost += deadline_reached && !game_won;
    }
    clock = hb->ticks();
    plat::shutdown();
  }
  std::printf(
      "soak: %ld frames (%ld not drawn again, each checked), %d completed runs (%d won, %d lost)\n",
      frames, skipped, runs, won, lost);
}

}  // namespace
