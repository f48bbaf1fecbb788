// The floor for start-up: a plain SDL2 program that opens the game's
// 640 x 480 unaccelerated window, fills it and shows it once, then waits
// for Escape or the close box. Nothing of the game is linked in.
// With --blink it is the floor for idling too: at every multiple of 500 ms
// of SDL's clock it turns a square and shows the changed rows, sleeping in
// SDL's own wait for events in between, as small as a waker can be. It
// takes the game's caption so the window tests' helpers find it.
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
  const bool blink = argc > 1 && std::strcmp(argv[1], "--blink") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("bare_sdl: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Halvorin Application", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!s) {
    SDL_Log("bare_sdl: %s", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 155));
  SDL_UpdateWindowSurface(window);
  for (bool on = false;;) {
    SDL_Event e;
    int got;
    if (blink) {
      const Uint32 now = SDL_GetTicks();
      got = SDL_WaitEventTimeout(&e, int(500 - now % 500));
    } else {
      got = SDL_WaitEvent(&e);
    }
    if (got) {
      if (e.type == SDL_QUIT) break;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) break;
      continue;
    }
    if (!blink) break;  // the wait failed
    SDL_Rect square{570, 320, 60, 30};
    SDL_FillRect(s, &square, SDL_MapRGB(s->format, 0, 255, 155));
    square = {on ? 570 : 600, 320, 30, 30};
    SDL_FillRect(s, &square, SDL_MapRGB(s->format, 255, 255, 255));
    on = !on;
    SDL_UpdateWindowSurfaceRects(window, &square, 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
