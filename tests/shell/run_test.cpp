// Whole runs played through clicks on the real frame code, with the chance
// source scripted: a scripted player looks at the state a player would see
// and clicks what a player would click.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chance_script.h"
#include "commands/commands.h"
#include "game_fixture.h"
#include "rules/ending.h"
#include "rules/events.h"
#include "rules/needs.h"
#include "scratch_dir.h"
#include "shell/view.h"
#include "sound/sound.h"
#include "ui/alert.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"
#include "world/plan.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Run : public GameTest {
 protected:
  // Each test starts its run itself (start()), in a folder of its own.
  void SetUp() override { own_folder(); }

  // Starts the game with the four starting needs drawn as given and every
  // later draw answered by `later` (queued answers per range first).
  void start(int esteem_r, int fatigue_r, int caffeine_r, int starvation_r) {
    auto b = std::make_unique<plat::HeadlessBackend>();
    b->set_ticks(start_ticks_);
    hb_ = b.get();
    plat::init(std::move(b));
    chance_ = ChanceScript();
    for (int r : {esteem_r, fatigue_r, caffeine_r, starvation_r}) chance_.expect({0, 8, r});
    chance_.otherwise([](int lo, int hi) {
      return hi > lo ? lo + 1 : lo;  // no bell, no updates, fresh milk
    });
    chance_.install();
    std::string error;
    ASSERT_TRUE(start_up(&error)) << error;
  }
  void queue(int lo, int hi, int value) { chance_.expect({lo, hi, value}); }

  // A window pixel where only this item of its room draws, found by
  // drawing each item alone the way the hit test places it.
  void aim(TItem* target, int* x, int* y) {
    draw::Canvas c;
    auto coverage = [&](TItem* it) {
      c.set_clear_color(1, 2, 3);
      c.cls();
      float s = 0.5f * zoom;
      c.set_scale(s, s);
      c.image(*it->gfx, float(draw::trunc_to_int((view_x + it->x) * zoom)),
              float(draw::trunc_to_int((view_y + it->y) * zoom)), 0);
      std::vector<bool> on(640 * 480);
      for (int i = 0; i < 640 * 480; ++i) on[size_t(i)] = c.pixels()[i] != 0x010203u;
      return on;
    };
    std::vector<bool> mine = coverage(target);
    std::vector<std::vector<bool>> others;
    for (TItem* it : items)
      if (it != target && it->enabled && it->room == target->room) others.push_back(coverage(it));
    for (int yy = 0; yy < 480; ++yy)
      for (int xx = 0; xx < 400; ++xx) {
        size_t i = size_t(yy * 640 + xx);
        bool alone = mine[i];
        for (const auto& o : others) alone = alone && !o[i];
        if (alone) {
          *x = xx;
          *y = yy;
          return;
        }
      }
    FAIL() << "no free pixel of " << target->label;
  }
  void click_item(TItem* it) {
    int x = 0, y = 0;
    aim(it, &x, &y);
    ASSERT_TRUE(click(x, y));
  }
  void go_to(TRoom* room, int x, int y) {
    if (current_room != room) {
      ASSERT_TRUE(click(x, y));
    }
    ASSERT_EQ(current_room, room);
  }

  // One decision of the scripted player; false when the loop ended.
  bool play_one(bool work) {
    if (alert_shown) return click(500, 200);
    if (active_menu) {
      return click(100, 100);  // "Get work done" or "Prepare an ambitious meal"
    }
    if (game_won || deadline_reached) return click(500, 200);
    const bool seated = item_chair->active != 0;
    if (asleep) {
      click_item(seated || current_room == room_study ? item_chair : item_fridge);
      return true;
    }
    if (item_bed->active) {
      click_item(item_bed);
      return true;
    }
    if (!work || starvation >= 70) {
      if (seated) {
        click_item(item_chair);
        return true;
      }
      go_to(room_kitchen, sx(-100), sy(50));
      click_item(item_fridge);
      return true;
    }
    if (!seated) {
      go_to(room_study, sx(0), sy(-100));
      click_item(item_chair);
      return true;
    }
    click_item(item_workstation);
    return true;
  }

  // The keys' player: Tab until `t` is selected (a round of everything at
  // most), then Enter. No pointer at all.
  bool act_on(const Target& t) {
    for (int i = 0; i < 16 && !(selected() == t); ++i)
      if (!type(plat::kKeyTab)) return false;
    EXPECT_TRUE(selected() == t) << "Tab never reached " << t.kind << " " << t.index;
    return type(plat::kKeyEnter);
  }
  // A key and its frame; typed by a hand (paced_), a frame without keys
  // follows, as between a person's key strokes, and the key is written
  // down as the window tests type it.
  bool type(int key) {
    hb_->key(key);
    if (paced_)
      typed_ += std::string(typed_.empty() ? "" : " ") + (key == plat::kKeyTab ? "Tab" : "Return");
    if (!step()) return false;
    return !paced_ || step();
  }
  static Target thing(const TItem* it) {
    return {Target::kItem, int(std::find(items.begin(), items.end(), it) - items.begin())};
  }
  static Target room(const TRoom* r) {
    return {Target::kRoom, int(std::find(rooms.begin(), rooms.end(), r) - rooms.begin())};
  }
  // play_one() by keys alone.
  bool keys_one(bool work) {
    if (alert_shown) return act_on({Target::kAlertOk, 0});
    if (active_menu) return act_on({Target::kMenuRow, 0});
    if (game_won || deadline_reached) return act_on({Target::kEndScreen, 0});
    const bool seated = item_chair->active != 0;
    if (asleep)
      return act_on(thing(seated || current_room == room_study ? item_chair : item_fridge));
    if (item_bed->active) return act_on(thing(item_bed));
    if (!work || starvation >= 70) {
      if (seated) return act_on(thing(item_chair));
      if (current_room != room_kitchen) return act_on(room(room_kitchen));
      return act_on(thing(item_fridge));
    }
    if (!seated) {
      if (current_room != room_study) return act_on(room(room_study));
      return act_on(thing(item_chair));
    }
    return act_on(thing(item_workstation));
  }

  static int sx(float wx) { return int((wx + 195) * 1.4f); }
  static int sy(float wy) { return int((wy + 165) * 1.4f); }

  ChanceScript chance_;
  bool paced_ = false;
  std::string typed_;
};

