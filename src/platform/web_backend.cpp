// The browser: html5 events in, the rows of the frame that changed onto the
// page's canvas (#canvas: WebGL where a GPU runs it, else 2D), the clock
// from the page. The page owns the loop: it calls one frame per animation
// tick, so sleep() returns at once. The game's files live in the page's
// storage (files_web.cpp), and so does the run in progress.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "draw/draw.h"
#include "platform/backend_common.h"
#include "platform/platform.h"
#include "platform/touch.h"

namespace plat {

namespace {

// clang-format off
// The page's screen, made at the first frame: a WebGL texture that takes the
// frame's own 0x00RRGGBB words as they lie in memory (bytes B, G, R, 0; the
// shader puts them back in order) and is drawn at one texel a pixel, the page
// scaling the canvas; or a 2D canvas that takes R, G, B, 255 bytes. The page
// chooses (Module.screenKind 'webgl', else 2D) while its files download.
// Returns the byte order the screen wants: 1 the frame's own, 2 RGBA. The
// screen keeps where the last whole frame lies, to show it again on its own
// (a restored GL context; read() for the tests).
EM_JS(int, js_open_screen, (int w, int h), {
  var c = document.getElementById('canvas');
  if (!c) return 0;
  var s = Module.screen = { w: w, h: h, ptr: 0 };
  var gl = null;
  try {
    if (Module.screenKind === 'webgl')
      gl = c.getContext('webgl', { alpha: false, antialias: false, depth: false, stencil: false,
                                   premultipliedAlpha: false, preserveDrawingBuffer: false,
                                   powerPreference: 'low-power' });
  } catch (e) {
  }
  var setup = function () {
    var shader = function (kind, text) {
      var sh = gl.createShader(kind);
      gl.shaderSource(sh, text);
      gl.compileShader(sh);
      return sh;
    };
    var prog = gl.createProgram();
    gl.attachShader(prog, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }'));
    // The texel under each pixel exactly, from the pixel's own place: the
    // buffer is the frame's size. The frame's top row goes in GL's first
    // (the bottom), and the canvas is turned over on the page: the browser
    // then scales it from the same side as a 2D canvas, and a pixel that
    // falls on the border of two rows takes the same one.
    gl.attachShader(prog, shader(gl.FRAGMENT_SHADER,
      'precision highp float; uniform sampler2D t; uniform vec2 size;' +
      'void main() { vec2 at = floor(gl_FragCoord.xy);' +
      ' gl_FragColor = vec4(texture2D(t, (at + 0.5) / size).bgr, 1.0); }'));
    gl.linkProgram(prog);
    if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) return false;
    gl.useProgram(prog);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    var at = gl.getAttribLocation(prog, 'p');
    gl.enableVertexAttribArray(at);
    gl.vertexAttribPointer(at, 2, gl.FLOAT, false, 0, 0);
    gl.uniform2f(gl.getUniformLocation(prog, 'size'), w, h);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.viewport(0, 0, w, h);
    return true;
  };
  if (gl && setup()) {
    s.gl = gl;
    s.rows = function (ptr, first, last) {
      s.ptr = ptr;
      if (gl.isContextLost()) return;
      if (last > first)
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, first, w, last - first, gl.RGBA, gl.UNSIGNED_BYTE,
                         HEAPU8.subarray(ptr + first * w * 4, ptr + last * w * 4));
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    };
    s.read = function () {
      s.rows(s.ptr, 0, 0);
      var out = new Uint8Array(w * h * 4);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, out);
      return out;
    };
    // A lost context comes back empty: the whole last frame again.
    c.addEventListener('webglcontextlost', function (e) { e.preventDefault(); });
    c.addEventListener('webglcontextrestored', function () {
      if (setup() && s.ptr) s.rows(s.ptr, 0, h);
    });
    c.style.transform = 'scaleY(-1)';
    s.kind = 'webgl';
    return 1;
  }
  var ctx = c.getContext('2d', { alpha: false });
  var image = null;
  s.rows = function (ptr, first, last) {
    if (!image || image.data.buffer !== HEAPU8.buffer || s.ptr !== ptr)
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4), w, h);
    s.ptr = ptr;
    ctx.putImageData(image, 0, 0, 0, first, w, last - first);
  };
  s.read = function () { return new Uint8Array(ctx.getImageData(0, 0, w, h).data.buffer); };
  s.kind = '2d';
  return 2;
});

