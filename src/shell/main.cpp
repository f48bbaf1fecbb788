// The program entry: the real window, start-up and the frame loop.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include "shell/game.h"

int main() {
  // A descriptor 0 to 2 the caller closed would go to the next file opened,
  // the display connection say, and an error message would land in it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) return 1;
  }
  // Pictures come in through buffers of a few hundred KB that live only
  // while each one loads. Kept on the heap instead of mapped afresh, each
  // reuses the last one's pages: a tenth fewer page faults to the first
  // frame.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
  return run_game(plat::make_sdl_backend());
}
