// Built into the browser test's copy of the game: lets the page end the run
// as won with a chosen final score, through the game's own ending, read the
// best score the game knows, and read what the screen shows a player, so a
// scripted player can choose its next tap.
#include <emscripten/emscripten.h>

#include <cmath>
#include <iterator>

#include "platform/platform.h"
#include "rules/ending.h"
#include "shell/game.h"
#include "state/game_state.h"
#include "world/item.h"

extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_test_win(int final_score) {
  // No hours left and no money, so the ending adds nothing to the score.
  score = final_score;
  hours_left = 0;
  economy = 0;
  finish_game();
}

// The rest of the page's chance answered the same way every time (no bell,
// no updates, fresh milk) and a new run started on it: a scripted player's
// run then goes the same way at every try, as the desktop's run tests do.
extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_test_calm() {
  plat::set_chance_override([](int lo, int hi) { return hi > lo ? lo + 1 : lo; });
  start_run();
}

extern "C" EMSCRIPTEN_KEEPALIVE int crunchtime_test_best() {
  return hiscore;
}

// What the screen shows a player, one number per `what`: 0 the things on
// screen as bits, then the panel's figures, then the newest feed line's tick.
extern "C" EMSCRIPTEN_KEEPALIVE int crunchtime_test_seen(int what) {
  if (what == 0) {
    const bool on[] = {alert_shown != 0,
                       active_menu != nullptr,
                       game_won != 0,
                       deadline_reached != 0,
                       end_screen != 0,
                       asleep != 0,
                       item_chair->active != 0,
                       item_bed->active != 0,
                       current_room == room_study,
                       current_room == room_kitchen};
    int bits = 0;
    for (int i = 0; i < int(sizeof on); ++i)
      if (on[i]) bits |= 1 << i;
    return bits;
  }
  const int figures[] = {starvation,
                         hours_left,
                         progress,
                         self_esteem,
                         fatigue,
                         caffeine,
                         message_count > 0 ? messages[0].millisec : -1};
  return what >= 1 && what <= int(std::size(figures)) ? figures[what - 1] : 0;
}

// The view as the test reads it: 0 the zoom, 1 and 2 the view's offset,
// each times 1000.
extern "C" EMSCRIPTEN_KEEPALIVE int crunchtime_test_view(int what) {
  const float v[] = {zoom, view_x, view_y};
  return what >= 0 && what < 3 ? int(std::lround(v[what] * 1000)) : 0;
}
