// The game's sound cues: what each is called, how each is made (tones,
// envelopes and noise, from code alone) and the WAV files they are kept in
// (sfx/NAME.wav, written by tools/sfxgen.cpp). The desktop builds read the
// files; the page makes the same samples itself, so it downloads none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snd {

// Every cue is 16-bit mono at this rate.
constexpr int kRate = 22050;
// A file holding more than this is not one of ours.
constexpr int kMaxSamples = kRate * 2;

enum class Cue : int {
  kHour,     // an hour went by: a clock's tick
  kBell,     // the door bell: ding-dong
  kVisitor,  // a visitor let in: the door's latch
  kUpdates,  // the computer wants updates
  kWarning,  // the deadline is near
  kCoffee,   // the kettle
  kMeal,     // a meal done
  kSleep,    // falling asleep
  kWake,     // waking up
  kWork,     // a work session done
  kWin,      // the game is finished in time
  kLoss,     // the deadline passed
  kCount,
};
constexpr int kCueCount = int(Cue::kCount);

// The file name's stem: sfx/NAME.wav.
const char* cue_name(Cue cue);

using Samples = std::vector<int16_t>;

// The cue's samples, the same on every system for a given build.
Samples synth(Cue cue);

// The samples as a WAV file: RIFF, PCM, 16-bit mono at kRate.
std::string encode_wav(const Samples& samples);
// The samples of such a file. False, with *why saying what is wrong, for
// anything else: another format, rate or channel count, a cut-off file,
// no samples or more than kMaxSamples.
bool decode_wav(const std::string& bytes, Samples* out, std::string* why);
// Reads and decodes sfx/NAME.wav; false with *why as above, or naming why
// the file could not be read.
bool read_cue(const std::string& path, Samples* out, std::string* why);

}  // namespace snd
