// The floor for start-up: a plain SDL2 program that opens the game's
// 640 x 480 unaccelerated window, fills it and shows it once, then waits
// for Escape or the close box. Nothing of the game is linked in.
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("bare_sdl: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        640, 480, SDL_WINDOW_SHOWN);
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!s) {
    SDL_Log("bare_sdl: %s", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 155));
  SDL_UpdateWindowSurface(window);
  for (SDL_Event e; SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