TEST_F(Run, AWonRunShowsTheScoreKeepsItInTheFileAndEndsOnAClick) {
  std::ofstream("highscore.txt", std::ios::binary) << "5\r\n";
  start(8, 0, 0, 0);
  EXPECT_EQ(hiscore, 5);
  int guard = 0;
  while (!game_won && ++guard < 2000) ASSERT_TRUE(play_one(true));
  ASSERT_TRUE(game_won);
  EXPECT_EQ(progress, 100);
  ASSERT_EQ(alert_shown, 1);
  EXPECT_EQ(alert_text, "SCORE: " + std::to_string(score));
  EXPECT_EQ(hiscore, score);
  EXPECT_EQ(read_file("highscore.txt"), std::to_string(score) + "\r\n");
  EXPECT_EQ(panel_lines.front(), "WE BEAT THE GAME :3");
  // The winning order's hours, its work and the win, heard last.
  const std::vector<int>& heard = hb_->played();
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(std::vector<int>(heard.end() - 3, heard.end()),
            (std::vector<int>{int(snd::Cue::kHour), int(snd::Cue::kWork), int(snd::Cue::kWin)}));

  step();
  ASSERT_TRUE(click(300, 300));  // closes the score alert
  EXPECT_EQ(alert_shown, 0);
  step();
  EXPECT_EQ(end_screen, 1);
  EXPECT_EQ(pixel(5, 5), rgb(255, 255, 0));
  move(100, 100);
  step();
  hb_->press(plat::kMouseLeft);
  EXPECT_FALSE(step());
}

