#include "shell/saved_run.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "rules/actions.h"
#include "rules/ending.h"
#include "rules/events.h"
#include "rules/needs.h"
#include "shell/game.h"
#include "shell/sound.h"
#include "shell/view.h"
#include "state/panel_text.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/item.h"
#include "world/room.h"

namespace {

constexpr std::string_view kMagic = "crunchtime-run";
constexpr int kFormat = 2;
// Bounds far above anything a run holds: a damaged count cannot make the
// reader allocate much.
constexpr size_t kMaxText = 4096;
constexpr size_t kMaxList = 256;

uint64_t fnv(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string hex(uint64_t v) {
  char buf[17];
  for (int i = 15; i >= 0; --i, v >>= 4) buf[i] = "0123456789abcdef"[v & 15];
  buf[16] = 0;
  return buf;
}

// Everything a click or a menu entry can do, so that a function is saved
// as its place here (and the build's tag names them in this order).
// clang-format off
#define GAME_ACTIONS(X)                                                       \
  X(click_workstation) X(get_work_done) X(buy_pizza) X(power_off)             \
  X(click_narrator) X(click_chair) X(click_bed) X(click_mom) X(click_kettle)  \
  X(click_fridge) X(prepare_meal) X(try_milk) X(leave_fridge) X(click_cactus) \
  X(click_sofa) X(click_tv) X(click_table) X(click_doorphone) X(sleep_step)   \
  X(default_action)
// clang-format on
#define AS_ACTION(f) f,
#define AS_NAME(f) #f " "
const TAction kActions[] = {GAME_ACTIONS(AS_ACTION)};
constexpr char kActionNames[] = GAME_ACTIONS(AS_NAME);
#undef AS_ACTION
#undef AS_NAME
constexpr int kActionCount = int(sizeof kActions / sizeof kActions[0]);

int action_index(TAction f) {
  if (!f) return -1;
  for (int i = 0; i < kActionCount; ++i)
    if (kActions[i] == f) return i;
  return -2;  // not one of the game's: the reader refuses it
}

int room_index(const TRoom* room) {
  if (!room) return -1;
  for (size_t i = 0; i < rooms.size(); ++i)
    if (rooms[i] == room) return int(i);
  return -2;
}

// ------------------------------------------------------------------ writer

struct Writer {
  std::string out;
  uint32_t now;
  void word(std::string_view w) {
    out += w;
    out += ' ';
  }
  void num(int64_t v) { word(std::to_string(v)); }
};

void write_field(Writer& w, int v) {
  w.num(v);
}
void write_field(Writer& w, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  w.num(bits);
}
void write_field(Writer& w, const std::string& s) {
  // Length first: any byte may follow.
  w.out += std::to_string(s.size());
  w.out += ':';
  w.out += s;
  w.out += ' ';
}
void write_field(Writer& w, const std::vector<std::string>& lines) {
  w.num(int64_t(lines.size()));
  for (const std::string& s : lines) write_field(w, s);
}
void write_field(Writer& w, const std::vector<float>& v) {
  w.num(int64_t(v.size()));
  for (float f : v) write_field(w, f);
}
void write_field(Writer& w, const WallOutlines& outlines) {
  w.num(int64_t(outlines.size()));
  for (const auto& o : outlines) write_field(w, o);
}
void write_field(Writer& w, TAction f) {
  w.num(action_index(f));
}
void write_field(Writer& w, const TRoom* room) {
  w.num(room_index(room));
}
void put_tick(Writer& w, int tick) {
  w.num(uint32_t(w.now - uint32_t(tick)));  // an age, whatever the next clock
}
void write_field(Writer& w, const std::shared_ptr<TPopMenu>& menu) {
  if (!menu) {
    w.num(0);
    return;
  }
  w.num(1);
  write_field(w, menu->title);
  w.num(menu->hovered);
  w.num(int64_t(menu->list.size()));
  for (const auto& e : menu->list) {
    write_field(w, e->label);
    write_field(w, e->command);
  }
}
void write_field(Writer& w, const Feed& feed) {
  for (const FeedLine& line : feed) {
    write_field(w, line.message);
    put_tick(w, line.millisec);
  }
}
void write_field(Writer& w, const RoomList& all) {
  for (const TRoom* r : all) {
    if (!r) {
      w.num(0);
      continue;
    }
    w.num(1);
    write_field(w, r->name);
    w.num(r->red);
    w.num(r->green);
    w.num(r->blue);
    write_field(w, r->coords);
  }
}
void write_field(Writer& w, const ItemList& all) {
  // The pictures are loaded once and never change hands: not saved.
  for (const TItem* it : all) {
    if (!it) {
      w.num(0);
      continue;
    }
    w.num(1);
    write_field(w, it->x);
    write_field(w, it->y);
    write_field(w, it->label);
    write_field(w, it->clicklabel);
    put_tick(w, it->clicktime);
    w.num(it->active);
    w.num(it->enabled);
    write_field(w, it->room);
    write_field(w, it->action);
  }
}

// ------------------------------------------------------------------ reader

struct Reader {
  std::string_view in;
  size_t pos = 0;
  uint32_t now = 0;
  bool ok = true;

  void skip_space() {
    while (pos < in.size() && (in[pos] == ' ' || in[pos] == '\n')) ++pos;
  }
  std::string_view word() {
    skip_space();
    size_t start = pos;
    while (pos < in.size() && in[pos] != ' ' && in[pos] != '\n') ++pos;
    if (start == pos) ok = false;
    return in.substr(start, pos - start);
  }
  int64_t num(int64_t lo, int64_t hi) {
    std::string_view w = word();
    int64_t v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi) ok = false;
    return ok ? v : lo;
  }
  void expect(std::string_view w) {
    if (word() != w) ok = false;
  }
};

constexpr int64_t kIntMin = INT32_MIN, kIntMax = INT32_MAX;

void read_field(Reader& r, int& v) {
  v = int(r.num(kIntMin, kIntMax));
}
void read_field(Reader& r, float& v) {
  const uint32_t bits = uint32_t(r.num(0, UINT32_MAX));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  if (!std::isfinite(f)) r.ok = false;
  v = r.ok ? f : 0.0f;
}
void read_field(Reader& r, std::string& s) {
  r.skip_space();
  const size_t colon = r.in.find(':', r.pos);
  size_t n = 0;
  if (colon == std::string_view::npos || colon == r.pos) {
    r.ok = false;
  } else {
    std::string_view digits = r.in.substr(r.pos, colon - r.pos);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n > kMaxText ||
        n > r.in.size() - colon - 1)
      r.ok = false;
  }
  if (!r.ok) return;
  s.assign(r.in.substr(colon + 1, n));
  r.pos = colon + 1 + n;
}
size_t get_count(Reader& r) {
  return size_t(r.num(0, kMaxList));
}
void read_field(Reader& r, std::vector<std::string>& lines) {
  lines.assign(get_count(r), {});
  for (std::string& s : lines) read_field(r, s);
}
void read_field(Reader& r, std::vector<float>& v) {
  v.assign(get_count(r), 0.0f);
  for (float& f : v) read_field(r, f);
}
// The plan is the same in every run: a save may not change its shape, which
// the drawing and the pointer tests rely on.
void get_same_shape(Reader& r, std::vector<float>& v) {
  std::vector<float> read;
  read_field(r, read);
  if (read.size() != v.size()) r.ok = false;
  if (r.ok) v = std::move(read);
}
void read_field(Reader& r, WallOutlines& outlines) {
  if (get_count(r) != outlines.size()) r.ok = false;
  for (auto& o : outlines)
    if (r.ok) get_same_shape(r, o);
}
void read_field(Reader& r, TAction& f) {
  const int i = int(r.num(-1, kActionCount - 1));
  f = i >= 0 ? kActions[i] : nullptr;
}
void read_field(Reader& r, TRoom*& room) {
  const int i = int(r.num(-1, int64_t(rooms.size()) - 1));
  room = i >= 0 ? rooms[size_t(i)] : nullptr;
  if (i >= 0 && !room) r.ok = false;
}
void get_tick(Reader& r, int& tick) {
  const uint32_t age = uint32_t(r.num(0, UINT32_MAX));
  tick = int32_t(r.now - age);
}
void read_field(Reader& r, std::shared_ptr<TPopMenu>& menu) {
  menu.reset();
  if (r.num(0, 1) == 0) return;
  std::string title;
  read_field(r, title);
  const int hovered = int(r.num(-1, kMaxList));
  const size_t n = get_count(r);
  std::vector<std::shared_ptr<TMenuItem>> entries;
  for (size_t i = 0; i < n && r.ok; ++i) {
    auto e = std::make_shared<TMenuItem>();
    read_field(r, e->label);
    read_field(r, e->command);
    entries.push_back(std::move(e));
  }
  if (!r.ok) return;
  menu = TPopMenu::Create(title, entries.data(), int(entries.size()));
  menu->hovered = hovered;
}
void read_field(Reader& r, Feed& feed) {
  for (FeedLine& line : feed) {
    read_field(r, line.message);
    get_tick(r, line.millisec);
  }
}
// The world is built by start_run(); a save fills in what it holds.
void read_field(Reader& r, RoomList& all) {
  for (TRoom* room : all) {
    const bool there = r.num(0, 1) == 1;
    if (there != (room != nullptr)) r.ok = false;
    if (!r.ok) return;
    if (!room) continue;
    read_field(r, room->name);
    read_field(r, room->red);
    read_field(r, room->green);
    read_field(r, room->blue);
    get_same_shape(r, room->coords);
  }
}
void read_field(Reader& r, ItemList& all) {
  for (TItem* it : all) {
    const bool there = r.num(0, 1) == 1;
    if (there != (it != nullptr)) r.ok = false;
    if (!r.ok) return;
    if (!it) continue;
    read_field(r, it->x);
    read_field(r, it->y);
    read_field(r, it->label);
    read_field(r, it->clicklabel);
    get_tick(r, it->clicktime);
    read_field(r, it->active);
    read_field(r, it->enabled);
    read_field(r, it->room);
    read_field(r, it->action);
  }
}

