// A run's whole state as text and a trace of frames of random input on it:
// how the tests tell one run from another (new_run_test, saved_run_test).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless_backend.h"
#include "random_input.h"
#include "shell/game.h"
#include "ui/popup_menu.h"
#include "world/item.h"
#include "world/room.h"

namespace run_trace {

inline uint64_t fnv(const uint32_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

inline std::string picture(const draw::Image* img) {
  if (!img) return "none";
  return std::to_string(img->cell_w) + "x" + std::to_string(img->cell_h) + "x" +
         std::to_string(img->cells) + " " + std::to_string(fnv(img->px.data(), img->px.size()));
}

template <class T, size_t N>
inline int index_in(const std::array<T*, N>& all, const T* p) {
  for (size_t i = 0; i < N; ++i)
    if (all[i] == p) return int(i);
  return p ? -2 : -1;  // -2: a pointer to nothing of this run
}

inline uintptr_t code(int (*f)()) {
  return reinterpret_cast<uintptr_t>(f);
}

// Every value of the game's state as text, from the state's own list;
// pointers as what they point at (an index of this run's rooms or items, a
// picture's size and pixels).
inline void dump(std::ostream& out, int v) {
  out << v;
}
inline void dump(std::ostream& out, float v) {
  out << std::hexfloat << v << std::defaultfloat;
}
inline void dump(std::ostream& out, const std::string& v) {
  out << v;
}
inline void dump(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << "\n  " << line;
}
inline void dump(std::ostream& out, const std::shared_ptr<TPopMenu>& menu) {
  if (!menu) return;
  out << menu->title << " " << menu->hovered;
  for (const auto& e : menu->list) out << "\n  " << e->label << " " << code(e->command);
}
inline void dump(std::ostream& out, const Feed& feed) {
  for (const FeedLine& m : feed) out << "\n  " << m.message << " " << m.millisec;
}
inline void dump(std::ostream& out, const TRoom* room) {
  out << index_in(rooms, room);
}
inline void dump(std::ostream& out, const RoomList& all) {
  for (const TRoom* r : all) {
    if (!r) continue;
    out << "\n  " << r->name << " " << r->red << " " << r->green << " " << r->blue;
    for (float f : r->coords) out << " " << f;
  }
}
inline void dump(std::ostream& out, const WallOutlines& outlines) {
  for (const auto& outline : outlines) {
    out << "\n ";
    for (float f : outline) out << " " << f;
  }
}
inline void dump(std::ostream& out, TAction f) {
  out << code(f);
}
inline void dump(std::ostream& out, const ItemList& all) {
  for (const TItem* it : all) {
    if (!it) continue;
    out << "\n  " << it->label << " " << it->x << " " << it->y << " " << picture(it->gfx) << " "
        << it->clicklabel << " " << it->clicktime << " " << it->active << " " << it->enabled << " "
        << index_in(rooms, it->room) << " " << code(it->action);
  }
}

inline std::string state_text() {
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

struct Trace {
  std::string start;
  std::vector<uint32_t> first_frame;
  std::vector<std::pair<std::string, uint64_t>> frames;
};

// The frames from the present one on: its state and shown picture, then
// the state and picture after each frame of random input.
inline Trace follow(plat::HeadlessBackend& hb, int frames, uint32_t seed = 7) {
  Trace t;
  t.start = state_text();
  const draw::Canvas& shown = hb.shown();
  t.first_frame.assign(shown.pixels(), shown.pixels() + shown.width() * shown.height());
  RandomInput player(seed);
  for (int i = 0; i < frames; ++i) {
    player.script(hb);
    if (!frame()) break;
    const draw::Canvas& c = hb.shown();
    t.frames.emplace_back(state_text(), fnv(c.pixels(), size_t(c.width() * c.height())));
  }
  return t;
}

// What a start shows: the state after it, the first frame with no input,
// then the state and picture after each frame of random input.
inline Trace trace(plat::HeadlessBackend& hb, int frames, uint32_t seed = 7) {
  const std::string start = state_text();
  EXPECT_TRUE(frame());
  Trace t = follow(hb, frames, seed);
  t.start = start;
  return t;
}

inline void expect_same(const Trace& again, const Trace& fresh) {
  EXPECT_EQ(again.start, fresh.start);
  EXPECT_TRUE(again.first_frame == fresh.first_frame) << "the first frames differ";
  ASSERT_EQ(again.frames.size(), fresh.frames.size());
  for (size_t i = 0; i < fresh.frames.size(); ++i) {
    ASSERT_EQ(again.frames[i].first, fresh.frames[i].first) << "frame " << i + 1;
    ASSERT_EQ(again.frames[i].second, fresh.frames[i].second) << "pixels of frame " << i + 1;
  }
}
}  // namespace run_trace
