// The entry in the browser: the same start-up, then one frame per animation
// tick of the page, which owns the loop. Frames keep the desktop's 16/17/17
// schedule: a tick that comes early (a display faster than 60 Hz) is
// skipped, one that comes late restarts the schedule. While nothing
// changes no tick is asked for at all: input or a timer for the next timed
// change asks for the next one. The run in progress is kept in the page's
// storage (saved_run.h) and taken up again at the next load.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <string>

#include "rules/hiscore.h"
#include "shell/game.h"
#include "shell/saved_run.h"
#include "state/game_state.h"

namespace {

// Animation ticks jitter by a millisecond or so; a tick this close to its
// slot counts as on time.
constexpr uint32_t kEarlyMs = 2;

bool g_asked = false;  // an animation tick is asked for
long g_timer = 0;      // the timer that ends a sleep, 0 when none
bool g_over = false;
int g_kept_hours = -1;  // hours_left when the run was last kept

// clang-format off
// The run's own key, apart from the line files' "crunchtime:" keys: nothing
// done with it can reach the best score. Storage that cannot be used keeps
// nothing, and the game goes on.
EM_JS(int, js_run_length, (), {
  try {
    var t = localStorage.getItem('crunchtime-run');
    return t === null ? -1 : lengthBytesUTF8(t);
  } catch (e) {
    return -1;
  }
});
EM_JS(void, js_run_read, (char* out, int cap), {
  try {
    var t = localStorage.getItem('crunchtime-run');
    if (t !== null) stringToUTF8(t, out, cap);
  } catch (e) {
  }
});
EM_JS(void, js_run_write, (const char* text), {
  try {
    localStorage.setItem('crunchtime-run', UTF8ToString(text));
  } catch (e) {
  }
});
EM_JS(void, js_run_forget, (), {
  try {
    localStorage.removeItem('crunchtime-run');
  } catch (e) {
  }
});
// What became of the saved run, for the page's tests; and a line under the
// game when one was dropped.
EM_JS(void, js_run_note, (const char* what, const char* line), {
  if (window.crunchtime) window.crunchtime.savedRun = UTF8ToString(what);
  var l = document.getElementById('line');
  if (line && l) {
    l.className = 'notice';
    l.textContent = UTF8ToString(line);
  }
});
// A page that is hidden may be frozen or thrown away without another word.
EM_JS(void, js_run_watch, (), {
  var keep = function () { _crunchtime_keep_run(); };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') keep();
  });
  window.addEventListener('pagehide', keep);
  document.addEventListener('freeze', keep);
});
// clang-format on

// A save longer than this is no save of ours.
constexpr int kMaxSavedRun = 1 << 20;

void take_up_saved_run() {
  const int n = js_run_length();
  if (n < 0) {
    js_run_note("none", nullptr);
    return;
  }
  std::string text;
  if (n <= kMaxSavedRun) {
    text.resize(size_t(n) + 1);
    js_run_read(text.data(), n + 1);
    text.resize(size_t(n));
  }
  std::string why;
  if (restore_run(text, uint32_t(plat::millisecs()), &why)) {
    js_run_note("restored", nullptr);
    return;
  }
  js_run_forget();
  const std::string line =
      "The game saved in this browser could not be used (" + why + "), so a new run has started.";
  js_run_note(("dropped: " + why).c_str(), why == "of an ended run" ? nullptr : line.c_str());
}

}  // namespace

// Keeps the run as it stands, or forgets it once it has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_keep_run() {
  if (g_over) return;
  g_kept_hours = hours_left;
  if (run_worth_keeping())
    js_run_write(save_run(uint32_t(plat::millisecs())).c_str());
  else
    js_run_forget();
}

namespace {

// The label of what a held finger points at, above the finger on the page
// (the game draws it under the finger too, where the finger hides it).
EM_JS(void, js_finger_label, (const char* text, double x, double y), {
  if (Module.fingerLabel) Module.fingerLabel(UTF8ToString(text), x, y);
});

void finger_label() {
  static std::string shown;
  static double shown_x = 0, shown_y = 0;
  double x = 0, y = 0;
  const std::string text = plat::web_finger_pointing(&x, &y) ? hover_text : std::string();
  if (text == shown && (text.empty() || (x == shown_x && y == shown_y))) return;
  shown = text;
  shown_x = x;
  shown_y = y;
  js_finger_label(text.c_str(), x, y);
}

void ended() {
  EM_ASM({
    if (Module.gameEnded) Module.gameEnded();
  });
}

EM_BOOL tick(double, void*);

void ask() {
  if (g_asked || g_over) return;
  g_asked = true;
  emscripten_request_animation_frame(tick, nullptr);
}

void wake() {
  if (g_timer) emscripten_clear_timeout(g_timer);
  g_timer = 0;
  ask();
}

// The timer ends a sleep at a timed change: its frame is made right here,
// not at an animation tick asked for from here (one wake, not two).
void on_timer(void*) {
  g_timer = 0;
  if (!g_asked) tick(0, nullptr);
}

EM_BOOL tick(double, void*) {
  g_asked = false;
  if (!plat::frame_due(kEarlyMs)) {
    ask();
    return false;
  }
  const bool going = frame();
  finger_label();
  if (!going) {
    js_run_forget();  // ended: won, lost or left with Escape
    g_over = true;
    plat::set_web_input_hook(nullptr);
    plat::shutdown();
    ended();
    return false;
  }
  if (hours_left != g_kept_hours) crunchtime_keep_run();
  uint32_t until = 0;
  if (may_sleep(&until)) {
    const int32_t ahead = int32_t(until - uint32_t(plat::millisecs()));
    g_timer = emscripten_set_timeout(on_timer, ahead > 0 ? ahead : 0, nullptr);
  } else {
    ask();
  }
  return false;
}

}  // namespace

// Another tab changed the stored best: the panel shows it, as a start-up
// now would.
extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_best_changed() {
  if (g_over) return;
  hiscore = read_hiscore();
  wake();
}

int main() {
  plat::init(plat::make_web_backend());
  if (!start_up_or_report()) return 1;
  take_up_saved_run();
  crunchtime_keep_run();
  js_run_watch();
  plat::set_web_input_hook(wake);
  ask();
  return 0;
}
