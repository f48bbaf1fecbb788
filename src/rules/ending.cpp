// Placeholder until the rules land.
#include "rules/ending.h"

int game_won = 0;
int deadline_reached = 0;
void reset_ending() {}
int read_hiscore() {
  return 0;
}