// The shape of this build's state and world, as the lists spell it.
constexpr char kShape[] =
#define STATE(type, name, start) #type " " #name " " #start ";"
#include "state/game_state.def"
#undef STATE
#define PICTURE(...) #__VA_ARGS__ ";"
#define ITEM(...) #__VA_ARGS__ ";"
#include "state/items.def"
#undef PICTURE
#undef ITEM
    ;

// Every table a save indexes by place, in order: moving or adding a row
// drops older saves instead of reading them as another row.
constexpr char kVisitorRows[] =
#define VISITOR(...) #__VA_ARGS__ ";"
#include "rules/visitors.def"
#undef VISITOR
    ;

std::string shape() {
  std::string s = kShape;
  s += kActionNames;
  s += kVisitorRows;
  for (const MenuTable* m : {&kWorkMenu, &kFridgeMenu}) {
    s += m->title;
    for (const MenuRow& row : m->rows)
      s += std::string(";") + row.label + " " + std::to_string(action_index(row.command));
    s += '\n';
  }
  return s;
}

// ------------------------------------------------------------ within reach

// A text with each whole number in it as '#', so "Worked for 3 hours." and
// "Worked for # hours." read the same.
std::string numbers_as_marks(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const bool minus =
        text[i] == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
    if (minus || (text[i] >= '0' && text[i] <= '9')) {
      i += minus ? 1 : 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
      out += '#';
    } else {
      out += text[i++];
    }
  }
  return out;
}

