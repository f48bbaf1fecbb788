#include "commands/commands.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "draw/draw.h"
#include "state/game_state.h"
#include "ui/popup_menu.h"
#include "world/item.h"
#include "world/room.h"

const KeyUse kKeyUses[] = {
    {"Tab, Shift+Tab", "select the next or the last thing a click could act on"},
    {"Enter, Space", "act on the selection, as a left click there"},
    {"Up, Down", "in a menu: select the row above or below"},
    {"arrows", "move the view (held: on and on)"},
    {"Page Up/Down, keypad +/-", "zoom in and out"},
    {"F1, H", "How to play (N twice in it: a new run)"},
    {"M", "sound off and on"},
    {"F11, Alt+Enter", "full screen"},
    {"R", "on the end screen: play again"},
    {"Esc", "quit (the run goes on at the next start)"},
    {"F6", "in the browser: the focus back to the page"},
};
const int kKeyUseCount = int(std::size(kKeyUses));

namespace {

// The window's part the apartment shows in: the panel covers the rest.
constexpr int kViewRight = 400;
constexpr int kPanStep = 40;  // window pixels an arrow moves the view

Target g_selected;    // kNone while the pointer leads
int g_pointer_x = 0;  // where the pointer was when the keys took over
int g_pointer_y = 0;

// Where the selection is clicked, worked out again only when what it
// depends on changed.
struct Spot {
  Target target;
  float view_x = 0, view_y = 0, zoom = 0;
  const TRoom* room = nullptr;
  int asleep = 0, standing = 0;
  bool found = false;
  int x = 0, y = 0;
};
Spot g_spot;

// Grid points of the box [x0, x1) x [y0, y1) inside the window part,
// nearest its middle first.
std::vector<std::pair<int, int>> candidates(float x0, float y0, float x1, float y1, int right) {
  constexpr int kStep = 3;
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  std::vector<std::pair<int, int>> out;
  for (int y = std::max(0, int(y0)); y < std::min(float(draw::kWindowHeight), y1); y += kStep)
    for (int x = std::max(0, int(x0)); x < std::min(float(right), x1); x += kStep)
      out.emplace_back(x, y);
  std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
    const float da = std::hypot(float(a.first) - cx, float(a.second) - cy);
    const float db = std::hypot(float(b.first) - cx, float(b.second) - cy);
    return da < db || (da == db && a < b);
  });
  return out;
}

int view_int(float v) {
  return draw::trunc_to_int(v);
}

// The picture's box on the window, as the hit test places it.
void item_box(const TItem& it, float* x0, float* y0, float* x1, float* y1) {
  const TItem::Place p = it.hit_place(view_int(view_x), view_int(view_y), zoom);
  *x0 = p.x;
  *y0 = p.y;
  *x1 = p.x + (it.gfx ? float(it.gfx->cell_w) * p.scale : 0);
  *y1 = p.y + (it.gfx ? float(it.gfx->cell_h) * p.scale : 0);
}

void room_box(const TRoom& r, float* x0, float* y0, float* x1, float* y1) {
  *x0 = *y0 = 1e9f;
  *x1 = *y1 = -1e9f;
  for (size_t k = 0; k + 1 < r.coords.size(); k += 2) {
    const float x = (r.coords[k] + float(view_int(view_x))) * zoom;
    const float y = (r.coords[k + 1] + float(view_int(view_y))) * zoom;
    *x0 = std::min(*x0, x);
    *y0 = std::min(*y0, y);
    *x1 = std::max(*x1, x);
    *y1 = std::max(*y1, y);
  }
}

// Whether a click at (x, y) acts on the item and nothing else: no room he
// would step into, no other thing of the room.
bool item_alone_at(const TItem& target, int x, int y) {
  const int vx = view_int(view_x), vy = view_int(view_y);
  if (!target.covers(vx, vy, zoom, x, y)) return false;
  if (!asleep && standing)
    for (const TRoom* r : rooms)
      if (r && r != current_room && r->contains(vx, vy, zoom, x, y)) return false;
  for (const TItem* it : items)
    if (it && it != &target && it->room == current_room && it->enabled &&
        it->covers(vx, vy, zoom, x, y))
      return false;
  return true;
}

bool room_alone_at(const TRoom& target, int x, int y) {
  const int vx = view_int(view_x), vy = view_int(view_y);
  if (!target.contains(vx, vy, zoom, x, y)) return false;
  for (const TRoom* r : rooms)
    if (r && r != &target && r->contains(vx, vy, zoom, x, y)) return false;
  return true;
}

