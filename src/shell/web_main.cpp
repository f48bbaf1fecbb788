// The program entry in the browser: the page's canvas. The page calls the
// frames from here on, so this returns while the game goes on.
#include "shell/run.h"

int main() {
  if (!plat::prepare_process()) return 1;
  return run_game(plat::make_web_backend());
}
