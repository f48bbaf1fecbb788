// The game with calm chance: every draw its lowest but one (no bell, no
// updates, fresh milk), so a run goes the same way for the same input and
// the window tests can type a whole won run (keys_run.txt) into a real
// window, on Linux and under Wine.
#include "platform/platform.h"
#include "shell/run.h"

int main() {
  if (!plat::prepare_process()) return 1;
  const auto calm = [] {
    plat::set_chance_override([](int lo, int hi) { return hi > lo ? lo + 1 : lo; });
  };
#ifdef _WIN32
  return run_game(plat::make_win32_backend(), calm);
#else
  return run_game(plat::make_sdl_backend(), calm);
#endif
}
