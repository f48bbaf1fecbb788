// The program entry in the browser: the page's canvas. The page calls the
// frames from here on, so this returns while the game goes on.
#include <emscripten/emscripten.h>

#include "shell/run.h"
#include "shell/text_layer.h"

int main() {
  if (!plat::prepare_process()) return 1;
  return run_game(plat::make_web_backend());
}

// The page's words act on the game (TextAct's numbers); 1 when they did.
extern "C" EMSCRIPTEN_KEEPALIVE int crunchtime_act(int what, int index) {
  if (what < 0 || what > int(TextAct::kAgain)) return 0;
  return text_act(TextAct(what), index) ? 1 : 0;
}
