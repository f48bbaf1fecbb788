/*
 * Describes the current game as one JSON object and turns actions on that description back into
 * game input. text_state() reads the shared game state and gives things and rooms with their
 * places in the global lists; text_act() takes such an index, checks it against what can be acted
 * on now and queues a click or key. It changes no game state itself.
 */
#include "shell/text_layer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "commands/commands.h"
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
    // The index is written out because the rows are filtered: places 2 and 7 of a list may be
    // neighbours here.
    out += "{\"i\":" + std::to_string(rows[i].index) + ",\"name\":";
    quote(out, rows[i].name);
    out += '}';
  }
  out += ']';
}

// While this is false the "rooms" list is empty, so the words offer no way out when he is seated
// or asleep, or when an alert, a menu or the end screen is up.
bool can_step_out() {
  return standing == 1 && !asleep && !alert_shown && !active_menu && !end_screen;
}

// The keys' selection as the words name it: nothing while the pointer leads.
std::string selected_name() {
  const Target t = selected();
  switch (t.kind) {
    case Target::kItem:
      return items[size_t(t.index)]->label;
    case Target::kRoom:
      return rooms[size_t(t.index)]->name;
    case Target::kMenuRow:
      // The selection catches up with a menu that opened or closed at the
      // next frame's keys.
      if (!active_menu || t.index >= int(active_menu->list.size())) return {};
      return (*std::next(active_menu->list.begin(), t.index))->label;
    case Target::kAlertOk:
      return "OK";
    case Target::kEndScreen:
      return "End the game";
    case Target::kNone:
      break;
  }
  return {};
}

void click_at(int x, int y) {
  plat::backend().queue_click(x, y);
}

}  // namespace

// Play::frame() compares the whole string with the last one shown, so a value that changes every
// frame would make the page rebuild its words every frame.
std::string text_state() {
  std::string out = "{\"room\":";
  quote(out, current_room ? current_room->name : std::string());
  out += ",\"standing\":" + std::to_string(standing == 1 ? 1 : 0);
  out += ",\"asleep\":" + std::to_string(asleep ? 1 : 0);
  // Where he is, as the picture shows it: what he can do next depends on it.
  const bool in_bed = item_bed && item_bed->active;
  // Bed goes before standing: an active bed reads "in bed" even when standing is 1.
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
  // Only blank rows at the end are dropped; one between filled rows stays and keeps its place.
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
  out += ",\"selected\":";
  quote(out, selected_name());
  out += ",\"end\":" + std::to_string(end_screen ? 1 : 0);
  out += ",\"score\":";
  quote(out, score_line());
  out += '}';
  return out;
}

// True means that input was queued, not that it has taken effect yet.
bool text_act(TextAct act, int index) {
  // The words act as the keys do: on what a click could act on now, at a
  // point the game's own hit test gives to it alone.
  Target t;
  switch (act) {
    case TextAct::kItem:
      t = {Target::kItem, index};
      break;
    case TextAct::kRoom:
      t = {Target::kRoom, index};
      break;
    case TextAct::kMenu:
      t = {Target::kMenuRow, index};
      break;
    case TextAct::kDismiss:
      // The index is ignored here, and an alert goes before the end screen.
      t = {alert_shown ? Target::kAlertOk : Target::kEndScreen, 0};
      break;
    case TextAct::kAgain:
      if (!end_screen) return false;
      plat::backend().queue_key(plat::kKeyR);
      return true;
  }
  const std::vector<Target> now = targets_now();
  int x, y;
  // An index from outdated words is refused here if its target is no longer on offer. The order
  // counts: reach() is asked only about a target found in the list, and x and y are used only
  // after it succeeds.
  if (std::find(now.begin(), now.end(), t) == now.end() || !reach(t, &x, &y)) return false;
  click_at(x, y);
  return true;
}
