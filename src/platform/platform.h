// The one seam between the game and the machine: window, input, clock,
// pacing, files, chance. Game code includes this header (and draw/draw.h to
// draw) and nothing from SDL; the backends behind it are the real window
// (sdl_backend.cpp, win32_backend.cpp on Windows), the browser
// (web_backend.cpp) and, for tests and benchmarks, the null one with
// scripted input and a virtual clock (headless_backend.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_queue.h"
#include "sound/sound.h"

namespace draw {
// What the backends show; drawn by the drawing library (draw/draw.h).
class Canvas;
class CollisionLayers;
}  // namespace draw

namespace plat {

constexpr const char* kWindowTitle = "Halvorin Application";

// ---------------------------------------------------------------- chance

// Minimal-standard generator (48271, 2^31 - 1).
class Chance {
 public:
  void seed(int32_t seed);
  int32_t next();  // one generator step
  // Uniform integer in [lo, hi], built from a two-step fraction.
  int range(int lo, int hi);
  // Where the generator stands: seed() with it goes on from there.
  int32_t state() const { return state_; }

 private:
  int32_t state_ = 4660;
};

// ---------------------------------------------------------------- files

// Where the pictures are read from, ending in a slash: "gfx/" beside the
// game, or the absolute folder CRUNCHTIME_PICTURES names (the installed
// command sets it, so a player's folder needs no link to the pictures).
std::string pictures_folder();
// The same for the sounds: "sfx/" or the folder CRUNCHTIME_SOUNDS names.
std::string sounds_folder();

// A line file as found: missing, read, or there but not to be read (not a
// regular file, no permission, a read error).
enum class LineRead { kMissing, kRead, kUnreadable };
// Reads the first line: up to byte 10, byte 0 or the end; bytes 13 dropped.
// Only the first kLineReadBytes are read, far more than a score line holds:
// a longer first line is cut there, so a huge file costs no more to read.
constexpr int kLineReadBytes = 256;
LineRead read_line_file(const std::string& path, std::string* line);
// The same; false unless it was read.
bool read_first_line(const std::string& path, std::string* line);
// Splits bytes into the first line by the same rule.
std::string first_line(std::string_view bytes);
// Replaces the file with `line` followed by 13 10 through a fresh temporary
// file of this writer's own and a rename, so the file always holds the old
// or the new content. Every writer of the file takes turns under one lock,
// and nothing is written without it (it is waited for a while). Under it
// the file is read again: one that is there but cannot be read is never
// replaced, and `replace`, when given, decides from its first line (null
// when there is no file). False when nothing was written; the old file is
// then left as it was. In the browser, where another tab may hold the lock,
// true says only that the write goes ahead once the lock comes. *busy, when
// given, says whether nothing was written because another writer held the
// lock all the while.
bool write_line_file(const std::string& path, const std::string& line,
                     const std::function<bool(const std::string* old_line)>& replace = {},
                     bool* busy = nullptr);

// A line given to write_line_file() whose write has not been made yet and
// may never be, where writes wait for a lock (the page's tabs): the caller
// may count it as written and write it again. Elsewhere there is none.
bool pending_line(const std::string& path, std::string* line);

// Small files taken whole (the desktop's kept run): the bytes of a regular
// file of at most `max` bytes; a longer one is unreadable.
LineRead read_small_file(const std::string& path, size_t max, std::string* bytes);
// Replaces the file with `bytes` as write_line_file() does: a reader sees
// the old bytes or the new, never a part.
bool write_small_file(const std::string& path, const std::string& bytes);
// Removes the file, under the same lock; true when it is gone.
bool remove_small_file(const std::string& path);

// ---------------------------------------------------------------- backend

// The clock every real backend keeps: milliseconds of the system's
// monotonic clock (its uptime), in 32 bits that may wrap.
uint32_t monotonic_ticks();
// Sleeps until monotonic_ticks() reaches its present value plus `ms`.
void sleep_ticks(uint32_t ms);
// Sleeps until monotonic_ticks() reaches `tick` (at once if it has).
void sleep_until_tick(uint32_t tick);

// What a backend runs: the game's frames, and what the system tells the
// game between them (shell/run.cpp is the one there is).
class Game {
 public:
  virtual ~Game() = default;
  // One frame: the wait for its slot, input, update, drawing, showing.
  // False when the game has ended.
  virtual bool frame() = 0;
  // After a frame: true when every frame until input arrives or the tick
  // *until would show the same, so the loop may sleep till then.
  virtual bool may_sleep(uint32_t* until) = 0;
  // The label of what the pointer is on, empty when none.
  virtual const std::string& pointed_at() const = 0;
  // The system may end the program from here on without another word (a
  // page hidden): the run is kept now.
  virtual void keep() = 0;
  // Another copy of the game changed the files it shares (the page's
  // other tabs): the best score is read again.
  virtual void files_changed() = 0;
  // The frames have ended: the last call.
  virtual void ended() = 0;
};

// The OS side: window, events, presentation, clock, and how the game's
// frames are run. What the real backends share beyond the clock is in
// platform/backend_common.h.
class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the 640 x 480 window; false with *error set when it cannot.
  virtual bool open_window(std::string* error) = 0;
  // One frame's worth of input into `in`: what the system has for us goes
  // into the queue (poll()), and the queue hands on a frame of it, the same
  // on every system.
  void pump(Input& in) {
    poll(queue_);
    queue_.pump(in);
  }
  // Moves the system's pending events into `q`. A backend whose events
  // come between frames (the page's) puts them into queue() as they come.
  virtual void poll(InputQueue& q) = 0;
  // Shows the frame now (pacing is done by the caller).
  virtual void show(const draw::Canvas& frame) = 0;
  // The clock every real backend shares (monotonic_ticks() above). A
  // backend with a clock of its own overrides all three, sleep_until()
  // with sleep_until_own_clock().
  virtual uint32_t ticks() { return monotonic_ticks(); }
  virtual void sleep(uint32_t ms) { sleep_ticks(ms); }
  // Sleeps until ticks() reaches `tick`; returns at once if it has.
  virtual void sleep_until(uint32_t tick) { sleep_until_tick(tick); }
  // Tells the player about a fatal start-up problem (stderr is written by
  // the caller; a backend with a display may also show a box).
  virtual void error_box(const std::string& /*message*/) {}
  // Sleeps until input arrives or ticks() reaches `tick`, whichever comes
  // first (a loop with nothing to draw until then).
  virtual void wait_for_input(uint32_t tick) { sleep_until(tick); }
  // The window's icon: side x side pixels 0xAARRGGBB, alpha 0 or 255.
  virtual void set_icon(const uint32_t* /*argb*/, int /*side*/) {}
  // Input is queued for a later frame, or a button or finger is held:
  // frames must go on even when nothing on screen changes.
  bool busy() const { return !queue_.empty() || holding(); }
  // Runs the game's frames until one ends the game. The base's way is a
  // loop of its own: each frame waits for its slot, and while the game may
  // sleep the loop waits for input (idle_until()); then game.ended(), and
  // true. A system that calls us instead (the page) sets its calls up and
  // returns false at once: when the frames end it calls game.ended() and
  // then shutdown() itself.
  virtual bool run(Game& game);
  // The run in progress, kept between sessions where the system keeps one
  // (a file on the desktop, the page's storage); elsewhere none is kept
  // and none found.
  virtual bool keeps_runs() const { return false; }
  // The kept run's text; false when there is none.
  virtual bool kept_run(std::string* /*text*/) { return false; }
  // Keeps `text` as the run, or with null forgets the one kept.
  virtual void keep_run(const std::string* /*text*/) {}
  // What became of the kept run at start-up ("none", "restored",
  // "dropped: WHY"), and a line for the player when one was lost. True
  // when the system told the player itself; else the game's feed does.
  virtual bool note_kept_run(const std::string& /*what*/, const std::string& /*line*/) {
    return false;
  }
  // The game's words as text (shell/text_layer.h), handed on when they
  // change where the system shows them beside the game (the page).
  virtual bool shows_text() const { return false; }
  virtual void show_text(const std::string& /*state*/) {}
  // What acting on that text does: a left click at a window point, or a
  // key pressed and let go, queued as the hand's would be.
  void queue_click(int x, int y) {
    queue_.motion(x, y);
    queue_.button(kMouseLeft, true, x, y);
    queue_.button(kMouseLeft, false, x, y);
    input_queued();
  }
  void queue_key(int code) {
    queue_.key(code, true, false);
    queue_.key(code, false, false);
    input_queued();
  }

