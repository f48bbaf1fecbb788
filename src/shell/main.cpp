// The program entry: the real window, start-up and the frame loop.
#include <fcntl.h>
#include <unistd.h>

#include "shell/game.h"

int main() {
  // A descriptor 0 to 2 the caller closed would go to the next file opened,
  // the display connection say, and an error message would land in it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) return 1;
  }
  return run_game(plat::make_sdl_backend());
}
