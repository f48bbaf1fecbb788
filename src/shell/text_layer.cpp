#include "shell/text_layer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "draw/draw.h"
#include "platform/platform.h"
#include "shell/panel.h"
#include "state/game_state.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"
#include "world/item.h"
#include "world/room.h"

namespace {

void quote(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += char(ch);
    } else if (ch < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += char(ch);
    }
  }
  out += '"';
}

void list(std::string& out, const std::vector<std::string>& lines) {
  out += '[';
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += ',';
    quote(out, lines[i]);
  }
  out += ']';
}

// Entries named with their index, for acting on them.
struct Named {
  int index;
  std::string name;
};
void named(std::string& out, const std::vector<Named>& rows) {
  out += '[';
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out += ',';
    out += "{\"i\":" + std::to_string(rows[i].index) + ",\"name\":";
    quote(out, rows[i].name);
    out += '}';
  }
  out += ']';
}

bool can_step_out() {
  return standing == 1 && !asleep && !alert_shown && !active_menu && !end_screen;
}

// Whether a click at (x, y) would reach only `target` among the current
// room's things, and no room but the current one: the game's own tests.
bool hits_only(const TItem& target, int x, int y) {
  const int vx = draw::trunc_to_int(view_x), vy = draw::trunc_to_int(view_y);
  for (TRoom* room : rooms)
    if (room && room != current_room && room->contains(vx, vy, zoom, x, y)) return false;
  bool ok = false;
  for (TItem* item : items) {
    if (!item || item->room != current_room || !item->enabled) continue;
    const bool hit = item->covers(vx, vy, zoom, x, y);
    if (item == &target)
      ok = hit;
    else if (hit)
      return false;
  }
  return ok;
}

bool find_spot(const TItem& item, int* x, int* y) {
  if (!item.gfx) return false;
  const int vx = draw::trunc_to_int(view_x), vy = draw::trunc_to_int(view_y);
  const TItem::Place p = item.hit_place(vx, vy, zoom);
  const float w = float(item.gfx->cell_w) * p.scale, h = float(item.gfx->cell_h) * p.scale;
  // From the middle outwards, so the spot is one a hand would choose.
  for (int ring = 0; ring <= 8; ++ring)
    for (int j = -ring; j <= ring; ++j)
      for (int i = -ring; i <= ring; ++i) {
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        const int sx = draw::trunc_to_int(p.x + w * (0.5f + float(i) / 18));
        const int sy = draw::trunc_to_int(p.y + h * (0.5f + float(j) / 18));
        if (sx < 0 || sy < 0 || sx >= draw::kWindowWidth || sy >= draw::kWindowHeight) continue;
        if (hits_only(item, sx, sy)) {
          *x = sx;
          *y = sy;
          return true;
        }
      }
  return false;
}

// Brings a point of the apartment to the middle of the part the panel
// leaves free.
void look_at(float ax, float ay) {
  view_x = 200 / zoom - ax;
  view_y = 240 / zoom - ay;
}

void click_at(int x, int y) {
  plat::backend().queue_click(x, y);
}

}  // namespace

