// The program entry: the real window, start-up and the frame loop.
#include "shell/game.h"

int main() {
  return run_game(plat::make_sdl_backend());
}
