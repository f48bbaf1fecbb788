// The sound as the game plays it on the null backend: each event's cue,
// the M key and its remembered choice, and cue files that cannot be read.
#include "shell/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "rules/happenings.h"
#include "ui/message_feed.h"

namespace {

namespace fs = std::filesystem;

// GameTest's fixture, with a second start added so that a test can look at what one session leaves
// for the next.
class Sound : public GameTest {
 protected:
  // The backend records cues as plain ints, so a list of cues is turned into ints to compare with
  // played() as a whole, order and length included.
  std::vector<int> cues(std::initializer_list<snd::Cue> list) {
    std::vector<int> out;
    for (snd::Cue c : list) out.push_back(int(c));
    return out;
  }
  // A fresh start in the same folder, as the next session would be.
  void restart() {
    // TearDown() is not run in between, so what the last session saved is still there for SetUp()
    // to find.
    plat::shutdown();
    GameTest::SetUp();
  }
};

TEST_F(Sound, EachEventPlaysItsCueOnceInOrder) {
  const struct {
    GameEvent event;
    snd::Cue cue;
  } table[] = {
      {GameEvent::kHourPassed, snd::Cue::kHour},
      {GameEvent::kDoorBell, snd::Cue::kBell},
      {GameEvent::kVisitorLetIn, snd::Cue::kVisitor},
      {GameEvent::kUpdates, snd::Cue::kUpdates},
      {GameEvent::kDeadlineWarning, snd::Cue::kWarning},
      {GameEvent::kCoffeeMade, snd::Cue::kCoffee},
      {GameEvent::kMealEaten, snd::Cue::kMeal},
      {GameEvent::kFellAsleep, snd::Cue::kSleep},
      {GameEvent::kWokeUp, snd::Cue::kWake},
      {GameEvent::kWorkDone, snd::Cue::kWork},
      {GameEvent::kWon, snd::Cue::kWin},
      {GameEvent::kLost, snd::Cue::kLoss},
  };
  // An event added to the game without a row here stops the build.
  static_assert(std::size(table) == size_t(kGameEventCount));
  for (const auto& row : table) {
    SCOPED_TRACE(snd::cue_name(row.cue));
    EXPECT_EQ(cue_of(row.event), row.cue);
    const size_t before = hb_->played().size();
    emit(row.event);
    // One frame is enough to play the cue; the second would show it being played again.
    steps(2);
    ASSERT_EQ(hb_->played().size(), before + 1);
    EXPECT_EQ(hb_->played().back(), int(row.cue));
  }
  // Several in one frame keep their order; three hours at once tick once.
  const size_t before = hb_->played().size();
  // Five events go into one frame and three cues come out: the repeated hours merge, the others
  // stay apart.
  for (GameEvent e : {GameEvent::kHourPassed, GameEvent::kHourPassed, GameEvent::kHourPassed,
                      GameEvent::kWorkDone, GameEvent::kWon})
    emit(e);
  steps(1);
  // Counting from `before` leaves out the cues the table's loop has already played.
  EXPECT_EQ(std::vector<int>(hb_->played().begin() + long(before), hb_->played().end()),
            cues({snd::Cue::kHour, snd::Cue::kWork, snd::Cue::kWin}));
}

TEST_F(Sound, MTurnsItOffSaysSoAndIsRememberedAtTheNextStart) {
  ASSERT_TRUE(sound_on());
  hb_->key(plat::kKeyM);
  steps(1);
  EXPECT_FALSE(sound_on());
  EXPECT_EQ(hb_->stops(), 1);
  EXPECT_EQ(messages[0].message, "Sound off (M turns it on again)");
  emit(GameEvent::kCoffeeMade);
  steps(2);
  EXPECT_TRUE(hb_->played().empty());

  // The choice must come from what was kept, as no key is pressed before the check.
  restart();
  EXPECT_FALSE(sound_on());
  emit(GameEvent::kCoffeeMade);
  steps(2);
  EXPECT_TRUE(hb_->played().empty());
  hb_->key(plat::kKeyM);
  steps(1);
  EXPECT_TRUE(sound_on());
  EXPECT_EQ(messages[0].message, "Sound on");
  emit(GameEvent::kCoffeeMade);
  steps(1);
  // Just one coffee: the one emitted while the sound was off is dropped, not held back until it is
  // on again.
  EXPECT_EQ(hb_->played(), cues({snd::Cue::kCoffee}));

  // Turning it on must be kept too, replacing the "off" remembered earlier.
  restart();
  EXPECT_TRUE(sound_on());
}

TEST_F(Sound, ACueFileThatCannotBeReadCostsThatCueAlone) {
  // The test's own copy of sfx/, one file damaged and one gone.
  fs::remove_all("sfx");
  fs::copy(scratch_.home() / "sfx", "sfx");
  // This file is there and begins like a WAV but holds no samples, while win.wav is missing
  // altogether: two different ways to fail.
  std::ofstream("sfx/bell.wav", std::ios::binary | std::ios::trunc) << "RIFF....WAVEjunk";
  fs::remove("sfx/win.wav");
  // The complaints are written during start-up, so the capture has to begin before the restart.
  testing::internal::CaptureStderr();
  restart();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("sfx/bell.wav"), std::string::npos) << err;
  EXPECT_NE(err.find("sfx/win.wav"), std::string::npos) << err;
  // Two line ends mean one line for each bad file and nothing else on stderr.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  for (int i = 0; i < snd::kCueCount; ++i) {
    const bool lost = snd::Cue(i) == snd::Cue::kBell || snd::Cue(i) == snd::Cue::kWin;
    EXPECT_EQ(hb_->has_sound(i), !lost) << snd::cue_name(snd::Cue(i));
  }
  // The bell and the win, both without a sound, surround the coffee, so neither may hold up the
  // rest of the frame's cues.
  for (GameEvent e : {GameEvent::kDoorBell, GameEvent::kCoffeeMade, GameEvent::kWon}) emit(e);
  steps(1);
  EXPECT_EQ(hb_->played(), cues({snd::Cue::kCoffee}));
}

}  // namespace
