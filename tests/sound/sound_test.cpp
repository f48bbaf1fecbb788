// The cues as made and as kept in WAV files.
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

// Checks the samples of each cue as synthesised, with no file involved.
TEST(Cues, AreShortAudibleAndEndInSilence) {
  std::set<std::string> names;
  for (int i = 0; i < snd::kCueCount; ++i) {
    const auto cue = snd::Cue(i);
    SCOPED_TRACE(snd::cue_name(cue));
    names.insert(snd::cue_name(cue));
    const snd::Samples s = snd::synth(cue);
    ASSERT_FALSE(s.empty());
    EXPECT_LT(s.size(), size_t(snd::kRate));  // under a second
    if (cue == snd::Cue::kHour) {
      // The hour's tick has a tighter limit than the rest, a fifth of a second.
      EXPECT_LT(s.size(), size_t(snd::kRate / 5));
    }
    int peak = 0;
    // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 3000);   // heard
    EXPECT_LT(peak, 32767);  // never clipped
    // No click where it stops.
    EXPECT_LT(std::abs(int(s.back())), 200);
  }
  // The set drops duplicates, so two cues sharing a name would leave it smaller than kCueCount.
  EXPECT_EQ(names.size(), size_t(snd::kCueCount));  // a file each
}

TEST(Wav, RoundTrips) {
  const snd::Samples s = snd::synth(snd::Cue::kBell);
  snd::Samples back;
  std::string why;
  ASSERT_TRUE(snd::decode_wav(snd::encode_wav(s), &back, &why)) << why;
  EXPECT_EQ(back, s);
}

TEST(Wav, TurnsAwayWhatIsNotACue) {
  const std::string good = snd::encode_wav(snd::Samples(100, 7));
  // Overwrites bytes in place and keeps the length, so such a case differs from a good file in one
  // field only.
  const auto with = [&](size_t at, const std::string& bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  // "samples cut off" leaves the length field alone, so it promises ten bytes more than follow;
  // "header only" ends before that field, at 36 of 40.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not RIFF", with(0, "RIFX")},
      {"stereo", with(22, std::string("\2\0", 2))},
      {"another rate", with(24, std::string("\x44\xAC\0\0", 4))},
      {"8-bit", with(34, std::string("\x08\0", 2))},
      {"samples cut off", good.substr(0, good.size() - 10)},
      {"no samples", with(40, std::string(4, '\0'))},
      {"header only", good.substr(0, 36)},
      {"too long", with(40, std::string("\xFF\xFF\xFF\x7F", 4))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    snd::Samples out;
    std::string why;
    EXPECT_FALSE(snd::decode_wav(c.bytes, &out, &why));
    // A refusal must also give its reason.
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
