#include "world/item.h"

#include "rules/needs.h"
#include "shell/game.h"
#include "shell/view.h"
#include "ui/message_feed.h"

const plat::Image* cursor_image = nullptr;

namespace {
constexpr int kProbeLayer = 1;
}

int default_action() {
  TMessage::add_message("This doesn't have a click event handler");
  return 0;
}

std::unique_ptr<TItem> TItem::Create(float x, float y, const plat::Image* gfx,
                                     const std::string& label, TRoom* room) {
  auto item = std::make_unique<TItem>();
  item->x = x;
  item->y = y;
  item->gfx = gfx;
  item->label = label;
  item->room = room;
  item->clicklabel = "This doesn't have a click event handler";
  item->clicktime = plat::millisecs();
  item->active = 0;
  item->enabled = 1;
  item->action = default_action;
  return item;
}

int TItem::update(int view_x, int view_y, float zoom) {
  plat::CollisionLayers& layers = plat::layers();
  layers.clear();
  if (cursor_image) {
    layers.write(kProbeLayer, *cursor_image, 0, float(plat::trunc_to_int(mouse_x)),
                 float(plat::trunc_to_int(mouse_y)), 1, 1);
  }
  float s = 0.5f * zoom;
  bool hit = false;
  if (gfx) {
    float px = float(plat::trunc_to_int((float(view_x) + x) * zoom));
    float py = float(plat::trunc_to_int((float(view_y) + y) * zoom));
    hit = layers.test(kProbeLayer, *gfx, 0, px, py, s, s);
  }
  if (hit) {
    hover_text = label;
    if (clicked) {
      if (asleep) {
        sleep_step();
      } else {
        if (action) action();
        clicktime = plat::millisecs();
      }
    }
  }
  return 0;
}

int TItem::draw(int view_x, int view_y, float zoom) {
  plat::Canvas& c = plat::canvas();
  c.set_color(255, 255, 255);
  float s = 0.5f * zoom;
  c.set_scale(s, s);
  if (gfx) c.image(*gfx, (float(view_x) + x) * zoom, (float(view_y) + y) * zoom, active);
  c.set_scale(1, 1);
  return 0;
}
