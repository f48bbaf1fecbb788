#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace {

// A clock that moves only when the pacer sleeps or the test says so.
class FakeClock : public plat::Backend {
 public:
  bool open_window(std::string*) override { return true; }
  void poll(plat::InputQueue&) override {}
  void show(const draw::Canvas&) override {}
  uint32_t ticks() override { return now; }
  void sleep(uint32_t ms) override {
    sleeps.push_back(ms);
    now += ms;
  }
  void sleep_until(uint32_t tick) override { sleep_until_own_clock(tick); }
  uint32_t now = 0;
  std::vector<uint32_t> sleeps;
};

// Runs `n` frames that each take `work` ms before presenting; returns the
// gaps between the ticks at which frames were shown.
std::vector<uint32_t> gaps(plat::Pacer& p, FakeClock& clock, int n, uint32_t work) {
  std::vector<uint32_t> out;
  uint32_t last = 0;
  for (int i = 0; i < n; ++i) {
    clock.now += work;
    uint32_t shown = p.wait(clock);
    EXPECT_EQ(shown, clock.now);
    if (i > 0) out.push_back(shown - last);
    last = shown;
  }
  return out;
}

}  // namespace

TEST(Pacer, SlotsOf16And17And17) {
  for (uint32_t work : {0u, 1u, 6u, 15u}) {
    plat::Pacer p;
    FakeClock clock;
    clock.now = 1000;
    std::vector<uint32_t> g = gaps(p, clock, 31, work);
    uint32_t total = 0;
    for (size_t i = 0; i < g.size(); ++i) {
      EXPECT_EQ(g[i], i % 3 == 0 ? 16u : 17u) << "work " << work << " gap " << i;
      total += g[i];
    }
    EXPECT_EQ(total, 500u);  // 30 gaps, 50 ms per three
  }
}

TEST(Pacer, LateFrameRestartsTheScheduleFromNow) {
  plat::Pacer p;
  FakeClock clock;
  gaps(p, clock, 2, 0);  // shown at 0 and 16; the next slot is 33
  clock.now += 40;       // a slow frame: now 56, long past 33
  EXPECT_EQ(p.wait(clock), 56u);
  EXPECT_EQ(p.wait(clock), 56u + 16);  // no catching up: a fresh 16/17/17
  EXPECT_EQ(p.wait(clock), 56u + 33);
  EXPECT_EQ(p.wait(clock), 56u + 50);
  EXPECT_EQ(p.wait(clock), 56u + 66);
}

TEST(Pacer, ClockWrapsAround) {
  plat::Pacer p;
  FakeClock clock;
  clock.now = 0xFFFFFFFFu - 20;
  std::vector<uint32_t> g = gaps(p, clock, 10, 2);
  for (size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i], i % 3 == 0 ? 16u : 17u);
  for (uint32_t s : clock.sleeps) EXPECT_LE(s, 17u);
  EXPECT_LT(clock.now, 200u);  // went past 2^32

  // Late across the wrap: due just before it, the frame ends just after.
  plat::Pacer q;
  FakeClock c2;
  c2.now = 0xFFFFFFFFu - 5;
  q.wait(c2);  // due next at 2^32 + 10
  c2.now = 30;
  EXPECT_EQ(q.wait(c2), 30u);
  EXPECT_TRUE(c2.sleeps.empty());
  EXPECT_EQ(q.wait(c2), 46u);
}

// A caller that cannot sleep (the browser's animation ticks) asks due()
// and skips the ticks that come early: at 60 Hz every tick makes a frame,
// on faster displays no more than 60 a second do.
TEST(Pacer, TicksThatComeEarlyAreSkipped) {
  class NoSleep : public FakeClock {
   public:
    void sleep(uint32_t) override {}
  };
  for (double hz : {60.0, 75.0, 120.0, 144.0, 240.0}) {
    SCOPED_TRACE(hz);
    NoSleep clock;
    plat::Pacer p;
    int frames = 0;
    const int ticks = int(hz * 10);  // ten seconds
    for (int k = 0; k < ticks; ++k) {
      clock.now = 5000 + uint32_t(k * 1000.0 / hz);
      if (!p.due(clock.now, 2)) continue;
      p.wait(clock);
      ++frames;
    }
    if (hz == 60.0) {
      EXPECT_EQ(frames, ticks);
    }
    EXPECT_LE(frames, 601);
    EXPECT_GE(frames, 400);  // and not starved either
  }
}

// The loop's rest after a frame is taken in the next wait: one sleep a
// frame, the slots kept; a rest that runs past the slot makes it late.
TEST(Pacer, TheRestAfterAFrameIsPartOfTheNextWait) {
  plat::Pacer p;
  FakeClock clock;
  clock.now = 1000;
  p.wait(clock);  // shown at 1000, next slot 1016
  for (uint32_t slot : {1016u, 1033u, 1050u}) {
    clock.now += 3;  // drawing
    p.rest_until(clock.now + 1);
    clock.sleeps.clear();
    EXPECT_EQ(p.wait(clock), slot);
    EXPECT_EQ(clock.sleeps.size(), 1u);
  }
  clock.now = 1065;  // a frame that ends a millisecond before its slot
  p.rest_until(1067);
  EXPECT_EQ(p.wait(clock), 1067u);  // late: the schedule restarts there
  EXPECT_EQ(p.wait(clock), 1067u + 16);
}

// A loop with nothing to show until a tick wakes in the slot that shows it.
TEST(Pacer, AnIdleLoopWakesInTheSlotOfTheChange) {
  plat::Pacer p;
  FakeClock clock;
  clock.now = 1000;
  p.wait(clock);  // slots at 1000, 1016, 1033, 1050, ...
  const struct {
    uint32_t change, wake;
  } cases[] = {{1016, 1016}, {1017, 1033}, {1500, 1500}, {1501, 1516}, {1010, 1016}};
  for (const auto& c : cases) EXPECT_EQ(p.wake_for(c.change), c.wake) << c.change;
  p.rest_until(1020);  // never before the rest ends
  EXPECT_EQ(p.wake_for(1005), 1020u);
}