bool search(const Target& t, int right, int* x, int* y) {
  float x0, y0, x1, y1;
  if (t.kind == Target::kItem) {
    const TItem& it = *items[size_t(t.index)];
    item_box(it, &x0, &y0, &x1, &y1);
    for (const auto& [px, py] : candidates(x0, y0, x1, y1, right))
      if (item_alone_at(it, px, py)) return *x = px, *y = py, true;
  } else if (t.kind == Target::kRoom) {
    const TRoom& r = *rooms[size_t(t.index)];
    room_box(r, &x0, &y0, &x1, &y1);
    for (const auto& [px, py] : candidates(x0, y0, x1, y1, right))
      if (room_alone_at(r, px, py)) return *x = px, *y = py, true;
  }
  return false;
}

// The selection's box on the window, for the mark.
bool target_box(const Target& t, float* x0, float* y0, float* x1, float* y1) {
  switch (t.kind) {
    case Target::kItem:
      item_box(*items[size_t(t.index)], x0, y0, x1, y1);
      return true;
    case Target::kRoom:
      room_box(*rooms[size_t(t.index)], x0, y0, x1, y1);
      return true;
    case Target::kMenuRow: {
      int x, y;
      TPopMenu::row_point(t.index, &x, &y);
      *x0 = 50, *x1 = 290, *y0 = float(y - 25), *y1 = float(y + 25);
      return true;
    }
    case Target::kAlertOk:
      *x0 = 280, *y0 = 370, *x1 = 360, *y1 = 410;
      return true;
    case Target::kEndScreen:
      *x0 = 262, *y0 = 232, *x1 = 430, *y1 = 300;
      return true;
    case Target::kNone:
      break;
  }
  return false;
}

// Moves the view so the middle of the thing's box is the middle of the
// apartment's part of the window, as far as a drag would.
void bring_into_view(const Target& t) {
  float x0, y0, x1, y1;
  if (!target_box(t, &x0, &y0, &x1, &y1)) return;
  view_x += (float(kViewRight) / 2 - (x0 + x1) / 2) / zoom;
  view_y += (float(draw::kWindowHeight) / 2 - (y0 + y1) / 2) / zoom;
}

bool spot_stands(const Target& t) {
  return g_spot.target == t && g_spot.view_x == view_x && g_spot.view_y == view_y &&
         g_spot.zoom == zoom && g_spot.room == current_room && g_spot.asleep == asleep &&
         g_spot.standing == standing;
}

// Where a click acts on the selection; `show` moves the view to it first
// when it is not in sight (a new selection).
bool spot_of(const Target& t, bool show, int* x, int* y) {
  if (!spot_stands(t)) {
    Spot s;
    s.target = t;
    s.found = show ? reach(t, &s.x, &s.y) : point_of(t, &s.x, &s.y);
    s.view_x = view_x, s.view_y = view_y, s.zoom = zoom;
    s.room = current_room, s.asleep = asleep, s.standing = standing;
    g_spot = s;
  }
  *x = g_spot.x;
  *y = g_spot.y;
  return g_spot.found;
}

// `by` steps on from `from`; from nothing selected the first step forward
// lands on the first, the first back on the last.
Target step(const std::vector<Target>& all, const Target& from, int by) {
  if (all.empty() || by == 0) return from;
  const int n = int(all.size());
  auto at = std::find(all.begin(), all.end(), from);
  const int i = at == all.end() ? (by > 0 ? -1 : n) : int(at - all.begin());
  return all[size_t(((i + by) % n + n) % n)];
}

void corner(draw::Canvas& c, float x, float y, float dx, float dy) {
  constexpr float kArm = 10;
  c.set_color(0, 0, 0);
  c.rect(x - (dx < 0 ? kArm : 0) - 1, y - (dy < 0 ? 2 : 0) - 1, kArm + 2, 4);
  c.rect(x - (dx < 0 ? 2 : 0) - 1, y - (dy < 0 ? kArm : 0) - 1, 4, kArm + 2);
  c.set_color(255, 255, 255);
  c.rect(x - (dx < 0 ? kArm : 0), y - (dy < 0 ? 2 : 0), kArm, 2);
  c.rect(x - (dx < 0 ? 2 : 0), y - (dy < 0 ? kArm : 0), 2, kArm);
}

}  // namespace

std::vector<Target> targets_now() {
  std::vector<Target> out;
  if (alert_shown) return {{Target::kAlertOk, 0}};
  if (active_menu) {
    for (int i = 0; i < int(active_menu->list.size()); ++i) out.push_back({Target::kMenuRow, i});
    return out;
  }
  if (game_won || deadline_reached) return {{Target::kEndScreen, 0}};
  for (size_t i = 0; i < items.size(); ++i) {
    const TItem* it = items[i];
    if (it && it->room == current_room && it->enabled) out.push_back({Target::kItem, int(i)});
  }
  // Rooms take a click only from him on his feet, and not while he sleeps.
  if (!asleep && standing)
    for (size_t i = 0; i < rooms.size(); ++i)
      if (rooms[i] && rooms[i] != current_room) out.push_back({Target::kRoom, int(i)});
  return out;
}

