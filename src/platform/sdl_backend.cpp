// Placeholder until the SDL2 window lands.
#include "platform/platform.h"

namespace plat {

std::unique_ptr<Backend> make_sdl_backend() {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace plat
