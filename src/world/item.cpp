#include "world/item.h"

#include "platform/platform.h"
#include "ui/message_feed.h"

namespace {
constexpr int kProbeLayer = 1;

// What the layers hold since the last update wrote them: the cursor at a
// pointer position, or nothing. Every item's update in a frame would clear
// and write the very same, so while the layers are as it left them (their
// version) and the cursor and position are the same, it stands.
struct Probe {
  uint64_t version = 0;
  const draw::Image* cursor = nullptr;
  int x = 0, y = 0;
};
Probe g_probe;

}  // namespace

int default_action() {
  TMessage::add_message(kNoHandlerText);
  return 0;
}

std::unique_ptr<TItem> TItem::Create(float x, float y, const draw::Image* gfx,
                                     const std::string& label, TRoom* room) {
  auto item = std::make_unique<TItem>();
  item->x = x;
  item->y = y;
  item->gfx = gfx;
  item->label = label;
  item->room = room;
  item->clicklabel = kNoHandlerText;
  item->clicktime = plat::millisecs();
  item->active = 0;
  item->enabled = 1;
  item->action = default_action;
  return item;
}

bool TItem::covers(int view_x, int view_y, float zoom, int px, int py) const {
  draw::CollisionLayers& layers = plat::layers();
  if (layers.version() != g_probe.version || cursor_image != g_probe.cursor || px != g_probe.x ||
      py != g_probe.y) {
    layers.clear();
    if (cursor_image) layers.write(kProbeLayer, *cursor_image, 0, float(px), float(py), 1, 1);
    g_probe = {layers.version(), cursor_image, px, py};
  }
  if (!gfx) return false;
  const Place p = hit_place(view_x, view_y, zoom);
  return layers.test(kProbeLayer, *gfx, 0, p.x, p.y, p.scale, p.scale);
}

int TItem::update(int view_x, int view_y, float zoom, int px, int py, int click) {
  if (!covers(view_x, view_y, zoom, px, py)) return 0;
  hover_text = label;
  return click ? 1 : 0;
}

TItem::Place TItem::hit_place(int view_x, int view_y, float zoom) const {
  return {float(draw::trunc_to_int((float(view_x) + x) * zoom)),
          float(draw::trunc_to_int((float(view_y) + y) * zoom)), 0.5f * zoom};
}

int TItem::draw(int view_x, int view_y, float zoom) {
  draw::Canvas& c = plat::canvas();
  c.set_color(255, 255, 255);
  float s = 0.5f * zoom;
  c.set_scale(s, s);
  if (gfx) c.image(*gfx, (float(view_x) + x) * zoom, (float(view_y) + y) * zoom, active, scaled);
  c.set_scale(1, 1);
  return 0;
}
