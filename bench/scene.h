// The game's scenes for the benchmarks: the real start-up on the headless
// backend, the scene's drawing as the frame loop does it, and a pointer
// position over an item. Run the benchmarks from the repo root (gfx/).
#pragma once

#include <cmath>
#include <string>

#include "draw/draw.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "rules/needs.h"
#include "shell/game.h"
#include "shell/panel.h"
#include "shell/view.h"
#include "ui/alert.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"
#include "world/plan.h"

namespace bench {

// Lines the game posts, as many as the feed shows.
inline const char* const kFeedLines[kMessagesShown] = {
    "Worked for 3 hours.",
    "Sat down. Staring into the world inside my computer.",
    "Turned off the fierce monster of a super computer",
    "I can sleep when I get old... or maybe in an hour or so...",
    "Too hungry to do anything",
    "You close the fridge and sigh",
    "Woke up after 7 hours of sleep",
    "Your self esteem has decreased from the click",
    "I have slept For 8 hours. WOah",
    "Aw, hello there merry Jerry (self esteem increased)",
    "One hour in the bathroom due to sour milk",
    "'Hi mom. Cook me a meal.', I replied",
    "This is not the Sims...",
    "You have some lovely cereal",
    "I got interrupted and forgot to finish the meal",
    "Sat down. Staring straight into the air.",
    "Rise and shine",
    "Worked for 2 hours.",
    "Nobody outside",
};

// A fresh game on the headless backend; null with *error when start-up fails.
inline plat::HeadlessBackend* open_game(std::string* error) {
  auto b = std::make_unique<plat::HeadlessBackend>();
  b->keep_frames(false);
  b->set_ticks(100000);
  plat::HeadlessBackend* hb = b.get();
  plat::init(std::move(b));
  if (!start_up(error)) {
    plat::shutdown();
    return nullptr;
  }
  return hb;
}

// The study's items in the frame loop's order.
inline std::vector<TItem*> study_items() {
  std::vector<TItem*> out;
  for (TItem* item : items) {
    if (item && item->room == current_room && item->enabled) out.push_back(item);
  }
  return out;
}

// Where the item's picture shows, in window pixels, under the current view.
inline TItem::Place screen_box(const TItem& item) {
  return item.hit_place(draw::trunc_to_int(view_x), draw::trunc_to_int(view_y), zoom);
}

// A whole view offset that puts the middle of the item's picture at the
// middle of the window at the current zoom.
inline void centre_view_on(const TItem& item) {
  view_x = std::floor(320 / zoom - (item.x + 0.25f * float(item.gfx->cell_w)));
  view_y = std::floor(240 / zoom - (item.y + 0.25f * float(item.gfx->cell_h)));
}

// Sets mouse_x, mouse_y on an opaque part of the item's first cell, as near
// its middle as can be, and checks with the item's own update that the hit
// test agrees. False when no such point is on screen.
inline bool aim_at(TItem& item) {
  const draw::Image& img = *item.gfx;
  const TItem::Place b = screen_box(item);
  const uint32_t* cell = img.cell(0);
  auto solid = [&](int tx, int ty) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = tx + dx, y = ty + dy;
        if (x < 0 || y < 0 || x >= img.cell_w || y >= img.cell_h) return false;
        if (cell[y * img.cell_w + x] < 0xFF000000u) return false;
      }
    return true;
  };
  const int cx = img.cell_w / 2, cy = img.cell_h / 2;
  for (int r = 0; r < std::max(img.cell_w, img.cell_h); ++r)
    for (int ty = cy - r; ty <= cy + r; ++ty)
      for (int tx = cx - r; tx <= cx + r; ++tx) {
        if (std::max(std::abs(tx - cx), std::abs(ty - cy)) != r || !solid(tx, ty)) continue;
        const float mx = std::floor(b.x + (float(tx) + 0.5f) * b.scale);
        const float my = std::floor(b.y + (float(ty) + 0.5f) * b.scale);
        if (mx < 0 || my < 0 || mx >= 640 || my >= 480) continue;
        mouse_x = mx;
        mouse_y = my;
        hover_text.clear();
        const int was = clicked;
        clicked = 0;
        item.update(draw::trunc_to_int(view_x), draw::trunc_to_int(view_y), zoom, int(mx), int(my),
                    0);
        clicked = was;
        if (hover_text == item.label) return true;
      }
  return false;
}

}  // namespace bench
