#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "rules_fixture.h"

namespace {

namespace fs = std::filesystem;

// The fixture works in a fresh folder, so each test's "highscore.txt" is its
// own.
class Ending : public RulesTest {
 protected:
  static void write_file(const std::string& bytes) {
    std::ofstream(kHighscoreFile, std::ios::binary) << bytes;
  }
  static std::string file_bytes() {
    std::ifstream in(kHighscoreFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A work order of 3 quiet hours that gains 18 with self esteem 50 after.
  void work_gaining_18() {
    fatigue = 35;
    starvation = 31;
    caffeine = 75;
    self_esteem = 80;
    quiet_hours(3);
    work_hours(3);
  }
};

TEST_F(Ending, FinalScore) {
  score = 10000;
  hours_left = 12;
  economy = 50;
  finish_game();
  EXPECT_EQ(game_won, 1);
  EXPECT_EQ(score, 12550);
  EXPECT_EQ(hiscore, 12550);
  EXPECT_EQ(alert_text, "SCORE: 12550");
  EXPECT_EQ(file_bytes(), "12550\r\n");
}

TEST_F(Ending, WonThroughWork) {
  hours_left = 20;
  progress = 90;
  work_gaining_18();
  EXPECT_EQ(progress, 100);
  EXPECT_EQ(game_won, 1);
  // 108 · 50, plus 17/48 of it.
  EXPECT_EQ(score, 5400 + 5400 * 17 / 48);
  EXPECT_EQ(panel_lines.at(0), "WE BEAT THE GAME :3");
}

// The last hour reaches the deadline, the win check still holds at 0.
TEST_F(Ending, WinWithNoHourLeft) {
  hours_left = 3;
  progress = 95;
  work_gaining_18();
  EXPECT_EQ(deadline_reached, 1);
  EXPECT_EQ(game_won, 1);
  EXPECT_EQ(progress, 100);
  EXPECT_EQ(score, 113 * 50);  // no time bonus
  EXPECT_EQ(alert_text, "SCORE: 5650");
  EXPECT_EQ(panel_lines.at(0), "WE BEAT THE GAME :3");
}

// He falls asleep in the last hour of the order that wins: the score alert
// wakes him, and the panel keeps the won row.
TEST_F(Ending, WinWhileFallingAsleepInTheLastHour) {
  hours_left = 3;
  progress = 95;
  fatigue = 72;  // 87 after three hours, past 90 in the fourth
  starvation = 31;
  quiet_hours(3);
  work_hours(4);
  EXPECT_EQ(hours_left, 0);
  EXPECT_EQ(progress, 100);
  EXPECT_EQ(game_won, 1);
  EXPECT_EQ(asleep, 0);
  EXPECT_EQ(alert_text, "SCORE: " + std::to_string(score));
  EXPECT_EQ(panel_lines.at(0), "WE BEAT THE GAME :3");
}

TEST_F(Ending, NoWinOnceTheDeadlineHasPassed) {
  hours_left = 2;
  progress = 95;
  work_gaining_18();
  EXPECT_EQ(hours_left, -1);
  EXPECT_EQ(game_won, 0);
  EXPECT_EQ(progress, 113);
  EXPECT_EQ(alert_text, "Game over");
  EXPECT_EQ(hiscore, 0);
  EXPECT_FALSE(fs::exists(kHighscoreFile));  // a lost run never writes
}

TEST_F(Ending, OnlyABetterScoreRewritesTheFile) {
  write_file("5650 kept\r\n");
  hiscore = read_hiscore();
  ASSERT_EQ(hiscore, 5650);
  score = 5650;
  hours_left = 0;
  finish_game();
  EXPECT_EQ(file_bytes(), "5650 kept\r\n");

  fresh_game();
  hiscore = 5650;
  score = 5651;
  hours_left = 0;
  finish_game();
  EXPECT_EQ(file_bytes(), "5651\r\n");
  EXPECT_EQ(read_hiscore(), 5651);
}

TEST_F(Ending, NegativeScoreWritten) {
  hiscore = -100;
  score = -7;
  hours_left = 0;
  finish_game();
  EXPECT_EQ(file_bytes(), "-7\r\n");
  EXPECT_EQ(read_hiscore(), -7);
}

// The folder refuses the file (this holds for root too): nothing is written,
// nothing is said, and the best score still rises in memory.
TEST_F(Ending, UnwritableFileSkippedSilently) {
  fresh_game();
  fs::create_directory(kHighscoreFile);
  hiscore = 300;
  score = 400;
  hours_left = 0;
  finish_game();
  EXPECT_EQ(hiscore, 400);
  EXPECT_EQ(alert_text, "SCORE: 400");
  EXPECT_EQ(message_count, 0);
  EXPECT_TRUE(fs::is_directory(kHighscoreFile));
  fs::remove_all(kHighscoreFile);
}

TEST_F(Ending, MissingFileReadsZero) {
  EXPECT_EQ(read_hiscore(), 0);
  fs::create_directory(kHighscoreFile);
  EXPECT_EQ(read_hiscore(), 0);
}

// The file's bytes as they come, through the reader the game uses.
TEST_F(Ending, HighscoreFileRead) {
  struct Case {
    std::string bytes;
    int want;
  };
  const std::string mb(1 << 20, 'x');
  const Case cases[] = {
      {"42", 42},
      {"42\r\n", 42},
      {"42\n", 42},
      {"4\r2", 42},  // every 13 is dropped
      {" -7", -7},
      {"\t +5", 5},
      {"%101", 5},
      {"-%101", -5},
      {"%102", 2},
      {"$ff", 255},
      {"$FF", 255},
      {"$fg", 15},
      {"12abc", 12},
      {"0042", 42},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"$", 0},
      {"%", 0},
      {"+-5", 0},
      {"- 5", 0},
      {"$-1", 0},
      {"12345678901", 0},
      {"2147483647", INT_MAX},
      {"2147483648", 0},
      {"-2147483648", INT_MIN},
      {"-2147483649", 0},
      {"$7FFFFFFF", INT_MAX},
      {"$80000000", 0},
      {"-$80000000", INT_MIN},
      {"%" + std::string(31, '1'), INT_MAX},
      {"%1" + std::string(31, '0'), 0},
      {"000000000000000000042", 42},
      {"42" + mb, 42},
      {std::string(1 << 20, '9'), 0},
      {std::string(200, ' ') + "42", 42},
      {std::string(1 << 20, ' ') + "42", 0},  // only the first 256 bytes are read
      {std::string("4\0"
                   "2",
                   3),
       4},
      {std::string("\0"
                   "42",
                   3),
       0},
      {"\xff"
       "42",
       0},
      {"42\xff", 42},
      {"7\nhello", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size() > 40 ? c.bytes.substr(0, 40) + "..." : c.bytes);
    write_file(c.bytes);
    EXPECT_EQ(read_hiscore(), c.want);
  }
}

}  // namespace
