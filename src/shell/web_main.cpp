// The entry in the browser: the same start-up, then one frame per animation
// tick of the page, which owns the loop. Frames keep the desktop's 16/17/17
// schedule: a tick that comes early (a display faster than 60 Hz) is
// skipped, one that comes late restarts the schedule.
#include <emscripten/emscripten.h>

#include "shell/game.h"

namespace {

// Animation ticks jitter by a millisecond or so; a tick this close to its
// slot counts as on time.
constexpr uint32_t kEarlyMs = 2;

void ended() {
  EM_ASM({
    if (Module.gameEnded) Module.gameEnded();
  });
}

void tick() {
  if (!plat::frame_due(kEarlyMs)) return;
  if (frame()) return;
  emscripten_cancel_main_loop();
  plat::shutdown();
  ended();
}

}  // namespace

int main() {
  plat::init(plat::make_web_backend());
  if (!start_up_or_report()) return 1;
  emscripten_set_main_loop(tick, 0, false);
  return 0;
}
