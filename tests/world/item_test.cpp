// Pixel-exact hit tests of the items against the cursor probe.
#include "world/item.h"

#include <gtest/gtest.h>

#include <vector>

#include "../shell/game_fixture.h"
#include "rules/needs.h"
#include "shell/view.h"
#include "ui/message_feed.h"
#include "world/furnishing.h"
#include "world/plan.h"

namespace {

// A 20 x 20 two-cell picture: cell 0 opaque in its left half, cell 1 in
// its right half.
draw::Image halves() {
  draw::Image img;
  img.cell_w = img.cell_h = 20;
  img.cells = 2;
  img.px.assign(2 * 20 * 20, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) {
      img.px[size_t(y * 20 + x)] = 0xFF808080u;
      img.px[size_t(400 + y * 20 + x + 10)] = 0xFF808080u;
    }
  return img;
}

using Item = GameTest;

TEST_F(Item, OpaquePixelsHoverAndTransparentOnesDoNotAtAnyZoom) {
  draw::Image img = halves();
  auto item = TItem::Create(10, 10, &img, "Halves", room_study);
  for (float z : {0.7f, 1.4f, 2.8f, 11.2f}) {
    const float s = 0.5f * z;
    const float left = float(int(10 * z)), top = float(int(10 * z));
    struct Probe {
      float u, v;  // picture pixel under the pointer's tip
      bool hit;
    } probes[] = {{2, 10, true}, {8, 17, true}, {12, 5, false}, {19, 19, false}};
    for (const Probe& p : probes) {
      hover_text.clear();
      mouse_x = float(int(left + (p.u + 0.5f) * s));
      mouse_y = float(int(top + (p.v + 0.5f) * s));
      item->update(0, 0, z, int(mouse_x), int(mouse_y), clicked);
      EXPECT_EQ(hover_text == "Halves", p.hit) << "zoom " << z << " at " << p.u << "," << p.v;
    }
  }
}

TEST_F(Item, TheHitTestUsesTheFirstCellWhateverIsShown) {
  draw::Image img = halves();
  auto item = TItem::Create(0, 0, &img, "Halves", room_study);
  item->active = 1;
  mouse_x = float(int(195 * 1.4f) + 2);
  mouse_y = float(int(165 * 1.4f) + 5);
  item->update(195, 165, 1.4f, int(mouse_x), int(mouse_y), clicked);
  EXPECT_EQ(hover_text, "Halves");
}

// Updates at a still pointer reuse the cursor the last one wrote, but only
// while the layers are those it wrote: cleared by anyone, or new ones, they
// get it again.
TEST_F(Item, TheCursorProbeIsWrittenAgainWhenTheLayersChanged) {
  draw::Image img = halves();
  auto item = TItem::Create(10, 10, &img, "Halves", room_study);
  mouse_x = 14 + 3;
  mouse_y = 14 + 3;
  auto hovers = [&] {
    hover_text.clear();
    item->update(0, 0, 1.4f, int(mouse_x), int(mouse_y), clicked);
    return hover_text == "Halves";
  };
  ASSERT_TRUE(hovers());
  EXPECT_TRUE(hovers());
  plat::layers().clear();
  EXPECT_TRUE(hovers());
  plat::init(std::make_unique<plat::HeadlessBackend>());
  EXPECT_TRUE(hovers());
}

TEST_F(Item, TheHitMatchesWhatIsDrawnForTheRealPictures) {
  // Where the chair draws, pointing hovers it; inside its box where it
  // does not draw, it does not.
  for (float z : {0.7f, 1.4f, 3.0f}) {
    zoom = z;
    draw::Canvas& c = plat::canvas();
    c.set_clear_color(1, 2, 3);
    c.cls();
    // The hit test places the picture on whole pixels.
    c.set_scale(0.5f * z, 0.5f * z);
    c.image(*item_chair->gfx, float(int((195 - 129) * z)), float(int((165 - 114) * z)), 0);
    c.set_scale(1, 1);
    int drawn = 0, blank = 0;
    const int x0 = int((195 - 129) * z), y0 = int((165 - 90) * z);  // below the desk
    const int x1 = int((195 - 65) * z), y1 = int((165 - 50) * z);
    for (int y = y0; y < std::min(y1, 480); y += 3)
      for (int x = x0; x < std::min(x1, 640); x += 3) {
        bool on = c.pixel(x, y) != 0x010203u;
        // Skip pixels whose probe would also touch a drawn neighbour.
        bool near = false;
        for (int dy = 0; dy < 8 && !on; ++dy)
          for (int dx = 0; dx < 8; ++dx) near |= c.pixel(x + dx, y + dy) != 0x010203u;
        if (!on && near) continue;
        hover_text.clear();
        mouse_x = float(x);
        mouse_y = float(y);
        item_chair->update(195, 165, z, int(mouse_x), int(mouse_y), clicked);
        EXPECT_EQ(hover_text == "My spinning chair", on) << "zoom " << z << " at " << x << "," << y;
        (on ? drawn : blank)++;
      }
    EXPECT_GT(drawn, 10);
    EXPECT_GT(blank, 10);
  }
}

std::vector<std::string> g_calls;
int first_action() {
  g_calls.push_back("first");
  return 0;
}
int second_action() {
  g_calls.push_back("second");
  return 0;
}

TEST_F(Item, OverlappingItemsBothRunInArrayOrderAndTheLaterLabelWins) {
  draw::Image img = halves();
  auto a = TItem::Create(-20, -70, &img, "First", room_study);
  auto b = TItem::Create(-18, -68, &img, "Second", room_study);
  a->action = first_action;
  b->action = second_action;
  items[0] = a.get();
  items[1] = b.get();
  g_calls.clear();
  int x = int(175 * 1.4f) + 4, y = int(95 * 1.4f) + 6;
  ASSERT_TRUE(click(x, y));
  EXPECT_EQ(hover_text, "Second");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second"}));
  items[0] = items[1] = nullptr;
}

TEST_F(Item, TheClickThatChangesTheRoomReachesNoItem) {
  // The hall's door phone under the pointer while the study is selected.
  draw::Image img = halves();
  auto probe = TItem::Create(60, 20, &img, "Probe", room_hall);
  probe->action = first_action;
  items[4] = probe.get();
  g_calls.clear();
  int x = int((195 + 60) * 1.4f) + 2, y = int((165 + 20) * 1.4f) + 5;
  ASSERT_TRUE(click(x, y));
  EXPECT_EQ(current_room, room_hall);
  EXPECT_TRUE(g_calls.empty());
  ASSERT_TRUE(click(x, y));  // the next click does reach it
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first"}));
  items[4] = nullptr;
}

TEST_F(Item, TheDefaultActionPostsItsLineAndStampsTheClick) {
  draw::Image img = halves();
  auto item = TItem::Create(-20, -70, &img, "Halves", room_study);
  EXPECT_EQ(item->clicklabel, "This doesn't have a click event handler");
  EXPECT_EQ(item->enabled, 1);
  items[2] = item.get();
  hb_->advance(5000);
  ASSERT_TRUE(click(int(175 * 1.4f) + 2, int(95 * 1.4f) + 5));
  ASSERT_GE(message_count, 1);
  EXPECT_EQ(messages[0].message, "This doesn't have a click event handler");
  EXPECT_GT(item->clicktime, int(start_ticks_ + 5000));
  items[2] = nullptr;
}

TEST_F(Item, StartUpShowsTheStudysFourItemsOnly) {
  step();
  int study = 0;
  for (TItem* it : items) {
    ASSERT_NE(it, nullptr);
    ASSERT_NE(it->gfx, nullptr);
    study += it->room == room_study;
  }
  EXPECT_EQ(study, 4);
  EXPECT_EQ(items[3], item_narrator);  // after the study's furniture
  EXPECT_EQ(item_sofa->clicklabel, "Nobody there");
  EXPECT_EQ(item_narrator->clicklabel, "Your self esteem has decreased from the click");
}

}  // namespace
