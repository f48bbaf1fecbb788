// Our BMP decoder against SDL_LoadBMP. For every input in a layout the game
// accepts (draw::bmp_accepted), both must give the same pixels or both must
// refuse. Layouts outside it are refused by us whatever SDL does, so only
// the accepted ones are compared. The seeds (fuzz/make_bmp_seeds.py) are
// small, and so are the inputs: size adds nothing the layouts do not.
// fuzz max_len: 2048
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "draw/bmp.h"

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface sdl_decode(const uint8_t* data, size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  Surface loaded(rw ? SDL_LoadBMP_RW(rw, 1) : nullptr);
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "decoders disagree: %s\n", what);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!draw::bmp_accepted(data, size, nullptr)) return 0;
  draw::BmpPixels ours;
  const bool ok = draw::decode_bmp(data, size, &ours, nullptr);
  Surface theirs = sdl_decode(data, size);
  if (!ok && !theirs) return 0;
  if (!ok) finding("only SDL decodes it");
  if (!theirs) finding("only we decode it");
  if (theirs->w != ours.w || theirs->h != ours.h) finding("sizes");
  if (SDL_MUSTLOCK(theirs.get())) SDL_LockSurface(theirs.get());
  for (int y = 0; y < ours.h; ++y) {
    const auto* row = static_cast<const uint8_t*>(theirs->pixels) + size_t(y) * theirs->pitch;
    if (std::memcmp(row, ours.px.get() + size_t(y) * ours.w, size_t(ours.w) * 4) != 0)
      finding("pixels");
  }
  if (SDL_MUSTLOCK(theirs.get())) SDL_UnlockSurface(theirs.get());
  return 0;
}