std::string text_state() {
  std::string out = "{\"room\":";
  quote(out, current_room ? current_room->name : std::string());
  out += ",\"standing\":" + std::to_string(standing == 1 ? 1 : 0);
  out += ",\"asleep\":" + std::to_string(asleep ? 1 : 0);
  // Where he is, as the picture shows it: what he can do next depends on it.
  const bool in_bed = item_bed && item_bed->active;
  std::string posture = in_bed ? "in bed" : standing == 1 ? "standing" : "seated";
  if (asleep) posture = in_bed ? "asleep in bed" : "asleep";
  out += ",\"posture\":";
  quote(out, posture);
  std::vector<Named> things, doors;
  for (int i = 0; i < int(items.size()); ++i) {
    const TItem* item = items[size_t(i)];
    if (item && item->room == current_room && item->enabled) things.push_back({i, item->label});
  }
  if (can_step_out())
    for (int i = 0; i < int(rooms.size()); ++i)
      if (rooms[size_t(i)] && rooms[size_t(i)] != current_room)
        doors.push_back({i, rooms[size_t(i)]->name});
  out += ",\"things\":";
  named(out, things);
  out += ",\"rooms\":";
  named(out, doors);
  std::vector<std::string> panel(panel_lines.begin(), panel_lines.end());
  while (!panel.empty() && panel.back().empty()) panel.pop_back();
  out += ",\"panel\":";
  list(out, panel);
  out += ",\"stats\":";
  list(out, panel_stats());
  std::vector<std::string> feed;
  for (int i = 0; i < message_count && i < kMessageSlots; ++i)
    feed.push_back(messages[size_t(i)].message);
  out += ",\"feed\":";
  list(out, feed);
  out += ",\"alert\":";
  quote(out, alert_shown ? alert_text : std::string());
  out += ",\"menu\":";
  if (active_menu) {
    std::vector<std::string> entries;
    for (const auto& e : active_menu->list) entries.push_back(e->label);
    out += "{\"title\":";
    quote(out, active_menu->title);
    out += ",\"entries\":";
    list(out, entries);
    out += '}';
  } else {
    out += "null";
  }
  out += ",\"hover\":";
  quote(out, hover_text);
  out += ",\"end\":" + std::to_string(end_screen ? 1 : 0);
  out += ",\"score\":";
  quote(out, score_line());
  out += '}';
  return out;
}

bool text_act(TextAct act, int index) {
  switch (act) {
    case TextAct::kItem: {
      if (alert_shown || active_menu || end_screen) return false;
      if (index < 0 || index >= int(items.size())) return false;
      const TItem* item = items[size_t(index)];
      if (!item || item->room != current_room || !item->enabled) return false;
      int x, y;
      if (!find_spot(*item, &x, &y)) {
        const float half = 0.25f * float(item->gfx ? item->gfx->cell_w : 0);
        const float tall = 0.25f * float(item->gfx ? item->gfx->cell_h : 0);
        look_at(item->x + half, item->y + tall);
        if (!find_spot(*item, &x, &y)) return false;
      }
      click_at(x, y);
      return true;
    }
    case TextAct::kRoom: {
      if (!can_step_out() || index < 0 || index >= int(rooms.size())) return false;
      const TRoom* room = rooms[size_t(index)];
      if (!room || room == current_room || room->coords.size() < 2) return false;
      float ax = 0, ay = 0;
      const size_t n = room->coords.size() / 2;
      for (size_t k = 0; k < n; ++k) {
        ax += room->coords[2 * k];
        ay += room->coords[2 * k + 1];
      }
      ax /= float(n);
      ay /= float(n);
      const auto spot = [&](int* x, int* y) {
        const int vx = draw::trunc_to_int(view_x), vy = draw::trunc_to_int(view_y);
        *x = draw::trunc_to_int((ax + float(vx)) * zoom);
        *y = draw::trunc_to_int((ay + float(vy)) * zoom);
        return *x >= 0 && *y >= 0 && *x < draw::kWindowWidth && *y < draw::kWindowHeight &&
               room->contains(vx, vy, zoom, *x, *y);
      };
      int x, y;
      if (!spot(&x, &y)) {
        look_at(ax, ay);
        if (!spot(&x, &y)) return false;
      }
      click_at(x, y);
      return true;
    }
    case TextAct::kMenu: {
      if (!active_menu || index < 0 || index >= int(active_menu->list.size())) return false;
      click_at(70, 105 + 50 * index);  // inside the entry's row (ui/popup_menu.cpp)
      return true;
    }
    case TextAct::kDismiss: {
      if (!alert_shown && !end_screen) return false;
      click_at(draw::trunc_to_int(mouse_x), draw::trunc_to_int(mouse_y));
      return true;
    }
    case TextAct::kAgain: {
      if (!end_screen) return false;
      plat::backend().queue_key(plat::kKeyR);
      return true;
    }
  }
  return false;
}