TEST_F(Run, ALostRunShowsGameOverAndLeavesTheFileAlone) {
  std::ofstream("highscore.txt", std::ios::binary) << "99999\r\n";
  start(0, 0, 0, 0);
  int guard = 0;
  while (!deadline_reached && ++guard < 4000) ASSERT_TRUE(play_one(false));
  ASSERT_TRUE(deadline_reached);
  EXPECT_EQ(game_won, 0);
  EXPECT_LE(hours_left, 0);
  // "Game over" may be replaced by a later alert of the same action (he
  // can still fall asleep in the hours after the deadline).
  ASSERT_EQ(alert_shown, 1);
  EXPECT_EQ(panel_lines, (std::vector<std::string>{"DEADLINE REACHED", "Game over"}));
  const std::vector<int>& heard = hb_->played();
  EXPECT_NE(std::find(heard.begin(), heard.end(), int(snd::Cue::kLoss)), heard.end());
  EXPECT_EQ(std::find(heard.begin(), heard.end(), int(snd::Cue::kWin)), heard.end());
  step();
  ASSERT_TRUE(click(300, 300));
  ASSERT_TRUE(step());
  EXPECT_EQ(end_screen, 1);
  EXPECT_EQ(panel_lines.front(), "DEADLINE REACHED");
  hb_->press(plat::kMouseLeft);
  EXPECT_FALSE(step());
  EXPECT_EQ(read_file("highscore.txt"), "99999\r\n");
}

TEST_F(Run, ABellHeardAsleepIsAnsweredAfterWaking) {
  start(0, 6, 0, 0);  // fatigue 30: tired enough for bed
  click_item(item_bed);
  ASSERT_EQ(asleep, 1);
  EXPECT_EQ(standing, 0);
  queue(0, 15, 0);             // the first sleep hour rings the bell...
  queue(0, 2, kVisitorMoney);  // ...and someone won money
  click_item(item_bed);        // a sleep step
  ASSERT_EQ(alert_shown, 1);
  EXPECT_EQ(alert_text, "Door bell is ringing");
  EXPECT_EQ(asleep, 0);
  const int hours = hours_left;
  ASSERT_GE(message_count, 1);
  EXPECT_EQ(messages[0].message, "Woke up after 0 hours of sleep");

  ASSERT_TRUE(click(500, 200));  // dismiss
  click_item(item_bed);          // get up
  EXPECT_EQ(messages[0].message, "Rise and shine");
  go_to(room_hall, sx(60), sy(20));
  click_item(item_doorphone);
  EXPECT_EQ(messages[0].message, "You won money");
  EXPECT_EQ(economy, 200);
  EXPECT_EQ(hours_left, hours);  // none of that cost time
  // Each heard once, in the order it happened.
  EXPECT_EQ(hb_->played(), (std::vector<int>{int(snd::Cue::kSleep), int(snd::Cue::kWake),
                                             int(snd::Cue::kBell), int(snd::Cue::kVisitor)}));
}

