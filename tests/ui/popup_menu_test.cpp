#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include "../shell/game_fixture.h"

namespace {

int g_chosen = -1;
int choose0() {
  return g_chosen = 0, 0;
}
int choose1() {
  return g_chosen = 1, 0;
}
int choose2() {
  return g_chosen = 2, 0;
}

std::shared_ptr<TPopMenu> three_entries() {
  std::shared_ptr<TMenuItem> e[3];
  TCommand cmds[3] = {choose0, choose1, choose2};
  for (int i = 0; i < 3; ++i) {
    e[i] = std::make_shared<TMenuItem>();
    e[i]->label = "Entry " + std::to_string(i);
    e[i]->command = cmds[i];
  }
  return TPopMenu::Create("Do what?", e, 3);
}

using Menu = GameTest;

TEST_F(Menu, AClickRunsTheRowUnderThePointerAndClosesTheMenu) {
  struct Case {
    int x, y, chosen;
  } cases[] = {
      {100, 130, 1},                                  // y 130 is row 1, not row 0
      {50, 80, 0},    {289, 129, 0}, {100, 229, 2},   // row edges
      {100, 77, -1},  {100, 60, -1}, {30, 100, -1},   // the gap, the title bar, left
      {290, 100, -1}, {49, 100, -1}, {100, 230, -1},  // right, left, below the last row
  };
  for (const Case& c : cases) {
    g_chosen = -1;
    active_menu = three_entries();
    move(c.x, c.y);
    step();
    hb_->press(plat::kMouseLeft);
    step();
    EXPECT_EQ(g_chosen, c.chosen) << c.x << "," << c.y;
    EXPECT_EQ(active_menu == nullptr, c.chosen >= 0) << c.x << "," << c.y;
  }
}

TEST_F(Menu, TheLastRowTouchedStaysBold) {
  active_menu = three_entries();
  step();
  EXPECT_EQ(active_menu->hovered, -1);
  move(100, 185);
  step();
  EXPECT_EQ(active_menu->hovered, 2);
  move(500, 400);
  step();
  EXPECT_EQ(active_menu->hovered, 2);
}

TEST_F(Menu, UnsetEntriesAreSkippedWithoutGaps) {
  std::shared_ptr<TMenuItem> e[3];
  e[1] = std::make_shared<TMenuItem>();
  e[1]->command = choose1;
  auto menu = TPopMenu::Create("t", e, 3);
  ASSERT_EQ(menu->list.size(), 1u);
  active_menu = menu;
  menu.reset();
  g_chosen = -1;
  move(100, 90);  // row 0 now holds the second entry
  step();
  hb_->press(plat::kMouseLeft);
  step();  // the menu's last owner lets go inside its own update
  EXPECT_EQ(g_chosen, 1);
  EXPECT_EQ(active_menu, nullptr);
}

TEST_F(Menu, DrawsItsTitleBarAndOneRedBlockOverTheWorld) {
  active_menu = three_entries();
  step();
  EXPECT_EQ(pixel(21, 48), rgb(255, 255, 255));
  EXPECT_EQ(pixel(52, 78), rgb(255, 0, 0));   // overlap of the row backings
  EXPECT_EQ(pixel(52, 234), rgb(255, 0, 0));  // last row's t + 54
  EXPECT_NE(pixel(52, 236), rgb(255, 0, 0));
}

}  // namespace
