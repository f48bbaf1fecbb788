// Random input for the headless game: a player who clicks about, mostly at
// things that do something. Shared by the soak and the new-run test.
#pragma once

#include <random>
#include <vector>

#include "draw/draw.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "state/game_state.h"
#include "world/item.h"
#include "world/room.h"

class RandomInput {
 public:
  explicit RandomInput(uint32_t seed) : rng_(seed) {}

  // Queues the next frame's random input. Half the clicks aim at something that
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
      if (roll(2)) {
        // One roll a statement: the order of a call's arguments is the
        // compiler's, and the same seed must play the same on every one.
        const int y = roll(600) - 60;
        const int x = roll(760) - 60;
        hb.move_mouse(x, y);
      }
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
      const int row = roll(3);
      *y = 85 + 50 * row + roll(40);
      return;
    }
    std::vector<TItem*> here;
    for (TItem* it : items)
      if (it && it->enabled && it->room == current_room) here.push_back(it);
    if (!here.empty() && roll(4) != 0) {
      TItem* it = here[size_t(roll(int(here.size())))];
      float cx = it->x + float(it->gfx ? it->gfx->cell_w : 0) / 4;
      float cy = it->y + float(it->gfx ? it->gfx->cell_h : 0) / 4;
      *x = draw::trunc_to_int((cx + view_x) * zoom);
      *y = draw::trunc_to_int((cy + view_y) * zoom);
      return;
    }
    TRoom* room = rooms[size_t(roll(5))];
    *x = draw::trunc_to_int((room->coords[0] * 0.6f + room->coords[4] * 0.4f + view_x) * zoom);
    *y = draw::trunc_to_int((room->coords[1] * 0.6f + room->coords[5] * 0.4f + view_y) * zoom);
  }

  std::mt19937 rng_;
  bool pending_click_ = false;
};
