#include "world/furnishing.h"

#include <memory>
#include <vector>

#include "world/plan.h"

TItem* item_narrator = nullptr;
TItem* item_workstation = nullptr;
TItem* item_chair = nullptr;
TItem* item_bed = nullptr;
TItem* item_hall_me = nullptr;
TItem* item_doorphone = nullptr;
TItem* item_mom = nullptr;
TItem* item_kettle = nullptr;
TItem* item_fridge = nullptr;
TItem* item_cactus = nullptr;
TItem* item_sofa = nullptr;
TItem* item_table = nullptr;
TItem* item_tv = nullptr;
std::array<TItem*, 13> items{};
const plat::Image* portrait_image = nullptr;

namespace {

struct Strip {
  const char* file;
  int cell_w, cell_h;
};

// Loaded in this order; strip 0 is the portrait.
const Strip kStrips[14] = {
    {"gfx/me.bmp", 64, 128},         {"gfx/me2.bmp", 55, 111},  {"gfx/table.bmp", 188, 123},
    {"gfx/chair.bmp", 128, 128},     {"gfx/bed.bmp", 384, 128}, {"gfx/me3.bmp", 80, 111},
    {"gfx/doorphone.bmp", 128, 128}, {"gfx/mom.bmp", 128, 128}, {"gfx/kettle.bmp", 64, 64},
    {"gfx/fridge.bmp", 92, 56},      {"gfx/plant.bmp", 36, 60}, {"gfx/sofa.bmp", 198, 120},
    {"gfx/table2.bmp", 198, 120},    {"gfx/tv.bmp", 198, 120},
};

enum RoomId { kStudy, kLiving, kHall, kKitchen };

struct ItemPlan {
  TItem** global;
  float x, y;
  int strip;
  const char* label;
  RoomId room;
};

// In creation order.
const ItemPlan kItems[13] = {
    {&item_narrator, -52, -114, 1, "Me, your friendly narrator", kStudy},
    {&item_workstation, -149, -154, 2, "My work station", kStudy},
    {&item_chair, -129, -114, 3, "My spinning chair", kStudy},
    {&item_bed, -139, -44, 4, "Mine comfy sleeping contraption", kStudy},
    {&item_hall_me, 6, 36, 5, "T'is I", kHall},
    {&item_doorphone, 16, 56, 6, "Door phone", kHall},
    {&item_mom, 16, -4, 7, "Mom", kHall},
    {&item_kettle, -170, 0, 8, "Kettle", kKitchen},
    {&item_fridge, -70, 80, 9, "Fridge", kKitchen},
    {&item_cactus, 160, 0, 10, "Jerry the cactus", kLiving},
    {&item_sofa, 50, -150, 11, "Premises of visitors and such", kLiving},
    {&item_table, 50, -90, 12, "Table. For placing stuff and the likes on", kLiving},
    {&item_tv, 55, -15, 13, "TV", kLiving},
};

std::vector<std::unique_ptr<plat::Image>> g_pictures;
std::unique_ptr<plat::Image> g_cursor;
std::vector<std::unique_ptr<TItem>> g_item_store;

TRoom* room_of(RoomId id) {
  switch (id) {
    case kStudy:
      return room_study;
    case kLiving:
      return room_living;
    case kHall:
      return room_hall;
    case kKitchen:
      return room_kitchen;
  }
  return nullptr;
}

void clear_items() {
  for (const ItemPlan& p : kItems) *p.global = nullptr;
  items = {};
  g_item_store.clear();
  portrait_image = nullptr;
  g_pictures.clear();
}

}  // namespace

bool load_cursor(std::string* error) {
  cursor_image = nullptr;
  g_cursor = plat::load_image("gfx/cursor.bmp", error);
  cursor_image = g_cursor.get();
  return cursor_image != nullptr;
}

bool build_furnishing(std::string* error) {
  clear_items();
  std::vector<std::unique_ptr<plat::Image>> pictures;
  for (const Strip& s : kStrips) {
    auto img = plat::load_image(s.file, s.cell_w, s.cell_h, 2, error);
    if (!img) return false;
    pictures.push_back(std::move(img));
  }
  g_pictures = std::move(pictures);
  std::array<const plat::Image*, 14> strips{};
  for (size_t i = 0; i < strips.size(); ++i) strips[i] = g_pictures[i].get();
  make_items(strips);
  return true;
}

void make_items(const std::array<const plat::Image*, 14>& strips) {
  g_item_store.clear();
  portrait_image = strips[0];
  for (const ItemPlan& p : kItems) {
    g_item_store.push_back(TItem::Create(p.x, p.y, strips[p.strip], p.label, room_of(p.room)));
    *p.global = g_item_store.back().get();
  }
  item_mom->enabled = 0;
  items = {item_workstation, item_chair, item_bed,    item_narrator, item_hall_me,
           item_doorphone,   item_mom,   item_kettle, item_fridge,   item_cactus,
           item_sofa,        item_table, item_tv};
}
