// Random input against the real frame loop, fresh game after each ending.
// CRUNCHTIME_SOAK_FRAMES sets the length (make soak runs a long one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "draw/draw.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "random_input.h"
#include "scratch_dir.h"
#include "shell/game.h"
#include "shell/saved_run.h"

namespace {

long soak_frames() {
  const char* env = std::getenv("CRUNCHTIME_SOAK_FRAMES");
  return env ? std::strtol(env, nullptr, 10) : 30000;
}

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
  static draw::Canvas copy;
  copy = plat::canvas();
  std::swap(copy, plat::canvas());
  const uint32_t now = hb.ticks();
  hb.set_ticks(made_at);
  draw_frame();
  hb.set_ticks(now);
  std::swap(copy, plat::canvas());
  const draw::Canvas& shown = plat::canvas();
  const size_t n = size_t(shown.width()) * size_t(shown.height());
  ASSERT_TRUE(std::equal(shown.pixels(), shown.pixels() + n, copy.pixels()))
      << "a skipped frame differs from its drawing";
}

// Won runs keep their score in a folder of the test's own, beside a link to
// the repo's pictures.
class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.enter("soak");
    scratch_.link_pictures();
  }
  void TearDown() override { scratch_.leave(); }
  ScratchDir scratch_;
};

TEST_F(Soak, RandomInputKeepsTheGameSound) {
  const long total = soak_frames();
  RandomInput driver(12345);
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
    int kept_hours = hours_left;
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
      if (running && hours_left != kept_hours && run_worth_keeping()) {
        // Every run kept at a spent hour must be one the reader takes back.
        kept_hours = hours_left;
        const std::string saved = save_run(hb->ticks());
        std::string why;
        ASSERT_TRUE(restore_run(saved, hb->ticks(), &why)) << why << "\n" << saved;
      }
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