// What the rules and the shell put in the feed, an alert or an item's
// result, besides the tables' own texts; '#' stands for a number.
constexpr const char* kRuleTexts[] = {
    "Worked for # hours.",
    "I have slept For # hours. WOah",
    "Woke up after # hours of sleep",
    "Too hungry to do anything",
    "I can sleep when I get old... or maybe in an hour or so...",
    "I go shopping",
    "I do the dishes",
    "I study cooking",
    "I prepare the meal",
    "I dine",
    "This is not the Sims...",
    kScoreNotKeptText,
    "Turned off the fierce monster of a super computer",
    "Had a stand up",
    "Sat down. Staring into the world inside my computer.",
    "Sat down. Staring straight into the air.",
    "zzzZZzZZZZZZZzzzzZZzzZzzZZzzzz",
    "Rise and shine",
    "'Hi mom. Cook me a meal.', I replied",
    "I got interrupted and forgot to finish the meal",
    "...Done",
    "One hour in the bathroom due to sour milk",
    "You have some lovely cereal",
    "You close the fridge and sigh",
    "Alive and well.",
    "Aw, hello there merry Jerry (self esteem increased)",
    "'Wouldn't it be nice with a cup of coffee', sez Mom",
    "Nobody there",
    "Nobody outside",
    "Game over",
    "SCORE: #",
    "I can't afford it",
    "Thou should not drinketh more coffee.",
    "Door bell is ringing",
    "Windows needs to install updates (# hour)",
    "Windows needs to install MORE updates (# hour)",
    "Only # hours until deadline! omg panic",
    "Yeah. Fell asleep doing that.",
    kRunGoesOnText,
    kRunDroppedText,
    kSoundOnText,
    kSoundOffText,
    kNoHandlerText,
};

