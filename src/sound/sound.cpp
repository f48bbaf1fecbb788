/*
 * Makes each cue from arithmetic alone and moves samples to and from WAV bytes. synth() sets up a
 * Mix of fixed length, adds tones and noise bursts into its buffer, where overlapping sounds sum,
 * and has samples() turn the result into 16-bit values. encode_wav() puts a 44-byte header before
 * such samples. read_cue() bounds a file's size, loads it whole and leaves the checking to
 * decode_wav(), which refuses samples in a format other than the one encode_wav() writes.
 */
#include "sound/sound.h"

#include <cmath>
#include <cstring>

#include "draw/file_reader.h"

namespace snd {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine of our own (the phase in turns): the same samples whatever the
// system's math library rounds to.
double sine(double turns) {
  double t = turns - std::floor(turns);            // [0, 1)
  double x = (t < 0.5 ? t : t - 1.0) * 2.0 * kPi;  // [-pi, pi)
  // Folds the angle into [-pi/2, pi/2], where the short series below is accurate, using sin(pi -
  // x) = sin(x). For 0.375 turns x is 0.75 pi, which folds to pi/4.
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  const double x2 = x * x;
  // The Taylor series up to x^11 in nested form. The first term left out is below 1e-7 at pi/2,
  // far less than one 16-bit step.
  return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

// A cue being mixed, in seconds and amplitudes of 1.0 full scale.
class Mix {
 public:
  // Plain arithmetic, no exp() or pow(): the files are the same bytes from
  // every compiler and library.
  static double envelope(size_t i, size_t n, int sharp, double rise) {
    // Needs i < n, as the subtraction is unsigned; the loops of tone() and noise() see to that,
    // and with n = 0 they never call this.
    const double left = double(n - i) / double(n);
    double e = 1.0;
    for (int k = 0; k < sharp; ++k) e *= left;
    // The + 1 keeps the divisor below from being zero. A rise of 0.004 s gives 88.2, so 89
    // samples: sample 0 is silent, which avoids a click, and sample 44 is at 44/89 of the fade's
    // value.
    const size_t up = size_t(rise * kRate) + 1;
    return i < up ? e * double(i) / double(up) : e;
  }

  explicit Mix(double seconds) : s_(size_t(seconds * kRate), 0.0) {}

  // A tone with two overtones (each `bright` times the one below), its
  // pitch gliding to `freq_end` when given: a 4 ms attack, then it dies
  // away as (1 - t / len) to the power `sharp`.
  void tone(double at, double len, double freq, double amp, int sharp, double bright = 0.0,
            double freq_end = 0.0) {
    if (freq_end <= 0) freq_end = freq;
    // A sound that runs past the end of the mix is cut there by the loop's second condition, not
    // wrapped or grown.
    const size_t first = size_t(at * kRate), n = size_t(len * kRate);
    double phase = 0.0;
    for (size_t i = 0; i < n && first + i < s_.size(); ++i) {
      const double f = freq + (freq_end - freq) * double(i) / double(n);
      // The phase is summed sample by sample, so it stays continuous while the pitch glides; the
      // overtones are multiples of it and stay in step.
      phase += f / kRate;
      const double v = sine(phase) + bright * sine(2 * phase) + bright * bright * sine(3 * phase);
      s_[first + i] += amp * envelope(i, n, sharp, 0.004) * v;
    }
  }

  // Noise, low-passed by `smooth` (0: none, towards 1: duller), shaped as
  // a tone is but rising over its first `rise` seconds.
  void noise(double at, double len, double amp, int sharp, double smooth, double rise = 0.001) {
    const size_t first = size_t(at * kRate), n = size_t(len * kRate);
    double low = 0.0;
    for (size_t i = 0; i < n && first + i < s_.size(); ++i) {
      // Relies on unsigned wrap-around. The low bits of such a generator repeat quickly, so the
      // next line drops the lowest eight and maps the other 24 to [-1, 1).
      seed_ = seed_ * 1103515245u + 12345u;
      const double white = double(int32_t(seed_ >> 8) - (1 << 23)) / double(1 << 23);
      low = smooth * low + (1 - smooth) * white;
      s_[first + i] += amp * envelope(i, n, sharp, rise) * low;
    }
  }

  Samples samples() const {
    Samples out(s_.size());
    for (size_t i = 0; i < s_.size(); ++i) {
      // Rounds to the nearest step, then clamps before the cast, since a sum of sounds can pass
      // full scale and converting an out-of-range double is undefined. A value of 0.5 becomes
      // 16384.
      double v = std::floor(s_[i] * 32767.0 + 0.5);
      out[i] = int16_t(v > 32767 ? 32767 : v < -32767 ? -32767 : v);
    }
    return out;
  }

 private:
  std::vector<double> s_;
  // Each Mix starts from the same seed, so a cue's noise does not depend on what was made before;
  // bursts within one cue carry the sequence on and differ.
  uint32_t seed_ = 2463534242u;
};

// In the order of Cue, which indexes it: a new cue needs its name at the same place.
constexpr const char* kNames[kCueCount] = {
    "hour", "bell",  "visitor", "updates", "warning", "coffee",
    "meal", "sleep", "wake",    "work",    "win",     "loss",
};

// Least significant byte first, as WAV wants: 22050 (0x5622) is written as 22 56 00 00.
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i) & 0xFF));
}
void put16(std::string& s, uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8 & 0xFF));
}
// The caller must have checked that four bytes follow `at`. The uint8_t cast stops a signed char
// from spreading its sign over the higher bytes.
uint32_t get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(s[at + size_t(i)]);
  return v;
}
uint32_t get16(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8;
}

}  // namespace

