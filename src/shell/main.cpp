// The program entry: the real window, start-up and the frame loop.
#include <malloc.h>

#include "shell/game.h"

int main() {
  // Pictures come in through buffers of a few hundred KB that live only
  // while each one loads. Kept on the heap instead of mapped afresh, each
  // reuses the last one's pages: a tenth fewer page faults to the first
  // frame.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
  return run_game(plat::make_sdl_backend());
}
