// The program entry on Windows: the Win32 window. Linked as a GUI program,
// so no console window opens with it.
#include "shell/run.h"

int main() {
  if (!plat::prepare_process()) return 1;
  return run_game(plat::make_win32_backend());
}
