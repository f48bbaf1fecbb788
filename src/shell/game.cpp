#include "shell/game.h"

#include <cstdio>
#include <cstring>

#include "rules/actions.h"
#include "rules/ending.h"
#include "rules/needs.h"
#include "shell/panel.h"
#include "shell/view.h"
#include "ui/alert.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"
#include "world/plan.h"

std::string hover_text;
int clicked = 0;
int end_screen = 0;

namespace {

void reset_shell() {
  hover_text.clear();
  clicked = 0;
  end_screen = 0;
  current_room = nullptr;
  room_changed = 0;
}

void update_world() {
  room_changed = 0;
  int vx = plat::trunc_to_int(view_x), vy = plat::trunc_to_int(view_y);
  for (TRoom* room : rooms) {
    if (room && !asleep) room->update(vx, vy, zoom);
  }
  for (TItem* item : items) {
    if (item && item->room == current_room && item->enabled && room_changed == 0)
      item->update(vx, vy, zoom);
  }
  update_view();
}

void draw_outlines() {
  plat::Canvas& c = plat::canvas();
  c.set_color(200, 235, 255);
  for (const std::vector<float>& outline : wall_outlines) {
    size_t n = outline.size() / 2;
    for (size_t k = 0; k < n; ++k) {
      size_t m = (k + 1) % n;
      c.line((outline[2 * k] + view_x) * zoom, (outline[2 * k + 1] + view_y) * zoom,
             (outline[2 * m] + view_x) * zoom, (outline[2 * m + 1] + view_y) * zoom);
    }
  }
}

// Everything the drawing reads, as bytes. A frame whose scene matches the
// one already on the canvas would draw the same pixels, so it is not drawn
// again: a still window then costs little more than its pacing.
class SceneKey {
 public:
  void build() {
    bytes_.clear();
    add(view_x, view_y, zoom, mouse_x, mouse_y);
    text(hover_text);
    for (TRoom* r : rooms) add(r, r ? r->red : 0, r ? r->green : 0, r ? r->blue : 0);
    add(current_room);
    for (TItem* it : items) {
      if (it) add(it, it->gfx, it->x, it->y, it->active, it->enabled, it->room);
    }
    add(score, hiscore, economy, caffeine, fatigue, starvation, self_esteem, progress, hours_left);
    for (const std::string& line : panel_lines) text(line);
    add(portrait_frame(plat::millisecs()), message_count);
    for (int i = 0; i < message_count; ++i) text(messages[size_t(i)].message);
    add(alert_shown);
    text(alert_text);
    add(active_menu.get());
    if (active_menu) {
      add(active_menu->hovered);
      text(active_menu->title);
      for (const auto& entry : active_menu->list) text(entry ? entry->label : "");
    }
    add(end_screen, plat::canvas().version());
  }
  bool operator==(const SceneKey& o) const { return bytes_ == o.bytes_; }

 private:
  template <typename... T>
  void add(const T&... v) {
    (raw(&v, sizeof v), ...);
  }
  void text(const std::string& s) {
    size_t n = s.size();
    raw(&n, sizeof n);
    raw(s.data(), n);
  }
  void raw(const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    bytes_.append(c, n);
  }
  std::string bytes_;
};

SceneKey g_drawn, g_next;
bool g_have_drawn = false;

}  // namespace

void draw_frame() {
  plat::Canvas& c = plat::canvas();
  c.cls();
  int vx = plat::trunc_to_int(view_x), vy = plat::trunc_to_int(view_y);
  for (TRoom* room : rooms) {
    if (room) room->draw(vx, vy, zoom);
  }
  draw_outlines();
  for (TItem* item : items) {
    if (item && item->room == current_room && item->enabled) item->draw(vx, vy, zoom);
  }
  draw_score_line();
  draw_panel();
  draw_hover_text();
  TMessage::draw_messages();
  if (alert_shown) TAlert::draw();
  if (active_menu) active_menu->draw();
  if (end_screen) draw_end_screen();
}

bool start_up(std::string* error) {
  g_have_drawn = false;
  reset_shell();
  reset_messages();
  reset_alert();
  reset_menu();
  reset_view();
  reset_rules();
  reset_ending();
  plat::seed(plat::millisecs());
  if (!plat::open_window(error)) return false;
  plat::set_mask_color(255, 0, 255);
  view_x = 195;
  view_y = 165;
  if (!load_cursor(error)) return false;
  draw_starting_needs();
  hiscore = read_hiscore();
  build_plan();
  if (!build_furnishing(error)) return false;
  set_panel_text(0);
  bind_actions();
  note_wheel();
  room_study->pick();
  return true;
}

bool frame() {
  // Wait before reading input rather than before showing: the frame then
  // shows input that is at most a drawing old instead of a slot old.
  plat::wait_for_slot();
  plat::pump();
  plat::Input& in = plat::input();
  if (in.key_hits(plat::kKeyEscape)) return false;
  if (in.close_requested()) return false;

  hover_text.clear();
  clicked = in.mouse_hits(plat::kMouseLeft);
  if (alert_shown) {
    if (clicked) TAlert::hide();
  } else if (active_menu) {
    active_menu->update();
  } else if (game_won || deadline_reached) {
    end_screen = 1;
    if (clicked) return false;
  } else {
    update_world();
  }
  TMessage::handle_messages();
  g_next.build();
  if (!g_have_drawn || !(g_next == g_drawn)) {
    draw_frame();
    g_next.build();  // the drawing itself moved the canvas on
    std::swap(g_drawn, g_next);
    g_have_drawn = true;
  }
  plat::show();
  plat::delay(1);
  return true;
}

int run_game(std::unique_ptr<plat::Backend> backend) {
  plat::init(std::move(backend));
  std::string error;
  if (!start_up(&error)) {
    std::fprintf(stderr, "crunchtime: %s\n", error.c_str());
    plat::backend().error_box(error);
    plat::shutdown();
    return 1;
  }
  while (frame()) {
  }
  plat::shutdown();
  return 0;
}