// The keys alone win the run the clicks win, with the same score: Enter on
// a selection is a left click there. The chance is the calm one the window
// tests' game has (every draw its lowest but one), and the keys typed are
// theirs (tests/window/keys_run.txt), so the same keys win there too.
TEST_F(Run, AWholeRunIsWonWithKeysAloneAsWithClicks) {
  start(1, 1, 1, 1);
  int guard = 0;
  while (!game_won && ++guard < 2000) ASSERT_TRUE(play_one(true));
  ASSERT_TRUE(game_won);
  const int clicks_score = score, clicks_hours = hours_left;
  plat::shutdown();

  std::filesystem::remove("highscore.txt");
  start(1, 1, 1, 1);
  paced_ = true;
  guard = 0;
  while (!game_won && ++guard < 4000) ASSERT_TRUE(keys_one(true));
  ASSERT_TRUE(game_won);
  EXPECT_EQ(score, clicks_score);
  EXPECT_EQ(hours_left, clicks_hours);
  ASSERT_TRUE(keys_one(true));  // the score's OK
  ASSERT_TRUE(step());
  EXPECT_EQ(end_screen, 1);
  EXPECT_FALSE(keys_one(true)) << "Enter on the end screen did not end the game";
  EXPECT_EQ(plat::input().mouse_x(), 0) << "the keys' run moved the pointer";

  std::ifstream script(scratch_.home() / "tests/window/keys_run.txt");
  std::string line, keys;
  int want_score = -1;
  while (std::getline(script, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("score ", 0) == 0)
      want_score = std::stoi(line.substr(6));
    else
      keys += (keys.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(want_score, score);
  EXPECT_EQ(keys, typed_) << "tests/window/keys_run.txt no longer plays this run; the keys "
                             "typed here, for it:\n"
                          << typed_;
}

// What Tab visits in each state, in order; Up and Down in a menu; the mark.
TEST_F(Run, TabVisitsWhatAClickCouldActOnNow) {
  start(8, 0, 0, 0);
  using V = std::vector<Target>;
  step();
  const uint32_t before = pixel(0, 0);
  EXPECT_EQ(targets_now(),
            (V{thing(item_workstation), thing(item_chair), thing(item_bed), thing(item_narrator),
               room(room_living), room(room_hall), room(room_kitchen), room(room_bathroom)}));
  hb_->key(plat::kKeyBackTab);
  ASSERT_TRUE(step());
  EXPECT_TRUE(selected() == room(room_bathroom)) << "Shift+Tab goes round to the last";
  ASSERT_TRUE(act_on(thing(item_chair)));
  ASSERT_EQ(item_chair->active, 1);
  // Seated: the narrator is in the chair, and no room takes him.
  EXPECT_EQ(targets_now(), (V{thing(item_workstation), thing(item_chair), thing(item_bed)}));
  // The mark: white corners outlined in black, on the floor.
  int x = 0, y = 0;
  ASSERT_TRUE(point_of(thing(item_chair), &x, &y));
  ASSERT_TRUE(step());
  int white = 0;
  for (int yy = 0; yy < 480; ++yy)
    for (int xx = 0; xx < 400; ++xx) white += pixel(xx, yy) == rgb(255, 255, 255);
  EXPECT_GE(white, 4 * 2 * 10) << "no mark on the selection";

  ASSERT_TRUE(act_on(thing(item_workstation)));
  ASSERT_TRUE(active_menu);
  ASSERT_TRUE(step());  // the next frame finds the selection gone
  EXPECT_EQ(targets_now(),
            (V{{Target::kMenuRow, 0}, {Target::kMenuRow, 1}, {Target::kMenuRow, 2}}));
  EXPECT_TRUE(selected() == (Target{Target::kMenuRow, 0})) << "the menu's first row";
  hb_->key(plat::kKeyDown);
  ASSERT_TRUE(step());
  EXPECT_TRUE(selected() == (Target{Target::kMenuRow, 1}));
  EXPECT_EQ(active_menu->hovered, 1) << "the row is lit as under the pointer";
  hb_->key(plat::kKeyUp);
  hb_->key(plat::kKeyUp);
  ASSERT_TRUE(step());
  EXPECT_TRUE(selected() == (Target{Target::kMenuRow, 2}));
  hb_->key(plat::kKeyEnter);  // "Power off"
  ASSERT_TRUE(step());
  EXPECT_FALSE(active_menu);
  EXPECT_EQ(item_workstation->active, 0);

  TAlert::show("I can't afford it");
  ASSERT_TRUE(step());
  EXPECT_EQ(targets_now(), (V{{Target::kAlertOk, 0}}));
  EXPECT_TRUE(selected() == (Target{Target::kAlertOk, 0}));
  hb_->key(plat::kKeySpace);
  ASSERT_TRUE(step());
  EXPECT_EQ(alert_shown, 0);

  // Keys typed faster than frames come: Tab, Tab and Enter in one frame
  // act on the second thing.
  hb_->move_mouse(620, 20);
  ASSERT_TRUE(step());
  ASSERT_TRUE(selected() == Target{});
  hb_->key(plat::kKeyTab);
  hb_->key(plat::kKeyTab);
  hb_->key(plat::kKeyEnter);
  ASSERT_TRUE(step());
  EXPECT_TRUE(selected() == thing(item_chair));
  EXPECT_EQ(item_chair->active, 0) << "Enter in the same frame did not stand him up";

  // The arrows move the view a step each, as far as a drag would.
  const float vx = view_x, vy = view_y;
  hb_->key(plat::kKeyLeft);
  hb_->key(plat::kKeyUp);
  ASSERT_TRUE(step());
  EXPECT_EQ(view_x, vx + 40);
  EXPECT_EQ(view_y, vy + 40);
  // The pointer moved: it leads again, and the mark goes.
  hb_->move_mouse(600, 30);
  ASSERT_TRUE(step());
  EXPECT_TRUE(selected() == Target{});
  (void)before;
}

}  // namespace
