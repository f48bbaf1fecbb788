// How to play over the game (F1 or H): the game stands still under it, and
// the click or key that closes it reaches nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "game_fixture.h"
#include "shell/how_to_play.h"
#include "world/item.h"

namespace {

using Help = GameTest;

// The game's state a click or key could change.
std::string state() {
  return std::to_string(hours_left) + " " + std::to_string(progress) + " " +
         std::to_string(self_esteem) + " " + std::to_string(standing) + " " +
         std::to_string(item_chair->active) + " " + std::to_string(zoom) + " " +
         std::to_string(view_x) + " " + std::to_string(message_count) + " " +
         std::to_string(alert_shown) + " " + std::to_string(end_screen);
}

TEST_F(Help, OpensOverTheGameAndClosesOnAnyPressThatReachesNothing) {
  steps(3);
  const uint32_t corner = pixel(30, 30);
  struct Case {
    const char* name;
    int open_key;
    std::function<void(plat::HeadlessBackend&)> close;
  };
  const Case cases[] = {
      {"F1, a click on the chair", plat::kKeyF1, [](auto& b) { b.press(plat::kMouseLeft); }},
      {"H, Page Up", plat::kKeyH, [](auto& b) { b.key(plat::kKeyPageUp); }},
      {"F1, another key", plat::kKeyF1, [](auto& b) { b.key(plat::kKeyOther); }},
      // The box is ours: Escape closes it and does not end the game.
      {"H, Escape", plat::kKeyH, [](auto& b) { b.key(plat::kKeyEscape); }},
      {"F1, N once, then a click", plat::kKeyF1,
       [](auto& b) {
         b.key(plat::kKeyN);
         b.press(plat::kMouseLeft);
       }},
      // The press closes the box and ends its frame: the drag goes on in
      // the frames after, with the box gone.
      {"F1, the wheel and a right-drag, then a key", plat::kKeyF1,
       [](auto& b) {
         b.turn_wheel(3);
         b.button(plat::kMouseRight, true);
         b.move_mouse(300, 300);
         b.button(plat::kMouseRight, false);
         b.key(plat::kKeyOther);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    move(137, 116);             // over the chair
    hb_->key(plat::kKeyOther);  // read by nothing while playing
    steps(2);
    const std::string before = state();
    hb_->key(c.open_key);
    steps(1);
    EXPECT_NE(pixel(30, 30), corner) << "no box";
    hb_->advance(5000);  // time passes under the box and spends no hours
    steps(1);
    EXPECT_NE(pixel(30, 30), corner) << "the box went by itself";
    c.close(*hb_);
    steps(1);
    EXPECT_EQ(state(), before);
    steps(2);
    EXPECT_EQ(state(), before) << "a press reached the game after the box closed";
    EXPECT_EQ(pixel(30, 30), corner);
  }
  // The chair still works: the box took only its own click.
  ASSERT_TRUE(click(137, 116));
  EXPECT_EQ(item_chair->active, 1);
}

// N twice in the box gives the run up for a new one; the best score stays.
TEST_F(Help, NTwiceStartsANewRun) {
  ASSERT_TRUE(click(137, 116));  // he sits down
  ASSERT_EQ(item_chair->active, 1);
  hours_left = 30;
  hiscore = 777;
  hb_->key(plat::kKeyH);
  steps(1);
  // The box's last line, where it asks again.
  const auto last_line = [&] {
    uint64_t h = 0;
    for (int y = 420; y < 476; ++y)
      for (int x = 20; x < 620; ++x) h = h * 31 + pixel(x, y);
    return h;
  };
  const uint64_t asked_before = last_line();
  hb_->key(plat::kKeyN);
  ASSERT_TRUE(step());
  EXPECT_NE(last_line(), asked_before) << "the box does not ask again";
  EXPECT_EQ(hours_left, 30);
  hb_->key(plat::kKeyN);
  ASSERT_TRUE(step());
  EXPECT_EQ(hours_left, kDeadlineHours);
  EXPECT_EQ(item_chair->active, 0);
  EXPECT_EQ(hiscore, 777);
}

// Every key of the keys' table is named in How to play.
TEST(HowToPlay, NamesEveryKeyOfTheTable) {
  const std::string_view text = how_to_play_text();
  for (int i = 0; i < kKeyUseCount; ++i) {
    std::string_view keys = kKeyUses[i].keys;
    while (!keys.empty()) {
      const size_t comma = keys.find(", ");
      const std::string_view key = keys.substr(0, comma);
      EXPECT_NE(text.find(key), std::string_view::npos) << key << " (" << kKeyUses[i].does << ")";
      keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 2);
    }
  }
}

// The README's table of keys is the table, row for row.
TEST(HowToPlay, TheReadmeListsTheKeysOfTheTable) {
  std::ifstream in("README.md");
  ASSERT_TRUE(in);
  std::vector<std::string> rows;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    const size_t bar = line.find("| ");
    if (line.find("| keys | what they do |") != std::string::npos) {
      inside = true;
    } else if (inside && line.find("|---") != std::string::npos) {
      continue;
    } else if (inside && bar == std::string::npos) {
      break;
    } else if (inside) {
      rows.push_back(line.substr(bar));
    }
  }
  ASSERT_EQ(int(rows.size()), kKeyUseCount);
  for (int i = 0; i < kKeyUseCount; ++i)
    EXPECT_EQ(rows[size_t(i)],
              std::string("| ") + kKeyUses[i].keys + " | " + kKeyUses[i].does + " |");
}

// The text fits the box: 72 columns of the 8-pixel font, 25 lines.
TEST(HowToPlay, FitsTheBox) {
  const std::string_view text = how_to_play_text();
  ASSERT_FALSE(text.empty());
  int lines = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    EXPECT_LE(end - at, 72u) << text.substr(at, end - at);
    ++lines;
    at = end + 1;
  }
  EXPECT_LE(lines, 25);
}

}  // namespace