bool point_of(const Target& t, int* x, int* y) {
  switch (t.kind) {
    case Target::kItem:
    case Target::kRoom:
      return search(t, kViewRight, x, y) || search(t, draw::kWindowWidth, x, y);
    case Target::kMenuRow:
    case Target::kAlertOk:
    case Target::kEndScreen: {
      // Anywhere on them is theirs: the middle of the box the mark shows.
      float x0, y0, x1, y1;
      target_box(t, &x0, &y0, &x1, &y1);
      *x = int((x0 + x1) / 2), *y = int((y0 + y1) / 2);
      return true;
    }
    case Target::kNone:
      break;
  }
  return false;
}

bool reach(const Target& t, int* x, int* y) {
  if (point_of(t, x, y) && *x < kViewRight) return true;
  if (t.kind != Target::kItem && t.kind != Target::kRoom) return false;
  bring_into_view(t);
  return point_of(t, x, y);
}

Aim take_aim(plat::Input& in) {
  Aim aim;
  const int mouse_clicks = in.mouse_hits(plat::kMouseLeft);
  // The pointer leads again once it moves or clicks.
  if (in.mouse_x() != g_pointer_x || in.mouse_y() != g_pointer_y || mouse_clicks) g_selected = {};
  const std::vector<Target> all = targets_now();
  const bool menu = active_menu != nullptr;
  const int forward = in.key_hits(plat::kKeyTab) + (menu ? in.key_hits(plat::kKeyDown) : 0);
  const int back = in.key_hits(plat::kKeyBackTab) + (menu ? in.key_hits(plat::kKeyUp) : 0);
  const int acts = in.key_hits(plat::kKeyEnter) + in.key_hits(plat::kKeySpace);
  // Keys that came together in one frame count in the order a hand types
  // them: the steps first, then Enter on where they led.
  bool moved = false;
  bool enter_selects = false;
  if (forward || back) {
    g_selected = step(all, g_selected, forward - back);
    moved = true;
  } else if (acts && g_selected.kind == Target::kNone && !all.empty()) {
    g_selected = all.front();  // Enter with nothing selected selects first
    moved = true;
    enter_selects = true;
  } else if (g_selected.kind != Target::kNone &&
             std::find(all.begin(), all.end(), g_selected) == all.end()) {
    // What was selected is gone (a menu closed, a room changed): the first
    // of what there is now.
    g_selected = all.empty() ? Target{} : all.front();
  }

  // The arrows move the view in normal play, as far as a drag would.
  if (!alert_shown && !game_won && !deadline_reached) {
    const int dx = in.key_strokes(plat::kKeyLeft) - in.key_strokes(plat::kKeyRight);
    const int dy = menu ? 0 : in.key_strokes(plat::kKeyUp) - in.key_strokes(plat::kKeyDown);
    if (!menu) {
      view_x += float(dx * kPanStep);
      view_y += float(dy * kPanStep);
    }
  }
  if (menu) {
    in.key_strokes(plat::kKeyUp);
    in.key_strokes(plat::kKeyDown);
  }

  int x = in.mouse_x(), y = in.mouse_y();
  if (g_selected.kind != Target::kNone && spot_of(g_selected, moved, &x, &y)) {
    aim.by_keys = true;
    aim.click = enter_selects ? 0 : acts;
  } else if (g_selected.kind != Target::kNone) {
    x = in.mouse_x(), y = in.mouse_y();  // not in the window: nothing to click
    aim.by_keys = true;
  }
  aim.x = x;
  aim.y = y;
  aim.click += mouse_clicks;
  g_pointer_x = in.mouse_x();
  g_pointer_y = in.mouse_y();
  return aim;
}

void draw_selection() {
  if (g_selected.kind == Target::kNone) return;
  float x0, y0, x1, y1;
  if (!target_box(g_selected, &x0, &y0, &x1, &y1)) return;
  draw::Canvas& c = plat::canvas();
  corner(c, x0, y0, 1, 1);
  corner(c, x1, y0, -1, 1);
  corner(c, x0, y1, 1, -1);
  corner(c, x1, y1, -1, -1);
  c.set_color(255, 255, 255);
}

void reset_commands() {
  g_selected = {};
  g_spot = {};
  const plat::Input& in = plat::input();
  g_pointer_x = in.mouse_x();
  g_pointer_y = in.mouse_y();
}

Target selected() {
  return g_selected;
}