const std::vector<std::string>& own_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (const char* text : kRuleTexts) t.push_back(numbers_as_marks(text));
#define PICTURE(...)
#define ITEM(global, file, w, h, x, y, room, label, action, clicklabel, ...) \
  t.push_back(numbers_as_marks(label));                                      \
  t.push_back(numbers_as_marks(clicklabel));
#include "state/items.def"
#undef PICTURE
#undef ITEM
#define VISITOR(code, says, ...) t.push_back(numbers_as_marks(says));
#include "rules/visitors.def"
#undef VISITOR
    for (const MenuTable* m : {&kWorkMenu, &kFridgeMenu}) {
      t.push_back(numbers_as_marks(m->title));
      for (const MenuRow& row : m->rows) t.push_back(numbers_as_marks(row.label));
    }
    return t;
  }();
  return texts;
}

// What start_run() built that no play changes: a save must hold the same.
struct Built {
  struct Room {
    std::string name;
    int blue;
    std::vector<float> coords;
  };
  struct Item {
    float x, y;
    std::string label;
    TRoom* room;
    TAction action;
  };
  std::vector<Room> rooms;
  WallOutlines outlines;
  std::vector<Item> items;
  TAction sleeping;
};

Built what_was_built() {
  Built b;
  for (const TRoom* r : rooms)
    if (r) b.rooms.push_back({r->name, r->blue, r->coords});
  b.outlines = wall_outlines;
  for (const TItem* it : items)
    if (it) b.items.push_back({it->x, it->y, it->label, it->room, it->action});
  b.sleeping = sleeping_action;
  return b;
}

bool in(int64_t v, int64_t lo, int64_t hi) {
  return v >= lo && v <= hi;
}
bool flag(int v) {
  return v == 0 || v == 1;
}

bool same_menu(const TPopMenu& menu, const MenuTable& table) {
  if (menu.title != table.title || menu.list.size() != 3) return false;
  size_t i = 0;
  for (const auto& e : menu.list) {
    if (!e || e->label != table.rows[i].label || e->command != table.rows[i].command) return false;
    ++i;
  }
  return in(menu.hovered, -1, 2);
}

// Whether a live run could stand where the save says, from a fresh start
// by the rules: a save past that could score what no run can.
bool within_reach(const Built& built) {
  // A live run has an hour left at least; every bound below grows with the
  // hours spent, for each rule that adds does so at most once an hour.
  if (!in(hours_left, 1, kDeadlineHours)) return false;
  const int64_t spent = kDeadlineHours - hours_left;
  // Work adds at most 8 a spent hour; 100 wins.
  if (!in(progress, 0, std::min<int64_t>(99, 8 * spent))) return false;
  // A click sinks it without bound; nothing lifts it past 100.
  if (self_esteem > 100) return false;
  // Fatigue may climb without an hour passing (a ring, falling asleep), and
  // more of it only slows the work.
  if (fatigue < 0 || !in(caffeine, 0, 100) || !in(starvation, 0, 100)) return false;
  // Money comes with a ring, and a ring cuts short an hour that then has
  // not passed: more than 8 rings beyond the hours spent has odds below
  // one in 16^8.
  if (!in(economy, 0, 200 * (spent + 8))) return false;
  // A work session of at least an hour adds progress (at most 99) times
  // self esteem (at most 100); Jerry adds at most 5 each time he wilts.
  if (score > 9900 * spent + 5 * (spent / 5 + 1)) return false;
  if (!flag(asleep) || !flag(standing) || !in(hours_slept, 0, spent)) return false;
  if (!flag(doorbell_ringing) || !in(bell_hour, -1, kDeadlineHours)) return false;
  if (!in(visitor, 0, kVisitorEnd - 1) || !in(visit_hours_left, -spent, 10)) return false;
  if (!in(updates_count, 0, 2) || !flag(deadline_warned)) return false;
  if (deadline_warned && hours_left > 5) return false;
  if (!flag(alert_shown) || !flag(room_changed) || clicked < 0) return false;

  // The view: any place, but a zoom that steps can undo.
  if (!std::isnormal(zoom) || zoom < 0) return false;

  // Texts: the game's own only.
  bool panel = false;
  for (const auto& row : panel_texts) panel |= panel_lines == row;
  if (!panel) return false;
  const auto own = [](const std::string& text) { return text.empty() || is_own_text(text); };
  bool room_name = false;
  for (const Built::Room& r : built.rooms) room_name |= hover_text == r.name;
  if (!own(alert_text) || !(own(hover_text) || room_name)) return false;
  for (const FeedLine& line : messages)
    if (!own(line.message)) return false;
  if (active_menu && !same_menu(*active_menu, kWorkMenu) && !same_menu(*active_menu, kFridgeMenu))
    return false;

  // The world as built, but for what play changes.
  size_t k = 0;
  for (const TRoom* r : rooms) {
    if (!r) continue;
    const Built::Room& b = built.rooms[k++];
    if (r->name != b.name || r->blue != b.blue || r->coords != b.coords) return false;
    if (!in(r->red, 0, 255) || !in(r->green, 0, 255)) return false;
  }
  if (wall_outlines != built.outlines || !current_room || sleeping_action != built.sleeping)
    return false;
  k = 0;
  for (const TItem* it : items) {
    if (!it) continue;
    const Built::Item& b = built.items[k++];
    if (it->x != b.x || it->y != b.y || it->label != b.label || it->room != b.room ||
        it->action != b.action)
      return false;
    if (!own(it->clicklabel) || !flag(it->active) || !flag(it->enabled)) return false;
  }
  return true;
}

