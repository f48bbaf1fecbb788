/*
 * Reads one .wav per cue into sounds_, indexed by cue number; a cue that fails to read stays empty
 * and the loop goes on.
 */
#include <cstdio>

#include "platform/platform.h"

namespace plat {

void Backend::load_sounds() {
  sounds_.assign(size_t(snd::kCueCount), {});
  for (int i = 0; i < snd::kCueCount; ++i) {
    const std::string path = sounds_folder() + snd::cue_name(snd::Cue(i)) + ".wav";
    std::string why;
    if (!snd::read_cue(path, &sounds_[size_t(i)], &why)) {
      sounds_[size_t(i)].clear();
      std::fprintf(stderr, "crunchtime: no sound %s: %s\n", path.c_str(), why.c_str());
    }
  }
}

}  // namespace plat
