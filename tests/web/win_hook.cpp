// Built into the browser test's copy of the game: lets the page end the run
// as won with a chosen final score, through the game's own ending, and read
// the best score the game knows.
#include <emscripten/emscripten.h>

#include "rules/ending.h"

extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_test_win(int final_score) {
  // No hours left and no money, so the ending adds nothing to the score.
  score = final_score;
  hours_left = 0;
  economy = 0;
  finish_game();
}

extern "C" EMSCRIPTEN_KEEPALIVE int crunchtime_test_best() {
  return hiscore;
}
