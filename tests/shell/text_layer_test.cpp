// The page's text layer: the state it is handed, and acting through it
// reaches the game as a click at a spot that hits.
#include "shell/text_layer.h"

#include <gtest/gtest.h>

#include <iterator>

#include "commands/commands.h"
#include "game_fixture.h"
#include "rules/alerts.h"
#include "world/furnishing.h"
#include "world/item.h"
#include "world/room.h"

namespace {

class TextLayer : public GameTest {
 protected:
  // Acts, then lets the queued move and press through.
  void act(TextAct what, int index) {
    ASSERT_TRUE(text_act(what, index));
    steps(4);
  }
};

int index_of(const TItem* item) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return int(i);
  return -1;
}
int index_of(const TRoom* room) {
  for (size_t i = 0; i < rooms.size(); ++i)
    if (rooms[i] == room) return int(i);
  return -1;
}
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(TextLayer, ActsThroughTheGamesOwnClicks) {
  steps(2);
  std::string s = text_state();
  EXPECT_TRUE(has(s, "\"room\":\"Study / Bedroom\"")) << s;
  EXPECT_TRUE(has(s, "\"posture\":\"standing\"")) << s;
  EXPECT_TRUE(has(s, "\"name\":\"My spinning chair\"")) << s;
  EXPECT_TRUE(has(s, "\"name\":\"Living room\"")) << "standing, the rooms are doors: " << s;

  act(TextAct::kItem, index_of(item_chair));
  EXPECT_EQ(item_chair->active, 1);
  s = text_state();
  EXPECT_TRUE(has(s, "Sat down.")) << "the feed: " << s;
  EXPECT_TRUE(has(s, "\"rooms\":[]")) << "seated, no room to step into: " << s;

  // The work station's menu, as entries, and one chosen.
  act(TextAct::kItem, index_of(item_workstation));
  s = text_state();
  ASSERT_TRUE(active_menu) << s;
  EXPECT_TRUE(has(s, "\"entries\":[\"Get work done (3 hours)\",\"Buy pizza (DKR 150,-)\""));
  EXPECT_FALSE(text_act(TextAct::kItem, index_of(item_chair))) << "the menu is in the way";
  act(TextAct::kMenu, 1);  // pizza with no money
  EXPECT_FALSE(active_menu);
  ASSERT_EQ(alert_shown, 1);
  EXPECT_TRUE(has(text_state(), "\"alert\":\"I can't afford it\""));
  act(TextAct::kDismiss, 0);
  EXPECT_EQ(alert_shown, 0);
  EXPECT_EQ(item_chair->active, 1) << "the click that took the alert away reached nothing";
}

// The living room lies under the panel at the start: stepping in and
// cheering Jerry up bring him into view first.
TEST_F(TextLayer, ReachesWhatIsOutOfSight) {
  steps(2);
  act(TextAct::kRoom, index_of(room_living));
  ASSERT_EQ(current_room, room_living);
  item_cactus->active = 0;  // wilted
  self_esteem = 10;
  const int esteem = self_esteem;
  act(TextAct::kItem, index_of(item_cactus));
  EXPECT_EQ(item_cactus->active, 1);
  EXPECT_GT(self_esteem, esteem);
  // Every thing in every room can be reached from any view.
  for (TRoom* room : {room_study, room_hall, room_kitchen, room_living}) {
    view_x = 900;
    view_y = -700;
    room->pick();
    for (TItem* item : items) {
      if (item->room != room || !item->enabled) continue;
      SCOPED_TRACE(item->label);
      ASSERT_TRUE(text_act(TextAct::kItem, index_of(item)));
      // Played, but with the item's action off: only the reach is tested.
      const TAction keep = item->action;
      item->action = nullptr;
      steps(4);
      item->action = keep;
      EXPECT_EQ(current_room, room) << "the click went to another room";
      EXPECT_EQ(hover_text, item->label) << "the pointer is not on it";
    }
  }
}

// A screen reader hears what the keys select on the canvas.
TEST_F(TextLayer, NamesTheKeysSelection) {
  steps(2);
  EXPECT_TRUE(has(text_state(), "\"selected\":\"\"")) << "the pointer leads";
  hb_->key(plat::kKeyTab);
  steps(1);
  EXPECT_TRUE(has(text_state(), "\"selected\":\"" + items[size_t(selected().index)]->label + "\""));
  act(TextAct::kItem, index_of(item_chair));
  act(TextAct::kItem, index_of(item_workstation));
  ASSERT_TRUE(active_menu);
  hb_->key(plat::kKeyDown);
  steps(1);
  EXPECT_TRUE(has(text_state(), "\"selected\":\"Get work done (3 hours)\"")) << text_state();
}

TEST_F(TextLayer, EndScreen) {
  steps(1);
  EXPECT_FALSE(text_act(TextAct::kAgain, 0));
  hours_left = 1;
  progress = 0;
  item_chair->active = 1;
  standing = 0;
  deadline_reached = 1;
  steps(1);
  ASSERT_EQ(end_screen, 1);
  EXPECT_TRUE(has(text_state(), "\"end\":1"));
  act(TextAct::kAgain, 0);
  EXPECT_EQ(end_screen, 0);
  EXPECT_EQ(hours_left, kDeadlineHours);
}

}  // namespace