EM_JS(void, js_show_rows, (const void* pixels, int first, int last), {
  Module.screen.rows(pixels, first, last);
  if (Module.onFrameShown) Module.onFrameShown();
});

// The canvas's box on the page, to turn page pixels into canvas pixels.
EM_JS(void, js_canvas_box, (double* out), {
  var c = document.getElementById('canvas');
  var r = c ? c.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0 };
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width > 0 ? c.width / r.width : 1;
  HEAPF64[(out >> 3) + 3] = r.height > 0 ? c.height / r.height : 1;
});

EM_JS(void, js_prepare_canvas, (), {
  var c = document.getElementById('canvas');
  if (c && !c.noMenu) {
    c.noMenu = true;
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // The press itself is kept from the page, focus change and all: a
    // click on the game still hands it the keys.
    c.addEventListener('pointerdown', function() { c.focus({preventScroll: true}); });
  }
});

EM_JS(int, js_canvas_has_focus, (), {
  return document.activeElement === document.getElementById('canvas') ? 1 : 0;
});

EM_JS(void, js_show_error, (const char* message), {
  var text = UTF8ToString(message);
  if (Module.showError) Module.showError(text);
});

// The run's own key, apart from the line files' "crunchtime:" keys: nothing
// done with it can reach the best score. Storage that cannot be used keeps
// nothing, and the game goes on, the page saying so. One tab writes the
// run: the one that took it last (its mark under 'crunchtime-run-tab').
// Another that sees the run taken stops, and writes nothing any more.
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
EM_JS(void, js_run_take, (), {
  Module.runTab = Date.now().toString(36) + Math.random().toString(36).slice(2);
  try {
    localStorage.setItem('crunchtime-run-tab', Module.runTab);
  } catch (e) {
  }
  window.addEventListener('storage', function (e) {
    if (e.key !== 'crunchtime-run-tab' || Module.runElsewhere) return;
    if (e.newValue === null || e.newValue === Module.runTab) return;
    Module.runElsewhere = true;
    _crunchtime_run_taken();
  });
});
EM_JS(int, js_run_ours, (), {
  if (Module.runElsewhere) return 0;
  try {
    var t = localStorage.getItem('crunchtime-run-tab');
    return t === null || t === Module.runTab ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, js_run_write, (const char* text), {
  var kept = true;
  try {
    localStorage.setItem('crunchtime-run', UTF8ToString(text));
  } catch (e) {
    kept = false;  // full, or refused
  }
  if (Module.runKept) Module.runKept(kept);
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

// The label of what a held finger points at, above the finger on the page
// (the game draws it under the finger too, where the finger hides it).
EM_JS(void, js_finger_label, (const char* text, double x, double y), {
  if (Module.fingerLabel) Module.fingerLabel(UTF8ToString(text), x, y);
});

EM_JS(void, js_text_state, (const char* json), {
  if (Module.textState) Module.textState(UTF8ToString(json));
});

EM_JS(void, js_game_ended, (), {
  if (Module.gameEnded) Module.gameEnded();
});

// The page's Web Audio (Module.sound in index.html): a cue's samples are
// handed over once, copied out of the heap, the first time it plays.
EM_JS(void, js_sound_add, (int cue, const int16_t* data, int n, int rate), {
  if (Module.sound) Module.sound.add(cue, HEAP16.subarray(data >> 1, (data >> 1) + n), rate);
});

EM_JS(void, js_sound_play, (int cue), {
  if (Module.sound) Module.sound.play(cue);
});

EM_JS(void, js_sound_stop, (), {
  if (Module.sound) Module.sound.stop();
});

EM_JS(void, js_sound_shown, (int on), {
  if (Module.sound) Module.sound.shown(!!on);
});
// clang-format on

// A save longer than this is no save of ours.
constexpr int kMaxSavedRun = 1 << 20;

// Animation ticks jitter by a millisecond or so; a tick this close to its
// slot counts as on time.
constexpr uint32_t kEarlyMs = 2;

constexpr const char* kCanvas = "#canvas";

struct {
  bool on = false;
  double x = 0, y = 0;
} g_pointing;

// The page's loop. Frames keep the desktop's 16/17/17 schedule: a tick that
// comes early (a display faster than 60 Hz) is skipped, one that comes late
// restarts the schedule. While nothing changes no tick is asked for at all:
// input, or a timer for the next timed change, asks for the next one. It
// lives outside the backend, which the game's end takes down.
Game* g_game = nullptr;  // null before the frames begin and once they end
bool g_asked = false;    // an animation tick is asked for
long g_timer = 0;        // the timer that ends a sleep, 0 when none

EM_BOOL tick(double, void*);

void ask() {
  if (g_asked || !g_game) return;
  g_asked = true;
  emscripten_request_animation_frame(tick, nullptr);
}

// Input arrived, or something else the frames show: a sleep ends.
void wake() {
  if (!g_game) return;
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

void finger_label(const std::string& pointed_at) {
  static std::string shown;
  static double shown_x = 0, shown_y = 0;
  const std::string text = g_pointing.on ? pointed_at : std::string();
  const double x = g_pointing.x, y = g_pointing.y;
  if (text == shown && (text.empty() || (x == shown_x && y == shown_y))) return;
  shown = text;
  shown_x = x;
  shown_y = y;
  js_finger_label(text.c_str(), x, y);
}

EM_BOOL tick(double, void*) {
  g_asked = false;
  if (!g_game) return false;
  if (!frame_due(kEarlyMs)) {
    ask();
    return false;
  }
  Game& game = *g_game;
  const bool going = game.frame();
  finger_label(game.pointed_at());
  if (!going) {
    g_game = nullptr;
    game.ended();
    shutdown();
    js_game_ended();
    return false;
  }
  uint32_t until = 0;
  if (game.may_sleep(&until)) {
    const int32_t ahead = int32_t(until - uint32_t(millisecs()));
    g_timer = emscripten_set_timeout(on_timer, ahead > 0 ? ahead : 0, nullptr);
  } else {
    ask();
  }
  return false;
}

class WebBackend : public Backend {
 public:
  ~WebBackend() override {
    if (!open_) return;
    emscripten_set_mousedown_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    emscripten_set_wheel_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_touchstart_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, true, nullptr);
  }

  bool open_window(std::string* error) override {
    if (emscripten_set_canvas_element_size(kCanvas, draw::kWindowWidth, draw::kWindowHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
      if (error) *error = "cannot open the window: the page has no canvas";
      return false;
    }
    js_prepare_canvas();
    // Down on the canvas; moves and releases anywhere, so a drag that
    // leaves the canvas goes on (as the desktop's mouse capture).
    emscripten_set_mousedown_callback(kCanvas, this, true, on_mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, on_mouse);
    emscripten_set_wheel_callback(kCanvas, this, true, on_wheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, on_key);
    // A touch's later events go to where it started, the canvas.
    emscripten_set_touchstart_callback(kCanvas, this, true, on_touch);
    emscripten_set_touchmove_callback(kCanvas, this, true, on_touch);
    emscripten_set_touchend_callback(kCanvas, this, true, on_touch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, on_touch);
    open_ = true;
    return true;
  }

  // The page downloads no sound: a cue is made here the first time it
  // plays, after the first frame, in a millisecond or so.
  void load_sounds() override { sounds_.assign(size_t(snd::kCueCount), {}); }
  void play_sound(int cue) override {
    if (cue < 0 || cue >= snd::kCueCount) return;
    snd::Samples& s = sounds_[size_t(cue)];
    if (s.empty()) {
      s = snd::synth(snd::Cue(cue));
      js_sound_add(cue, s.data(), int(s.size()), snd::kRate);
    }
    js_sound_play(cue);
  }
  void stop_sounds() override { js_sound_stop(); }
  void sound_shown(bool on) override { js_sound_shown(on ? 1 : 0); }

  // The page's Sound button: the same as M.
  void press_m() {
    queue().key(kKeyM, true, false);
    queue().key(kKeyM, false, false);
    wake();
  }

  // Events come between frames, straight into queue(); a finger held
  // still long enough points from the frame on.
  void poll(InputQueue&) override {
    touch_.tick(ticks());
    g_pointing.on = touch_.pointing(&g_pointing.x, &g_pointing.y);
  }

  // Only a frame that changed goes to the page, and of it only the band of
  // rows that differ from the last one sent. `last_` holds that frame in the
  // screen's byte order, converted as it is copied (a 2D canvas wants RGBA).
  void show(const draw::Canvas& frame) override {
    if (shown_.unchanged(frame)) return;
    const int w = frame.width(), h = frame.height();
    if (!screen_) {
      screen_ = js_open_screen(w, h);
      if (!screen_) return;
    }
    last_.resize(size_t(w) * h);
    const RowBand band = shown_.copy(
        frame, last_.data(), size_t(w) * 4, w, h,
        screen_ == kRgba ? ShownFrame::PixelFormat::kRgba : ShownFrame::PixelFormat::kXrgb);
    if (!band.empty()) js_show_rows(last_.data(), band.first, band.last);
  }

  // The page owns the loop, so nothing here sleeps.
  void sleep(uint32_t) override {}
  void sleep_until(uint32_t) override {}

  void error_box(const std::string& message) override { js_show_error(message.c_str()); }

  bool run(Game& game) override {
    g_game = &game;
    js_run_watch();
    ask();
    return false;
  }

  bool keeps_runs() const override { return true; }

  bool kept_run(std::string* text) override {
    js_run_take();
    const int n = js_run_length();
    if (n < 0) return false;
    text->clear();
    if (n <= kMaxSavedRun) {
      text->resize(size_t(n) + 1);
      js_run_read(text->data(), n + 1);
      text->resize(size_t(n));
    }
    return true;
  }

  void keep_run(const std::string* text) override {
    if (!js_run_ours()) return;  // another tab took the run: it writes it
    if (text)
      js_run_write(text->c_str());
    else
      js_run_forget();
  }

  bool note_kept_run(const std::string& what, const std::string& line) override {
    js_run_note(what.c_str(), line.empty() ? nullptr : line.c_str());
    return true;
  }

  bool shows_text() const override { return true; }
  void show_text(const std::string& state) override { js_text_state(state.c_str()); }

 private:
  bool holding() const override { return held_.any() || touch_.active(); }
  void input_queued() override { wake(); }

  void push_motion(int x, int y) {
    queue().motion(x, y);
    wake();
  }
  void push_button(int b, bool down, int x, int y) {
    queue().button(b, down, x, y);
    wake();
  }
  void push_wheel(int notches, bool own_frame) {
    queue().wheel(notches, own_frame);
    wake();
  }

  // The canvas on the page, to turn page pixels into canvas pixels.
  static ScreenBox canvas_box() {
    double box[4];
    js_canvas_box(box);
    return {box[0], box[1], box[2], box[3]};
  }

  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self_ptr) {
    auto* self = static_cast<WebBackend*>(self_ptr);
    int x, y;
    canvas_box().to_canvas(double(e->clientX), double(e->clientY), &x, &y);
    const bool inside = x >= 0 && y >= 0 && x < draw::kWindowWidth && y < draw::kWindowHeight;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      // Outside the canvas only while a button is held there.
      if (inside || self->held_.any()) self->push_motion(x, y);
      return false;
    }
    const int b = button_from_dom(e->button);
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (!down && !self->held_.held(b)) return false;  // pressed elsewhere on the page
    if (b) {
      self->held_.set(b, down);
      self->push_button(b, down, x, y);
    } else {
      self->push_motion(x, y);
    }
    return down;  // no text selection or focus change from a press on the game
  }

  // One notch per event at most, however far one event scrolls; small
  // steps (touch pads) add up to one.
  static EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void* self_ptr) {
    auto* self = static_cast<WebBackend*>(self_ptr);
    double step = 50;  // pixels
    if (e->deltaMode == DOM_DELTA_LINE) step = 1;
    if (e->deltaMode == DOM_DELTA_PAGE) step = 0.5;
    const double d = -e->deltaY;  // positive: away from the user
    if ((d > 0) != (self->wheel_ > 0)) self->wheel_ = 0;
    self->wheel_ += d;
    if (self->wheel_ >= step || self->wheel_ <= -step) {
      self->push_wheel(self->wheel_ > 0 ? 1 : -1, false);
      self->wheel_ = 0;
    }
    return true;  // the page does not scroll
  }

  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self_ptr) {
    auto* self = static_cast<WebBackend*>(self_ptr);
    int code = key_from_dom(e->code);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (!code) {
      // Any other key but a modifier alone, for "press any key"; the
      // browser still gets it (reload, its own full screen, devtools).
      const std::string_view name = e->code;
      const bool modifier = name.starts_with("Shift") || name.starts_with("Control") ||
                            name.starts_with("Alt") || name.starts_with("Meta") ||
                            name.starts_with("OS") || name == "CapsLock" || name.empty();
      if (!modifier) {
        self->queue().key(kKeyOther, down, e->repeat);
        wake();
      }
      return false;
    }
    if (page_uses_key(code)) {
      // Tab, Enter, Space and the arrows are the game's only while the
      // canvas has the focus, and never with Ctrl, Alt or Meta (the
      // browser's); a release goes where its press went, so a button
      // focused in between still gets its Space.
      if (down) {
        if (!js_canvas_has_focus() || e->ctrlKey || e->altKey || e->metaKey) return false;
        self->page_keys_.set(size_t(code));
        if (code == kKeyTab && e->shiftKey) code = kKeyBackTab;
      } else {
        if (!self->page_keys_.test(size_t(code))) return false;
        self->page_keys_.reset(size_t(code));
        if (code == kKeyTab) self->queue().key(kKeyBackTab, false, false);  // either may be down
      }
    }
    self->queue().key(code, down, e->repeat);
    wake();
    return true;  // Page Up / Page Down do not scroll the page, Tab stays
  }

  // ------------------------------------------------------------ touch

  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self_ptr) {
    auto* self = static_cast<WebBackend*>(self_ptr);
    TouchGestures& g = self->touch_;
    InputQueue& q = self->queue();
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      // Not cancelable, so not prevented.
      if (g.cancel(q)) wake();
      return false;
    }
    const ScreenBox box = canvas_box();
    const uint32_t now = self->ticks();
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const double x = double(t.clientX), y = double(t.clientY);
      bool fed;
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        fed = g.down(t.identifier, x, y, box, now, q);
      else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        fed = g.up(t.identifier, x, y, box, now, q);
      else
        fed = g.moved(t.identifier, x, y, box, now, q);
      if (fed) wake();
    }
    return true;  // no scroll, zoom, magnifier or mouse events made up from the touch
  }

  TouchGestures touch_;
  // The screen's byte order: 0 not yet open, else the frame's own words or
  // R, G, B, 255 (js_open_screen).
  static constexpr int kRgba = 2;
  int screen_ = 0;
  std::vector<uint32_t> last_;
  ShownFrame shown_;
  bool open_ = false;
  HeldButtons held_;
  std::bitset<256> page_keys_;  // the page's keys now down in the game
  double wheel_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_web_backend() {
  return std::make_unique<WebBackend>();
}

bool prepare_process() {
  return true;
}

}  // namespace plat

// The page says it may be frozen or thrown away (js_run_watch).
extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_keep_run() {
  if (plat::g_game) plat::g_game->keep();
}

// Another tab took the run: this one stops where it stands and keeps
// nothing more (the page says so and offers to take the run back).
extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_run_taken() {
  if (!plat::g_game) return;
  plat::g_game = nullptr;
  plat::shutdown();
  plat::js_game_ended();
}

// The page's Sound button.
extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_toggle_sound() {
  if (plat::g_game) static_cast<plat::WebBackend&>(plat::backend()).press_m();
}

// Another tab changed the stored best: the panel shows it, as a start-up
// now would.
extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_best_changed() {
  if (!plat::g_game) return;
  plat::g_game->files_changed();
  plat::wake();
}
