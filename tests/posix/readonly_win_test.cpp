// A whole won run in a working folder that refuses the high-score file: the
// win and its score stand, the best score rises in memory, nothing is said
// and nothing is written.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "rules/rules_fixture.h"

namespace {

namespace fs = std::filesystem;

class ReadOnlyFolder : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Loaded: the folder holds nothing but what the test puts there.
    fs::remove("gfx");
    fs::remove("sfx");
    // Mode 555 stops everyone but root; root is stopped by a folder under
    // the file's name, which reads as no best score and is never replaced.
    fs::create_directory(kHighscoreFile);
    ASSERT_EQ(chmod(scratch_.path().c_str(), 0555), 0);
  }
};

TEST_F(ReadOnlyFolder, WonRunKeepsItsScoreInMemory) {
  ASSERT_FALSE(write_hiscore(1)) << "the folder can be written";
  hiscore = read_hiscore();
  ASSERT_EQ(hiscore, 0);

  // Seated with the computer on, six work orders of three quiet hours.
  click_chair();
  click_workstation();
  for (int order = 0; order < 6; ++order) {
    SCOPED_TRACE(order);
    ASSERT_EQ(game_won, 0);
    if (!active_menu) click_workstation();
    for (int hour = 0; hour < 3; ++hour) {
      expect(quiet());
      expect(no_updates());
    }
    run_menu_entry(0);  // "Get work done (3 hours)"
    EXPECT_EQ(last_message(), "Worked for 3 hours.");
  }

  // 21 + 19 + 18 + 17 + 15 + 14 percent; self esteem is 50 after the first
  // order, 20 after the second and 0 from then on: 21·50 + 40·20 = 1850,
  // then 30 hours left add 1850·30/48.
  EXPECT_EQ(game_won, 1);
  EXPECT_EQ(deadline_reached, 0);
  EXPECT_EQ(progress, 100);
  EXPECT_EQ(hours_left, 30);
  EXPECT_EQ(score, 1850 + 1850 * 30 / 48);
  EXPECT_EQ(alert_shown, 1);
  EXPECT_EQ(alert_text, "SCORE: " + std::to_string(score));
  EXPECT_EQ(hiscore, score);
  EXPECT_EQ(panel_lines.at(0), "WE BEAT THE GAME :3");
  EXPECT_EQ(last_message(), "Worked for 3 hours.");  // and no word about the file
  EXPECT_TRUE(fs::is_directory(kHighscoreFile));
  EXPECT_TRUE(fs::is_empty(kHighscoreFile));
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()), 1);
}

}  // namespace