  // The sound cues (sound/sound.h), had once at start-up: by default read
  // from sfx/NAME.wav, where one that cannot be had costs that cue alone
  // and a line on stderr. The page makes its own.
  virtual void load_sounds();
  // Plays the cue now, mixed with any still playing. Nothing where the cue
  // is missing, where there is no audio, or while the window is hidden.
  virtual void play_sound(int /*cue*/) {}
  // Sound was turned off: whatever plays stops.
  virtual void stop_sounds() {}
  // Whether sound is on, for a page that shows it beside the game.
  virtual void sound_shown(bool /*on*/) {}

 protected:
  // The cue's samples, or null when it is missing.
  const snd::Samples* sound(int cue) const {
    return cue >= 0 && size_t(cue) < sounds_.size() && !sounds_[size_t(cue)].empty()
               ? &sounds_[size_t(cue)]
               : nullptr;
  }
  std::vector<snd::Samples> sounds_;

  InputQueue& queue() { return queue_; }
  // Input came from outside the system's own events: a sleeping loop wakes.
  virtual void input_queued() {}
  // A button or finger is held where the game does not see it (a touch
  // that is not yet a tap, a drag or a pinch).
  virtual bool holding() const { return false; }
  void sleep_until_own_clock(uint32_t tick) {
    const int32_t ahead = int32_t(tick - ticks());
    if (ahead > 0) sleep(uint32_t(ahead));
  }

