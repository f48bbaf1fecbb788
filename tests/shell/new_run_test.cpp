// A second run in the same process starts as the first did: after random
// play and an ended run, start_run() (and R on the end screen, which goes
// through it) gives the state, the first frame and the frames after it
// that a fresh start at the same tick gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "random_input.h"
#include "rules/ending.h"
#include "ui/alert.h"
#include "ui/popup_menu.h"
#include "world/item.h"
#include "world/room.h"

namespace {

uint64_t fnv(const uint32_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::string picture(const plat::Image* img) {
  if (!img) return "none";
  return std::to_string(img->cell_w) + "x" + std::to_string(img->cell_h) + "x" +
         std::to_string(img->cells) + " " + std::to_string(fnv(img->px.data(), img->px.size()));
}

template <class T, size_t N>
int index_in(const std::array<T*, N>& all, const T* p) {
  for (size_t i = 0; i < N; ++i)
    if (all[i] == p) return int(i);
  return p ? -2 : -1;  // -2: a pointer to nothing of this run
}

uintptr_t code(int (*f)()) {
  return reinterpret_cast<uintptr_t>(f);
}

// Every value of the game's state as text; pointers as what they point at
// (an index of this run's rooms or items, a picture's size and pixels).
std::string state_text() {
  std::ostringstream out;
  out << std::hexfloat;
#define V(x) out << #x " " << (x) << "\n"
  V(hours_left), V(progress), V(self_esteem), V(fatigue), V(caffeine), V(starvation);
  V(economy), V(score), V(hiscore), V(asleep), V(hours_slept), V(standing);
  for (const std::string& line : panel_lines) out << "panel " << line << "\n";
  V(game_won), V(deadline_reached), V(end_screen);
  V(doorbell_ringing), V(bell_hour), V(visitor), V(visit_hours_left), V(updates_count);
  V(deadline_warned), V(hover_text), V(clicked);
  V(view_x), V(view_y), V(zoom), V(mouse_x), V(mouse_y), V(drag_mouse_x), V(drag_mouse_y);
  V(drag_view_x), V(drag_view_y), V(last_wheel);
  V(alert_text), V(alert_shown);
  if (active_menu) {
    out << "menu " << active_menu->title << " " << active_menu->hovered << "\n";
    for (const auto& e : active_menu->list)
      out << "  " << e->label << " " << code(e->command) << "\n";
  }
  for (const FeedLine& m : messages) out << "feed " << m.message << " " << m.millisec << "\n";
  V(message_count);
  V(index_in(rooms, room_study)), V(index_in(rooms, room_living)), V(index_in(rooms, room_hall));
  V(index_in(rooms, room_kitchen)), V(index_in(rooms, room_bathroom));
  for (const TRoom* r : rooms) {
    if (!r) continue;
    out << "room " << r->name << " " << r->red << " " << r->green << " " << r->blue;
    for (float f : r->coords) out << " " << f;
    out << "\n";
  }
  for (const auto& outline : wall_outlines) {
    out << "wall";
    for (float f : outline) out << " " << f;
    out << "\n";
  }
  V(index_in(rooms, current_room)), V(room_changed), V(code(sleeping_action));
#define PICTURE(global, ...) V(picture(global));
#define ITEM(global, ...) V(index_in(items, global));
#include "state/items.def"
#undef PICTURE
#undef ITEM
  for (const TItem* it : items) {
    if (!it) continue;
    out << "item " << it->label << " " << it->x << " " << it->y << " " << picture(it->gfx) << " "
        << it->clicklabel << " " << it->clicktime << " " << it->active << " " << it->enabled << " "
        << index_in(rooms, it->room) << " " << code(it->action) << "\n";
  }
#undef V
  return out.str();
}

// What a start shows: the state after it, the first frame with no input,
// then the state and picture after each frame of random input.
struct Trace {
  std::string start;
  std::vector<uint32_t> first_frame;
  std::vector<std::pair<std::string, uint64_t>> frames;
};

Trace trace(plat::HeadlessBackend& hb, int frames) {
  Trace t;
  t.start = state_text();
  EXPECT_TRUE(frame());
  const plat::Canvas& shown = hb.shown();
  t.first_frame.assign(shown.pixels(), shown.pixels() + shown.width() * shown.height());
  RandomInput player(7);
  for (int i = 0; i < frames; ++i) {
    player.script(hb);
    if (!frame()) break;
    const plat::Canvas& c = hb.shown();
    t.frames.emplace_back(state_text(), fnv(c.pixels(), size_t(c.width() * c.height())));
  }
  return t;
}

// The frames from the present one on: its state and picture, then random
// input.
Trace follow(plat::HeadlessBackend& hb, int frames) {
  Trace t;
  t.start = state_text();
  const plat::Canvas& shown = hb.shown();
  t.first_frame.assign(shown.pixels(), shown.pixels() + shown.width() * shown.height());
  RandomInput player(7);
  for (int i = 0; i < frames; ++i) {
    player.script(hb);
    if (!frame()) break;
    const plat::Canvas& c = hb.shown();
    t.frames.emplace_back(state_text(), fnv(c.pixels(), size_t(c.width() * c.height())));
  }
  return t;
}

void expect_same(const Trace& again, const Trace& fresh) {
  EXPECT_EQ(again.start, fresh.start);
  EXPECT_TRUE(again.first_frame == fresh.first_frame) << "the first frames differ";
  ASSERT_EQ(again.frames.size(), fresh.frames.size());
  for (size_t i = 0; i < fresh.frames.size(); ++i) {
    ASSERT_EQ(again.frames[i].first, fresh.frames[i].first) << "frame " << i + 1;
    ASSERT_EQ(again.frames[i].second, fresh.frames[i].second) << "pixels of frame " << i + 1;
  }
}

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
