#include "world/furnishing.h"

#include <memory>
#include <vector>

#include "platform/platform.h"

namespace {

struct PictureRow {
  const draw::Image** global;  // null for an item's picture
  const char* file;
  int cell_w, cell_h, cells;
};

struct ItemRow {
  TItem** global;
  float x, y;
  TRoom** room;
  const char* label;
  int enabled;
};

const PictureRow kPictures[] = {
#define PICTURE(global, file, w, h, cells, draw) {&global, file, w, h, cells},
#define ITEM(global, file, w, h, ...) {nullptr, file, w, h, 2},
#include "state/items.def"
#undef PICTURE
#undef ITEM
};

const ItemRow kItems[] = {
#define PICTURE(...)
#define ITEM(global, file, w, h, x, y, room, label, action, clicklabel, enabled, draw) \
  {&global, x, y, &room, label, enabled},
#include "state/items.def"
#undef PICTURE
#undef ITEM
};
static_assert(std::size(kItems) == kItemCount);

// The table's pictures in its order, as load_pictures() left them; the
// items of the run and what they are kept in.
std::vector<std::unique_ptr<draw::Image>> g_pictures;
std::vector<std::unique_ptr<TItem>> g_item_store;

}  // namespace

bool load_pictures(std::string* error) {
  // Set here, not trusted from before: the mask is read only while decoding.
  draw::set_mask_color(255, 0, 255);
  std::vector<std::unique_ptr<draw::Image>> pictures;
  const std::string folder = plat::pictures_folder();
  for (const PictureRow& row : kPictures) {
    auto img =
        draw::load_image(folder + row.file + ".bmp", row.cell_w, row.cell_h, row.cells, error);
    if (!img) return false;
    pictures.push_back(std::move(img));
  }
  // Nothing may point at the old pictures once they go.
  for (const ItemRow& row : kItems) *row.global = nullptr;
  for (const PictureRow& row : kPictures)
    if (row.global) *row.global = nullptr;
  items = {};
  g_item_store.clear();
  g_pictures = std::move(pictures);
  return true;
}

void build_furnishing() {
  std::array<const draw::Image*, kItemCount> item_pictures{};
  size_t item = 0;
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    const draw::Image* img = i < g_pictures.size() ? g_pictures[i].get() : nullptr;
    if (kPictures[i].global)
      *kPictures[i].global = img;
    else
      item_pictures[item++] = img;
  }
  g_item_store.clear();
  for (size_t i = 0; i < std::size(kItems); ++i) {
    const ItemRow& row = kItems[i];
    g_item_store.push_back(TItem::Create(row.x, row.y, item_pictures[i], row.label, *row.room));
    TItem* it = g_item_store.back().get();
    it->enabled = row.enabled;
    *row.global = it;
    items[i] = it;
  }
}