 private:
  InputQueue queue_;
};

std::unique_ptr<Backend> make_sdl_backend();
std::unique_ptr<Backend> make_web_backend();    // only in the browser build
std::unique_ptr<Backend> make_win32_backend();  // only in the Windows build
// First thing in a program that plays, before anything else is allocated:
// what the system wants done then (the backend file of each system has
// it). False when the program cannot go on.
bool prepare_process();

// Frame pacing on the 16/17/17 ms schedule; a late frame restarts it from
// the present moment. Differences are taken unsigned so the 32-bit tick
// count may wrap.
class Pacer {
 public:
  // Sleeps until the next slot is due (through `b`) and returns the tick at
  // which the frame is to be made and shown.
  uint32_t wait(Backend& b);
  // Whether a frame shown at `now` would be at most `early` ms ahead of its
  // slot. Where the caller cannot sleep (the browser calls us), ticks that
  // come earlier are skipped instead.
  bool due(uint32_t now, uint32_t early) const;
  // After the loop slept: the slots that passed go by unused, so the next
  // frame still comes in its slot of the schedule.
  void skip_to(uint32_t now);
  // The loop rests until `tick` at least before its next frame. Taken into
  // the next wait, so resting costs no wake of its own; a rest that ends
  // after the next slot makes that frame late.
  void rest_until(uint32_t tick);
  // When a loop that has nothing to show before `tick` should wake: the
  // first slot at or after it (the frame that shows the change is made
  // right then), not before the rest ends.
  uint32_t wake_for(uint32_t tick) const;

 private:
  bool started_ = false;
  uint32_t due_ = 0;
  int slot_ = 0;
  bool resting_ = false;
  uint32_t rest_end_ = 0;
};

// ---------------------------------------------------------------- context

// The one platform context the game draws and reads through. init() makes
// everything fresh (canvas, input, layers, chance, mask colour) so each test
// can start a new game in the same process.
void init(std::unique_ptr<Backend> backend);
void shutdown();
Backend& backend();
draw::Canvas& canvas();
Input& input();
draw::CollisionLayers& layers();

// Scriptable chance: when set, rand() asks it instead of the generator.
void set_chance_override(std::function<int(int lo, int hi)> f);

bool open_window(std::string* error);
void set_icon(const uint32_t* argb, int side);
void pump();
// Sleeps until the next frame slot is due. A frame waits first and then
// reads input, draws and shows at once, so what it shows is no older than
// the time it takes to draw.
void wait_for_slot();
// Shows the canvas now.
void show();
// Sleeps until input arrives or the tick `until`, and lets the slots that
// passed go by: for a loop whose frames would draw nothing new till then.
void idle_until(uint32_t until);
// The loop's rest of `ms` after a frame, taken in the next wait.
void rest(uint32_t ms);
// Pacer::due() on the context's pacer and clock.
bool frame_due(uint32_t early_ms);
// The clock as the game keeps it: a signed 32-bit view of the tick count.
int32_t millisecs();
void delay(uint32_t ms);
void seed(int32_t seed);
int32_t chance_state();
int rand(int lo, int hi);

}  // namespace plat
