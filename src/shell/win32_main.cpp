// The program entry on Windows: the Win32 window, start-up and the frame
// loop. Linked as a GUI program, so no console window opens with it.
#include "shell/game.h"

int main() {
  return run_game(plat::make_win32_backend());
}
