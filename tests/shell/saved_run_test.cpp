// A saved run goes on as if never left: after random play, a save, and a
// new page at the same tick that restores it, the state, the first frame
// and the frames of the same random input after it are those of the run
// that went on. A damaged save, one of another build or of an ended run
// gives a fresh run, and no save touches the best score.
#include "shell/saved_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "rules/actions.h"
#include "run_trace.h"
#include "shell/view.h"
#include "ui/alert.h"

namespace {

using namespace run_trace;

class SavedRun : public GameTest {
 protected:
  void play(uint32_t seed, int frames) {
    RandomInput mess(seed);
    for (int i = 0; i < frames; ++i) {
      mess.script(*hb_);
      ASSERT_TRUE(step());
    }
  }
  // A new page: a new context at `tick`, the game started on it.
  void reload(uint32_t tick) {
    auto b = std::make_unique<plat::HeadlessBackend>();
    b->set_ticks(tick);
    hb_ = b.get();
    plat::init(std::move(b));
    std::string error;
    ASSERT_TRUE(start_up(&error)) << error;
  }
};

TEST_F(SavedRun, GoesOnAsTheRunThatWentOn) {
  // Saved in the study, the kitchen and the hall; with the feed
  // full, an alert up, a menu open. The play after spends hours, so the
  // chance draws of the hours are compared too.
  struct Setup {
    uint32_t seed;
    const char* open;
    uint32_t then;  // the seed of the play after
  };
  for (const Setup& s : {Setup{2, "", 4}, Setup{1, "alert", 4}, Setup{5, "menu", 3}}) {
    SCOPED_TRACE(s.seed);
    reload(start_ticks_);
    play(s.seed, 300);
    ASSERT_TRUE(run_worth_keeping());
    ASSERT_LT(hours_left, kDeadlineHours);
    if (std::string(s.open) == "alert") TAlert::show("I can't afford it");
    if (std::string(s.open) == "menu") {
      ASSERT_TRUE(standing);
      click_fridge();
      ASSERT_TRUE(active_menu);
    }
    // The pointer, buttons and wheel as the new page finds them, and the
    // save made a little after the last frame: both runs' next frames come
    // at once, on the schedule a late frame restarts.
    plat::input().reset();
    note_wheel();
    const uint32_t at = hb_->ticks() + 40;
    hb_->set_ticks(at);
    const std::string saved = save_run(at);
    const int hours = hours_left;
    const Trace on = trace(*hb_, 100, s.then);
    ASSERT_LT(hours_left, hours);

    reload(at);
    std::string why;
    ASSERT_TRUE(restore_run(saved, at, &why)) << why;
    const Trace back = trace(*hb_, 100, s.then);

    expect_same(back, on);
  }
}

TEST_F(SavedRun, TicksAreRebasedToTheNewClock) {
  play(99, 120);
  ASSERT_GT(message_count, 0);
  const uint32_t at = hb_->ticks();
  const Feed feed = messages;
  const int clicked_at = item_chair->clicktime;
  const std::string saved = save_run(at);

  reload(5000);  // a new page's clock is far behind the old one's
  std::string why;
  ASSERT_TRUE(restore_run(saved, 5000, &why)) << why;
  for (int i = 0; i < message_count; ++i)
    EXPECT_EQ(uint32_t(messages[i].millisec), uint32_t(feed[size_t(i)].millisec) - at + 5000);
  EXPECT_EQ(uint32_t(item_chair->clicktime), uint32_t(clicked_at) - at + 5000);
}

TEST_F(SavedRun, BadSavesStartAFreshRunAndLeaveTheBestScore) {
  { std::ofstream("highscore.txt") << "321\r\n"; }
  play(5, 150);
  const uint32_t at = hb_->ticks();
  const std::string good = save_run(at);
  ASSERT_GT(hours_left, 40);  // so that 99 % progress is out of reach
  game_won = 1;
  const std::string won = save_run(at);
  game_won = 0;
  hiscore = 99999;
  const std::string higher = save_run(at);

  const std::string tag = run_build_tag();
  std::string other = good;
  other.replace(other.find(tag), tag.size(), "1-0123456789abcdef");
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 1;
  // Bodies the checksum would stop, sealed anew: the reader's own checks.
  const std::string body = good.substr(good.find('\n') + 1);
  const auto with = [&](const std::string& row, const std::string& value) {
    std::string b = body;
    const size_t from = b.find("\n" + row + " ") + 2 + row.size();
    b.replace(from, b.find('\n', from) - from, value);
    return seal_run(b);
  };

  const auto many = [](const std::string& entry, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += " " + entry;
    return out;
  };

  struct Case {
    const char* what;
    std::string text;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"empty", "", "damaged"},
      {"garbage", "\x01\xff not a save at all\n\n", "damaged"},
      {"cut short", good.substr(0, good.size() * 2 / 3), "damaged"},
      {"a byte flipped", flipped, "damaged"},
      {"another build", other, "from another build"},
      {"an ended run", won, "of an ended run"},
      {"a menu past the end", with("active_menu", "1 5:title 0 200"), "damaged"},
      {"a string past the end", with("alert_text", "99999:x"), "damaged"},
      {"a room of no run", with("current_room", "9"), "damaged"},
      {"a feed past its slots", with("message_count", "25"), "damaged"},
      {"a float no number", with("zoom", "2143289344"), "damaged"},
      {"more after the end", seal_run(body + "x"), "damaged"},
      // Values no run reaches: each could raise the best score past what
      // play from there can score, or break the frame.
      {"a score past reach", with("score", "2147483647"), "damaged"},
      {"progress no hours spent could make", with("progress", "99"), "damaged"},
      {"self esteem past 100", with("self_esteem", "101"), "damaged"},
      {"hours past the deadline's", with("hours_left", "2147483647"), "damaged"},
      {"hours below none", with("hours_left", "-100"), "damaged"},
      {"money past any ring", with("economy", "2147483647"), "damaged"},
      {"caffeine past 100", with("caffeine", "101"), "damaged"},
      {"a zoom of 0", with("zoom", "0"), "damaged"},
      {"a negative zoom", with("zoom", "3216031744"), "damaged"},
      {"work done in his sleep", with("sleeping_action", "1"), "damaged"},
      {"a visitor of no row", with("visitor", "4"), "damaged"},
      {"a menu of the game's title running other things",
       with("active_menu", "1 8:Do what? -1 3" + many("4:Work 1", 3)), "damaged"},
      {"a menu of 256 rows", with("active_menu", "1 8:Do what? -1 256" + many("4:Work 1", 256)),
       "damaged"},
      {"an alert not the game's", with("alert_text", "7:You won"), "damaged"},
      {"a panel not the game's", with("panel_lines", "1 7:You won"), "damaged"},
  };
  const uint32_t tick = at + 1000;
  hb_->set_ticks(tick);
  start_run();
  const std::string fresh = state_text();
  ASSERT_EQ(hiscore, 321);
  for (const Case& c : cases) {
    hb_->set_ticks(tick);
    std::string why;
    EXPECT_FALSE(restore_run(c.text, tick, &why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
    EXPECT_EQ(state_text(), fresh) << c.what;
  }

  std::string why;
  ASSERT_TRUE(restore_run(higher, tick, &why)) << why;
  EXPECT_EQ(hiscore, 321);
  std::ifstream in("highscore.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "321\r");
}

// The reader takes only the game's own texts, from a list beside it: every
// text the rules (and the shell's feed lines) can post must be in it, or a
// run that shows the new text could never be taken back.
TEST(SavedRunTexts, EveryTextTheRulesPostIsKnown) {
  const char* const files[] = {"src/rules/actions.cpp", "src/rules/events.cpp",
                               "src/rules/needs.cpp",   "src/rules/alerts.cpp",
                               "src/rules/ending.cpp",  "src/rules/ending.h",
                               "src/shell/saved_run.h", "src/shell/sound.h"};
  int literals = 0;
  for (const char* file : files) {
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("#include", 0) == 0 || line.find("static_assert") != std::string::npos)
        continue;
      const size_t comment = line.find("//");
      for (size_t at = line.find('"'); at != std::string::npos && at < comment;
           at = line.find('"', at + 1)) {
        size_t end = at + 1;
        while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
        const std::string text = line.substr(at + 1, end - at - 1);
        at = end;
        if (text.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) continue;
        if (text.ends_with(".txt")) continue;  // a file's name
        ++literals;
        EXPECT_TRUE(own_text_holds(text)) << file << ": \"" << text << "\"";
      }
    }
  }
  EXPECT_GT(literals, 40);
  EXPECT_FALSE(own_text_holds("You won a car"));
}

}  // namespace