const char* cue_name(Cue cue) {
  const int i = int(cue);
  return i >= 0 && i < kCueCount ? kNames[i] : "";
}

// A value that is no cue, kCount included, gives empty samples.
Samples synth(Cue cue) {
  switch (cue) {
    case Cue::kHour: {
      // Short enough to pass unnoticed when hours go by in a row.
      Mix m(0.07);
      m.noise(0, 0.02, 0.25, 4, 0.2);
      m.tone(0, 0.07, 2300, 0.25, 6, 0.3);
      return m.samples();
    }
    case Cue::kBell: {
      Mix m(0.9);
      m.tone(0.0, 0.45, 659.3, 0.35, 2, 0.35);
      // Starts 0.07 s before the first tone ends, so the two overlap, and ends exactly with the
      // mix at 0.9 s.
      m.tone(0.38, 0.52, 523.3, 0.35, 2, 0.35);
      return m.samples();
    }
    case Cue::kVisitor: {
      Mix m(0.3);
      m.noise(0.0, 0.03, 0.35, 3, 0.5);
      m.noise(0.12, 0.04, 0.3, 3, 0.6);
      m.tone(0.12, 0.18, 180, 0.25, 3, 0.5);
      return m.samples();
    }
    case Cue::kUpdates: {
      Mix m(0.5);
      for (int i = 0; i < 3; ++i) m.tone(0.15 * i, 0.13, 988.0 - 180.0 * i, 0.22, 1, 0.6);
      return m.samples();
    }
    case Cue::kWarning: {
      Mix m(0.8);
      // Each tone lasts 0.18 s of its 0.2 s slot, leaving a short gap between 880 and 660 Hz.
      for (int i = 0; i < 4; ++i) m.tone(0.2 * i, 0.18, i % 2 ? 660 : 880, 0.25, 1, 0.5);
      return m.samples();
    }
    case Cue::kCoffee: {
      Mix m(0.6);
      // The long rise works against the linear fade, so the noise swells to its loudest at about
      // 0.25 s.
      m.noise(0.0, 0.5, 0.3, 1, 0.85, 0.35);
      m.tone(0.48, 0.1, 1400, 0.2, 4, 0.2);
      return m.samples();
    }
    case Cue::kMeal: {
      Mix m(0.45);
      m.tone(0.0, 0.2, 1046.5, 0.25, 2, 0.2);
      m.tone(0.12, 0.33, 1318.5, 0.25, 2, 0.2);
      return m.samples();
    }
    case Cue::kSleep: {
      Mix m(0.6);
      m.tone(0.0, 0.6, 520, 0.3, 1, 0.2, 260);
      return m.samples();
    }
    case Cue::kWake: {
      Mix m(0.4);
      m.tone(0.0, 0.4, 300, 0.3, 1, 0.2, 640);
      return m.samples();
    }
    case Cue::kWork: {
      Mix m(0.35);
      for (int i = 0; i < 5; ++i) m.noise(0.07 * i, 0.03, 0.3, 4, 0.3 + 0.1 * (i % 3));
      return m.samples();
    }
    case Cue::kWin: {
      Mix m(0.95);
      const double notes[4] = {523.3, 659.3, 784.0, 1046.5};
      for (int i = 0; i < 4; ++i)
        m.tone(0.12 * i, i == 3 ? 0.59 : 0.2, notes[i], 0.22, i == 3 ? 2 : 1, 0.3);
      return m.samples();
    }
    case Cue::kLoss: {
      Mix m(0.95);
      const double notes[3] = {392.0, 311.1, 261.6};
      // Only the last note glides, from 261.6 down to 240 Hz; a 0 for the others means a steady
      // pitch.
      for (int i = 0; i < 3; ++i)
        m.tone(0.22 * i, i == 2 ? 0.51 : 0.24, notes[i], 0.25, 1, 0.4, i == 2 ? 240 : 0);
      return m.samples();
    }
    case Cue::kCount:
      break;
  }
  return {};
}

