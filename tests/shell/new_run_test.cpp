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

// Every value of the game's state as text, from the state's own list;
// pointers as what they point at (an index of this run's rooms or items, a
// picture's size and pixels).
void dump(std::ostream& out, int v) {
  out << v;
}
void dump(std::ostream& out, float v) {
  out << std::hexfloat << v << std::defaultfloat;
}
void dump(std::ostream& out, const std::string& v) {
  out << v;
}
void dump(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << "\n  " << line;
}
void dump(std::ostream& out, const std::shared_ptr<TPopMenu>& menu) {
  if (!menu) return;
  out << menu->title << " " << menu->hovered;
  for (const auto& e : menu->list) out << "\n  " << e->label << " " << code(e->command);
}
void dump(std::ostream& out, const Feed& feed) {
  for (const FeedLine& m : feed) out << "\n  " << m.message << " " << m.millisec;
}
void dump(std::ostream& out, const TRoom* room) {
  out << index_in(rooms, room);
}
void dump(std::ostream& out, const RoomList& all) {
  for (const TRoom* r : all) {
    if (!r) continue;
    out << "\n  " << r->name << " " << r->red << " " << r->green << " " << r->blue;
    for (float f : r->coords) out << " " << f;
  }
}
void dump(std::ostream& out, const WallOutlines& outlines) {
  for (const auto& outline : outlines) {
    out << "\n ";
    for (float f : outline) out << " " << f;
  }
}
void dump(std::ostream& out, TAction f) {
  out << code(f);
}
void dump(std::ostream& out, const ItemList& all) {
  for (const TItem* it : all) {
    if (!it) continue;
    out << "\n  " << it->label << " " << it->x << " " << it->y << " " << picture(it->gfx) << " "
        << it->clicklabel << " " << it->clicktime << " " << it->active << " " << it->enabled << " "
        << index_in(rooms, it->room) << " " << code(it->action);
  }
}

std::string state_text() {
  std::ostringstream out;
#define STATE(type, name, start) \
  out << #name " ";              \
  dump(out, name);               \
  out << "\n";
#include "state/game_state.def"
#undef STATE
#define PICTURE(global, ...) out << #global " " << picture(global) << "\n";
#define ITEM(global, ...) out << #global " " << index_in(items, global) << "\n";
#include "state/items.def"
#undef PICTURE
#undef ITEM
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
