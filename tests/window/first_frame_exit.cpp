// Preloaded into an SDL program (LD_PRELOAD), ends the process as soon as
// its first window-surface update has returned: SDL's X11 update waits for
// the server to take the picture, so the process's run time is then
// exactly the time to its first frame on the screen, with no teardown.
// Each wrapper runs once, so nothing is kept between calls: this library
// needs nothing of the C++ library, which it would otherwise load into a
// plain C program.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

namespace {

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  const auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int r = real(window);
  _exit(r == 0 ? 0 : 3);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects,
                                            int numrects) {
  const auto real =
      next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const int r = real(window, rects, numrects);
  _exit(r == 0 ? 0 : 3);
}
