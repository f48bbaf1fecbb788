// sfxgen: makes the game's sound cues and writes them as WAV files.
//   sfxgen DIR   every cue (src/sound/sound.h) into DIR as NAME.wav
// Output depends on nothing but this code and src/sound/.
#include <cstdio>
#include <string>

#include "sound/sound.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  for (int i = 0; i < snd::kCueCount; ++i) {
    const auto cue = snd::Cue(i);
    const std::string path = std::string(argv[1]) + "/" + snd::cue_name(cue) + ".wav";
    const std::string bytes = snd::encode_wav(snd::synth(cue));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
