#include "shell/game.h"

#include <vector>

#include "commands/commands.h"
#include "draw/draw.h"
#include "rules/actions.h"
#include "rules/hiscore.h"
#include "rules/needs.h"
#include "shell/panel.h"
#include "shell/sound.h"
#include "shell/view.h"
#include "state/panel_text.h"
#include "ui/alert.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"
#include "world/plan.h"

namespace {

// Rooms are tested at the frame's point, things at the point of the frame
// before (mouse_x, mouse_y), where the pointer rested. A point the keys
// chose has rested there already.
void update_world(const Aim& aim) {
  room_changed = 0;
  if (aim.by_keys) {
    mouse_x = float(aim.x);
    mouse_y = float(aim.y);
  }
  int vx = draw::trunc_to_int(view_x), vy = draw::trunc_to_int(view_y);
  for (TRoom* room : rooms) {
    if (room && !asleep && room->update(vx, vy, zoom, aim.x, aim.y, clicked)) click_room(*room);
  }
  const int ix = draw::trunc_to_int(mouse_x), iy = draw::trunc_to_int(mouse_y);
  for (TItem* item : items) {
    if (item && item->room == current_room && item->enabled && room_changed == 0 &&
        item->update(vx, vy, zoom, ix, iy, clicked))
      click_item(*item);
  }
  update_view(aim.x, aim.y);
}

void draw_outlines() {
  draw::Canvas& c = plat::canvas();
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

// What the canvas holds (the screen's copy is the backend's ShownFrame):
// the hash of the drawing that made it, and the canvas version right after
// it (anyone drawing there since moves it on).
struct OnCanvas {
  bool valid = false;
  uint64_t hash = 0;
  uint64_t version = 0;
};
OnCanvas g_on_canvas;

// Whether the last frame changed nothing, and the input count it had read.
bool g_still = false;
uint64_t g_events_read = 0;

// How to play, over the game: while it is up the game stands still, and
// what closes it reaches nothing underneath. The wheel's count when it
// opened, so turns made over it are dropped too.
bool g_help = false;
int g_help_wheel = 0;
// N was pressed once in the box: a second N gives the run up.
bool g_new_asked = false;
int g_runs_started = 0;

// Help keys are read every frame, so a press is never kept for later.
bool help_asked(plat::Input& in) {
  const bool f1 = in.key_hits(plat::kKeyF1) > 0;
  const bool h = in.key_hits(plat::kKeyH) > 0;
  return f1 || h;
}

// The box's answer to a frame's presses: N twice starts a new run, any
// other press (Escape too: the box is ours) closes it and reaches nothing.
void help_frame(plat::Input& in);

// Any press at all since the last frame (it is not read: drop_presses()
// forgets it).
bool any_press(plat::Input& in) {
  for (int b : {plat::kMouseLeft, plat::kMouseRight, plat::kMouseMiddle})
    if (in.mouse_hits(b)) return true;
  bool key = false;
  for (int k = 0; k < plat::kKeyCount; ++k) key |= in.key_hits(k) > 0;
  return key;
}

// The end screen's R: a new run through the one start of a run, showing
// the best score the run just ended kept even where the file could not
// take it.
void play_again() {
  const int kept = hiscore;
  start_run();
  if (kept > hiscore) hiscore = kept;
}

// Runs the frame's drawing once, recording its primitives without pixels;
// only when what it would draw differs from what the canvas shows are the
// recorded primitives drawn. The key is the drawing's own arguments, so a
// new drawn value cannot be left out. True when it drew.
bool draw_if_changed() {
  draw::Canvas& c = plat::canvas();
  c.begin_record(false);
  draw_frame();
  const uint64_t wanted = c.end_record();
  if (g_on_canvas.valid && wanted == g_on_canvas.hash && c.version() == g_on_canvas.version)
    return false;
  c.draw_recorded();
  g_on_canvas.hash = wanted;
  g_on_canvas.version = c.version();
  g_on_canvas.valid = true;
  return true;
}

// Draws if the picture changed, shows it, asks for the frame's 1 ms rest
// (slept in the next wait, not here); notes whether the frame was still. True: the loop goes on.
bool show_frame();

}  // namespace

void draw_frame() {
  draw::Canvas& c = plat::canvas();
  c.cls();
  int vx = draw::trunc_to_int(view_x), vy = draw::trunc_to_int(view_y);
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
  draw_selection();
  if (g_help) draw_help_box(g_new_asked);
}

void start_run() {
  ++g_runs_started;
  g_new_asked = false;
  // The loop's record of what the canvas holds and the canvas's pen, as a
  // new canvas has it (the end screen leaves its yellow clear colour behind).
  g_on_canvas = {};
  g_still = false;
  g_help = false;
  g_events_read = plat::input().events();
  draw::Canvas& c = plat::canvas();
  c.set_clear_color(0, 0, 0);
  c.set_color(255, 255, 255);
  c.set_scale(1, 1);

  reset_game_state();
  plat::seed(plat::millisecs());
  draw_starting_needs();
  hiscore = read_hiscore();
  build_plan();
  build_furnishing();
  set_panel_text(kPanelStart);
  bind_actions();
  note_wheel();
  room_study->pick();
  reset_commands();
  take_events();  // what the last run ended with is not this run's
}

namespace {

// The window's icon: the portrait's head and shoulders, the square of its
// art the menu icons are drawn from (tools/gfxgen.cpp), clear around.
void set_window_icon() {
  if (!portrait_image) return;
  constexpr int kSide = 92, kX = -14, kY = 4;
  const draw::Image& p = *portrait_image;
  std::vector<uint32_t> icon(size_t(kSide) * kSide, 0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int sx = x + kX, sy = y + kY;
      if (sx >= 0 && sx < p.cell_w && sy >= 0 && sy < p.cell_h)
        icon[size_t(y) * kSide + size_t(x)] = p.cell(0)[size_t(sy) * size_t(p.cell_w) + size_t(sx)];
    }
  plat::set_icon(icon.data(), kSide);
}

}  // namespace

bool start_up(std::string* error) {
  if (!plat::open_window(error)) return false;
  if (!load_pictures(error)) return false;
  start_sound();
  start_run();
  set_window_icon();
  return true;
}

bool frame() {
  // Wait before reading input rather than before showing: the frame then
  // shows input that is at most a drawing old instead of a slot old.
  plat::wait_for_slot();
  plat::pump();
  plat::Input& in = plat::input();
  if (in.close_requested()) return false;

  if (g_help) {
    help_frame(in);
  } else if (in.key_hits(plat::kKeyEscape)) {
    return false;
  } else if (help_asked(in)) {
    // Keys the game does not read pile up unread during play: forgotten
    // here, or the first of them would close the box at once.
    g_help = true;
    g_help_wheel = in.wheel();
    in.drop_presses(g_help_wheel);
  }
  if (g_help) return show_frame();
  if (in.key_hits(plat::kKeyM)) toggle_sound();

  hover_text.clear();
  Aim aim = take_aim(in);
  clicked = aim.click;
  const bool again = in.key_hits(plat::kKeyR) > 0;
  if (alert_shown) {
    if (clicked) TAlert::hide();
  } else if (active_menu) {
    active_menu->update(aim.x, aim.y, clicked);
  } else if (game_won || deadline_reached) {
    end_screen = 1;
    if (!again) {
      if (clicked) return false;
    } else {
      // The new run's first frame, as a fresh start's first frame is.
      play_again();
      clicked = 0;
      aim.click = 0;
      update_world(aim);
    }
  } else {
    update_world(aim);
  }
  TMessage::handle_messages();
  play_events();
  return show_frame();
}

int runs_started() {
  return g_runs_started;
}

namespace {

void help_frame(plat::Input& in) {
  const bool n = in.key_hits(plat::kKeyN) > 0;
  const bool other = any_press(in);
  if (!n && !other) return;
  in.drop_presses(g_help_wheel);
  if (n && !other && !g_new_asked) {
    g_new_asked = true;
    return;
  }
  // N asked and answered: the best score as the run given up kept it.
  if (n && !other) play_again();
  g_help = false;
  g_new_asked = false;
}

bool show_frame() {
  plat::Input& in = plat::input();
  const bool drew = draw_if_changed();
  const bool read = in.events() != g_events_read;
  g_events_read = in.events();
  // Once still, only the clock changes what a frame without input shows,
  // and next_timed_change() wakes the loop for each such change: a frame
  // that drew one is still too. After input, still means a frame that
  // drew nothing (input read can change what the frame after shows).
  g_still = !read && !in.any_button_down() && (!drew || g_still);
  plat::show();
  plat::rest(1);
  return true;
}

}  // namespace

uint32_t next_timed_change(uint32_t now) {
  // The portrait's cell turns at every multiple of 500 of the clock.
  uint32_t ahead = uint32_t(kBlinkMs) - now % uint32_t(kBlinkMs);
  for (int i = 0; i < message_count; ++i) {
    // A line goes in the first frame it is older than its lifetime.
    const int32_t left = int32_t(uint32_t(messages[i].millisec) + kMessageLifetime + 1 - now);
    if (left <= 0) return now;
    if (uint32_t(left) < ahead) ahead = uint32_t(left);
  }
  return now + ahead;
}

bool may_sleep(uint32_t* until) {
  if (!g_still || plat::backend().busy()) return false;
  const uint32_t now = uint32_t(plat::millisecs());
  // While How to play is up the feed stands still: only the portrait turns.
  *until = g_help ? now + (uint32_t(kBlinkMs) - now % uint32_t(kBlinkMs)) : next_timed_change(now);
  return true;
}
