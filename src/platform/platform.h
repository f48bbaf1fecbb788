// The one seam between the game and the machine: window, input, clock,
// pacing, files, chance. Game code includes this header (and draw/draw.h to
// draw) and nothing from SDL; the backends behind it are the real window
// (sdl_backend.cpp, win32_backend.cpp on Windows), the browser
// (web_backend.cpp) and, for tests and benchmarks, a scripted one
// (tests/support/headless_backend.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace draw {
// What the backends show; drawn by the drawing library (draw/draw.h).
class Canvas;
class CollisionLayers;
}  // namespace draw

namespace plat {

constexpr const char* kWindowTitle = "Halvorin Application";

// Windows virtual-key codes the game reads.
enum Key : int {
  kKeyEscape = 27,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyPadPlus = 107,
  kKeyPadMinus = 109,
  kKeyH = 72,
  kKeyR = 82,
  kKeyF1 = 112,
  // Any other key, for "press any key"; no system uses the code.
  kKeyOther = 255,
};
constexpr int kKeyCount = 256;
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 3;

// ---------------------------------------------------------------- input

// Input as polled counts. Backends feed events in; the game reads counts
// that each query clears.
class Input {
 public:
  void reset();
  // Fed by the backends.
  void on_motion(int x, int y);
  void on_button(int button, bool down);
  void on_wheel(int notches);  // positive: away from the user
  // A finger's drag, in canvas pixels: the picture moves exactly that far.
  void on_pan(int dx, int dy);
  // Two fingers' pinch, as it stands: the zoom's own steps from where it
  // began (in +, out -), about the fingers' midpoint (canvas pixels) then
  // and now. Each pinch has a number of its own.
  struct Pinch {
    int gesture = 0;
    int steps = 0;
    int x0 = 0, y0 = 0, x = 0, y = 0;
    bool operator==(const Pinch&) const = default;
  };
  void on_pinch(const Pinch& p);
  const Pinch& pinch() const { return pinch_; }
  void on_key(int code, bool down, bool repeat);
  void on_close();

  // Grows with every event fed in: a loop tells from it whether a frame
  // read any input.
  uint64_t events() const { return events_; }
  bool any_button_down() const { return button_down_[1] || button_down_[2] || button_down_[3]; }

  int mouse_x() const { return mx_; }
  int mouse_y() const { return my_; }
  int wheel() const { return wheel_; }
  int mouse_hits(int button);  // presses since the last query of it
  bool mouse_down(int button) const;
  int key_hits(int code);           // presses since the last query of it
  bool close_requested();           // reading clears it
  bool take_pan(int* dx, int* dy);  // the drag since the last call; false when none
  // Forgets every press and finger's drag not yet read and sets the wheel
  // back to `wheel`: input that went to a box over the game reaches
  // nothing under it.
  void drop_presses(int wheel);

 private:
  int mx_ = 0, my_ = 0, wheel_ = 0;
  int button_hits_[4] = {};
  bool button_down_[4] = {};
  int key_hits_[kKeyCount] = {};
  bool key_down_[kKeyCount] = {};
  bool close_ = false;
  int pan_x_ = 0, pan_y_ = 0;
  Pinch pinch_;
  uint64_t events_ = 0;
};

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
// The Windows program's files (pictures, the best score) are found beside
// it wherever it is started from, and named so in messages (only in the
// Windows build).
void use_program_folder();

// ---------------------------------------------------------------- backend

// The clock every real backend keeps: milliseconds of the system's
// monotonic clock (its uptime), in 32 bits that may wrap.
uint32_t monotonic_ticks();
// Sleeps until monotonic_ticks() reaches its present value plus `ms`.
void sleep_ticks(uint32_t ms);
// Sleeps until monotonic_ticks() reaches `tick` (at once if it has).
void sleep_until_tick(uint32_t tick);

// The OS side: window, events, presentation, clock. What the real backends
// share beyond the clock is in platform/backend_common.h.
class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the 640 x 480 window; false with *error set when it cannot.
  virtual bool open_window(std::string* error) = 0;
  // Moves pending OS events into `in`.
  virtual void pump(Input& in) = 0;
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
  virtual bool busy() const { return false; }

 protected:
  void sleep_until_own_clock(uint32_t tick) {
    const int32_t ahead = int32_t(tick - ticks());
    if (ahead > 0) sleep(uint32_t(ahead));
  }
};

std::unique_ptr<Backend> make_sdl_backend();
std::unique_ptr<Backend> make_web_backend();    // only in the browser build
std::unique_ptr<Backend> make_win32_backend();  // only in the Windows build
// Called by the browser backend whenever input arrives, to wake a loop
// that sleeps.
void set_web_input_hook(void (*hook)());
// Where a finger held still points (the page's pixels), for a label the
// finger does not cover; false when none does.
bool web_finger_pointing(double* page_x, double* page_y);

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
