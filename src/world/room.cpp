/*
 * Places a room's polygon in the window, then tests, colours and draws it there. The pointer test
 * and the drawing share screen_polygon, so the floor that reacts is the floor that is seen. update
 * shows the hover through red, pick marks the selection through green, and draw fills with both.
 */
#include "world/room.h"

#include "draw/draw.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

constexpr int kRed = 25, kRedHover = 55;
constexpr int kGreen = 30, kGreenSelected = 55;

std::vector<float> screen_polygon(const std::vector<float>& coords, int view_x, int view_y,
                                  float zoom) {
  std::vector<float> out(coords.size());
  for (size_t k = 0; k < coords.size(); ++k)
    out[k] = (coords[k] + float(k % 2 ? view_y : view_x)) * zoom;
  return out;
}

}  // namespace

std::unique_ptr<TRoom> TRoom::Create(const std::vector<float>& coords, const std::string& name) {
  auto room = std::make_unique<TRoom>();
  room->coords = coords;
  room->name = name;
  return room;
}

int point_in_polygon(const std::vector<float>& xy, int px, int py) {
  int n = int(xy.size()) & ~1;
  if (n == 0) return 0;
  float fx = float(px), fy = float(py);
  int inside = 0;
  for (int i = 0, j = n - 2; i < n; j = i, i += 2) {
    float xi = xy[i], yi = xy[i + 1], xj = xy[j], yj = xy[j + 1];
    // An edge counts only if its ends lie on different sides of fy, which also keeps yj - yi from
    // being zero. In a square from 0 to 4, the point (2, 2) has only the right edge ahead of it,
    // as 2 < 4, and ends inside.
    if ((yi > fy) != (yj > fy) && fx < xi + (xj - xi) * (fy - yi) / (yj - yi)) inside = 1 - inside;
  }
  return inside;
}

bool TRoom::contains(int view_x, int view_y, float zoom, int px, int py) const {
  return point_in_polygon(screen_polygon(coords, view_x, view_y, zoom), px, py) != 0;
}

int TRoom::update(int view_x, int view_y, float zoom, int px, int py, int click) {
  if (contains(view_x, view_y, zoom, px, py)) {
    red = kRedHover;
    hover_text = name;
    return click ? 1 : 0;
  }
  red = kRed;
  return 0;
}

int TRoom::pick() {
  // Unmarks the old room first, so picking the current room again still leaves it marked.
  if (current_room) current_room->green = kGreen;
  green = kGreenSelected;
  room_changed = current_room != this ? 1 : 0;
  current_room = this;
  return 0;
}

int TRoom::draw(int view_x, int view_y, float zoom) {
  draw::Canvas& c = plat::canvas();
  std::vector<float> poly = screen_polygon(coords, view_x, view_y, zoom);
  c.set_color(red, green, blue);
  c.poly(poly.data(), int(poly.size()));
  c.set_color(120, 205, 255);
  size_t n = poly.size() & ~size_t(1);
  for (size_t i = 0; i + 1 < n; i += 2)
    c.line(poly[i], poly[i + 1], poly[(i + 2) % n], poly[(i + 3) % n]);
  return 0;
}