std::string encode_wav(const Samples& samples) {
  const uint32_t data = uint32_t(samples.size() * 2);
  std::string s;
  s.reserve(44 + data);
  s += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44: 1543 samples are 3086
  // bytes of data and give 3122.
  put32(s, 36 + data);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, 1);  // mono
  put32(s, kRate);
  put32(s, kRate * 2);
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, data);
  for (int16_t v : samples) put16(s, uint16_t(v));
  return s;
}

// Walks the chunks and skips unknown ones. *out is touched only once all checks have passed, so a
// failure leaves it as it was; `why` may be null.
bool decode_wav(const std::string& b, Samples* out, std::string* why) {
  const auto fail = [why](const char* what) {
    if (why) *why = what;
    return false;
  };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return fail("not a WAV file");
  bool format_seen = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t len = get32(b, at + 4);
    const size_t body = at + 8;
    if (b.compare(at, 4, "fmt ") == 0) {
      if (len < 16 || body + 16 > b.size()) return fail("its format is cut off");
      if (get16(b, body) != 1 || get16(b, body + 2) != 1 || get32(b, body + 4) != kRate ||
          get16(b, body + 14) != 16)
        return fail("not 16-bit mono PCM at 22050 Hz");
      format_seen = true;
    } else if (b.compare(at, 4, "data") == 0) {
      if (!format_seen) return fail("its samples come before their format");
      if (len > b.size() - body) return fail("its samples are cut off");
      // An odd last byte is dropped: a length of 5 gives 2 samples.
      const size_t n = len / 2;
      if (n == 0) return fail("it holds no samples");
      if (n > size_t(kMaxSamples)) return fail("it is too long for a cue");
      out->resize(n);
      for (size_t i = 0; i < n; ++i) (*out)[i] = int16_t(get16(b, body + 2 * i));
      return true;
    }
    // Compared with what is left, not by adding to `at`, so a huge length cannot wrap the position
    // round.
    if (len > b.size() - body) break;
    // Chunks are padded to an even length: one of 5 bytes is followed by a pad byte.
    at = body + len + (len & 1);
  }
  return fail(format_seen ? "it holds no samples" : "it has no format");
}

bool read_cue(const std::string& path, Samples* out, std::string* why) {
  draw::FileReader f;
  std::string err;
  if (!f.open(path, &err)) {
    if (why) *why = err;
    return false;
  }
  // Anything past a header and the longest cue is not ours.
  if (f.size() > uint64_t(kMaxSamples) * 2 + 1024) {
    // Refused before the buffer is allocated; the limit comes to 89224 bytes.
    if (why) *why = "it is too long for a cue";
    return false;
  }
  std::string bytes(size_t(f.size()), '\0');
  if (!f.read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), &err)) {
    if (why) *why = err.empty() ? "it was cut short while read" : err;
    return false;
  }
  return decode_wav(bytes, out, why);
}

}  // namespace snd
