// The program entry on Linux and the like: the SDL window.
#include "shell/run.h"

int main() {
  if (!plat::prepare_process()) return 1;
  return run_game(plat::make_sdl_backend());
}