std::string body_of(uint32_t now) {
  Writer w{{}, now};
#define STATE(type, name, start) \
  w.word(#name);                 \
  write_field(w, name);          \
  w.out += '\n';
#include "state/game_state.def"
#undef STATE
  w.word("chance");
  w.num(plat::chance_state());
  w.out += "\nend\n";
  return std::move(w.out);
}

bool read_body(std::string_view body, uint32_t now) {
  Reader r{body, 0, now};
#define STATE(type, name, start) \
  r.expect(#name);               \
  if (r.ok) read_field(r, name);
#include "state/game_state.def"
#undef STATE
  r.expect("chance");
  const int32_t chance = int32_t(r.num(1, 2147483646));
  r.expect("end");
  r.skip_space();
  if (!r.ok || r.pos != body.size()) return false;
  // What the frame code indexes by.
  if (message_count < 0 || message_count > kMessagesShown) return false;
  plat::seed(chance);
  return true;
}

}  // namespace

std::string run_build_tag() {
  return std::to_string(kFormat) + "-" + hex(fnv(shape()));
}

bool own_text_holds(std::string_view part) {
  const std::string marked = numbers_as_marks(part);
  for (const std::string& t : own_texts())
    if (t.find(marked) != std::string::npos) return true;
  return false;
}

bool is_own_text(std::string_view text) {
  const std::string marked = numbers_as_marks(text);
  for (const std::string& t : own_texts())
    if (t == marked) return true;
  return false;
}

std::string save_run(uint32_t now) {
  return seal_run(body_of(now));
}

std::string seal_run(const std::string& body) {
  return std::string(kMagic) + " " + run_build_tag() + " " + hex(fnv(body)) + "\n" + body;
}

bool run_worth_keeping() {
  return !game_won && !deadline_reached && !end_screen;
}

bool restore_run(const std::string& text, uint32_t now, std::string* why) {
  const auto fail = [&](const char* reason) {
    *why = reason;
    start_run();
    return false;
  };
  const size_t eol = text.find('\n');
  if (eol == std::string::npos) return fail("damaged");
  const std::string_view head(text.data(), eol);
  const std::string_view body = std::string_view(text).substr(eol + 1);
  const std::string want_head = std::string(kMagic) + " " + run_build_tag() + " ";
  if (head.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ") return fail("damaged");
  if (head.substr(0, want_head.size()) != want_head) return fail("from another build");
  if (head.substr(want_head.size()) != hex(fnv(body))) return fail("damaged");
  const int best = hiscore;
  const Built built = what_was_built();
  if (!read_body(body, now)) return fail("damaged");
  if (!run_worth_keeping()) return fail("of an ended run");
  if (!within_reach(built)) return fail("damaged");
  hiscore = best;  // the best score is the score file's alone
  note_wheel();    // the wheel counts afresh on a new page
  if (!run_worth_keeping()) return fail("of an ended run");
  return true;
}
