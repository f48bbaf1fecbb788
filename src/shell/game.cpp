// Placeholder until the frame loop lands.
#include "shell/game.h"

std::string hover_text;
int clicked = 0;
int end_screen = 0;

bool start_up(std::string* error) {
  *error = "not built yet";
  return false;
}
bool frame() {
  return false;
}
int run_game(std::unique_ptr<plat::Backend> backend) {
  plat::init(std::move(backend));
  std::string error;
  return start_up(&error) ? 0 : 1;
}
