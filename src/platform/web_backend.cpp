// The browser: html5 events in, the rows of the frame that changed onto the
// page's canvas (#canvas: WebGL where a GPU runs it, else 2D), the clock
// from the page. The browser owns the loop, so sleep() returns at once (see
// shell/web_main.cpp). The game's files live in the page's storage
// (files_web.cpp).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "draw/draw.h"
#include "platform/backend_common.h"
#include "platform/input_queue.h"
#include "platform/pinch.h"
#include "platform/platform.h"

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
  }
});

EM_JS(void, js_show_error, (const char* message), {
  var text = UTF8ToString(message);
  if (Module.showError) Module.showError(text);
});
// clang-format on

constexpr const char* kCanvas = "#canvas";

// Touch gestures, in page pixels and milliseconds: a tap may last about a
// second and wander a little, as the systems' own taps may.
constexpr double kTouchSlop = 16;  // a finger that moves less still taps
constexpr uint32_t kLongPressMs = 1000;
// Where the game's pointer goes when the finger lifts: no label or tint
// stays behind.
constexpr int kAway = -1000;

void (*g_input_hook)() = nullptr;
struct {
  bool on = false;
  double x = 0, y = 0;
} g_pointing;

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
    if (emscripten_set_canvas_element_size(kCanvas, kWindowWidth, kWindowHeight) !=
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

  void pump(Input& in) override {
    touch_timers();
    queue_.pump(in);
  }

  bool busy() const override {
    return !queue_.empty() || held_.any() || touch_.mode != Touch::kNone;
  }

  // Only a frame that changed goes to the page, and of it only the band of
  // rows that differ from the last one sent. `last_` holds that frame, in
  // the screen's byte order; a 2D canvas wants RGBA, made of the band only.
  void show(const Canvas& frame) override {
    if (shown_.unchanged(frame)) return;
    const int w = frame.width(), h = frame.height();
    if (!screen_) {
      screen_ = js_open_screen(w, h);
      if (!screen_) return;
    }
    last_.resize(size_t(w) * h);
    const RowBand band = shown_.copy(frame, last_.data(), size_t(w) * 4, w, h);
    if (band.empty()) return;
    if (screen_ == kRgba) {
      rgba_.resize(last_.size());
      for (size_t i = size_t(band.first) * w, end = size_t(band.last) * w; i < end; ++i) {
        const uint32_t p = last_[i];
        rgba_[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
      }
      js_show_rows(rgba_.data(), band.first, band.last);
    } else {
      js_show_rows(last_.data(), band.first, band.last);
    }
  }

  // The page owns the loop, so nothing here sleeps.
  void sleep(uint32_t) override {}
  void sleep_until(uint32_t) override {}

  void error_box(const std::string& message) override { js_show_error(message.c_str()); }

 private:
  void push_motion(int x, int y) {
    queue_.motion(x, y);
    if (g_input_hook) g_input_hook();
  }
  void push_button(int b, bool down, int x, int y) {
    queue_.button(b, down, x, y);
    if (g_input_hook) g_input_hook();
  }
  void push_wheel(int notches, bool own_frame) {
    queue_.wheel(notches, own_frame);
    if (g_input_hook) g_input_hook();
  }

  // Page pixels to canvas pixels.
  void to_canvas(double page_x, double page_y, int* x, int* y) {
    double box[4];
    js_canvas_box(box);
    *x = trunc_to_int(float(std::floor((page_x - box[0]) * box[2])));
    *y = trunc_to_int(float(std::floor((page_y - box[1]) * box[3])));
  }

  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self_ptr) {
    auto* self = static_cast<WebBackend*>(self_ptr);
    int x, y;
    self->to_canvas(double(e->clientX), double(e->clientY), &x, &y);
    const bool inside = x >= 0 && y >= 0 && x < kWindowWidth && y < kWindowHeight;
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
    const int code = key_from_dom(e->code);
    if (!code) return false;
    self->queue_.key(code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
    if (g_input_hook) g_input_hook();
    return true;  // Page Up / Page Down do not scroll the page
  }

  // ------------------------------------------------------------ touch

  // One finger taps (a left click where it landed), drags (the picture
  // moves exactly as far as the finger, at any zoom) or, held still, points
  // (the hover label, no click); two fingers zoom by the game's steps about
  // their midpoint, and the gesture stays a zoom until every finger is off.
  struct Finger {
    long id;
    double x, y;  // page pixels
  };
  struct Touch {
    enum Mode { kNone, kPending, kDrag, kPoint, kPinch } mode = kNone;
    long id = 0;  // the finger that taps, drags or points
    double x0 = 0, y0 = 0;
    int cx = 0, cy = 0;  // where it landed on the canvas
    uint32_t since = 0;
    int panned_x = 0, panned_y = 0;  // canvas pixels of drag sent so far
  };

  const Finger* finger(long id) const {
    for (const Finger& f : fingers_)
      if (f.id == id) return &f;
    return nullptr;
  }

  void midpoint(int* x, int* y) {
    to_canvas((fingers_[0].x + fingers_[1].x) / 2, (fingers_[0].y + fingers_[1].y) / 2, x, y);
  }

  // Zoom about the fingers' midpoint, following their spread (view.cpp).
  void start_pinch() {
    pinch_.start(spread());
    Input::Pinch& p = pinch_state_;
    p.gesture = p.gesture == INT32_MAX ? 1 : p.gesture + 1;
    p.steps = 0;
    midpoint(&p.x0, &p.y0);
    p.x = p.x0;
    p.y = p.y0;
    queue_.pinch(p);
  }

  double spread() const {
    return std::hypot(fingers_[0].x - fingers_[1].x, fingers_[0].y - fingers_[1].y);
  }

  void touch_timers() {
    if (touch_.mode == Touch::kPending && ticks() - touch_.since >= kLongPressMs)
      touch_.mode = Touch::kPoint;
    const Finger* f = touch_.mode == Touch::kPoint ? finger(touch_.id) : nullptr;
    g_pointing.on = f != nullptr;
    if (f) {
      g_pointing.x = f->x;
      g_pointing.y = f->y;
    }
  }

  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self_ptr) {
    auto* self = static_cast<WebBackend*>(self_ptr);
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      // The system took the gesture (a back swipe, a notification): it
      // ends, and nothing it began acts. Not cancelable, so not prevented.
      self->cancel_touch();
      return false;
    }
    const bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND;
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (t.isChanged) self->touch(t.identifier, double(t.clientX), double(t.clientY), type, ended);
    }
    return true;  // no scroll, zoom, magnifier or mouse events made up from the touch
  }

  void cancel_touch() {
    fingers_.clear();
    touch_.mode = Touch::kNone;
    g_pointing.on = false;
    push_motion(kAway, kAway);
  }

  void touch(long id, double px, double py, int type, bool ended) {
    Touch& t = touch_;
    touch_timers();
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (!finger(id)) fingers_.push_back({id, px, py});
      if (fingers_.size() == 1 && t.mode == Touch::kNone) {
        t = Touch{Touch::kPending, id, px, py, 0, 0, ticks()};
        to_canvas(px, py, &t.cx, &t.cy);
        push_motion(t.cx, t.cy);  // the game sees what the finger is on
      } else if (fingers_.size() >= 2) {
        t.mode = Touch::kPinch;
        start_pinch();
      }
      return;
    }
    Finger* f = const_cast<Finger*>(finger(id));
    if (!f) return;
    f->x = px;
    f->y = py;
    int x, y;
    to_canvas(px, py, &x, &y);
    if (ended) {
      if (id == t.id) {
        if (t.mode == Touch::kPending) {
          push_button(kMouseLeft, true, t.cx, t.cy);
          push_button(kMouseLeft, false, t.cx, t.cy);
        }
      }
      fingers_.erase(fingers_.begin() + (f - fingers_.data()));
      if (fingers_.empty()) {
        t.mode = Touch::kNone;
        g_pointing.on = false;
        push_motion(kAway, kAway);
      } else if (t.mode == Touch::kPinch && fingers_.size() >= 2)
        start_pinch();  // another pair: a pinch of its own from here
      else if (t.mode != Touch::kPinch)
        t.mode = Touch::kPinch;  // the rest waits for all up
      return;
    }
    if (t.mode == Touch::kPinch) {
      if (fingers_.size() < 2) return;
      pinch_state_.steps = pinch_.move(spread());
      midpoint(&pinch_state_.x, &pinch_state_.y);
      queue_.pinch(pinch_state_);
      if (g_input_hook) g_input_hook();
      return;
    }
    if (id != t.id) return;
    if (t.mode == Touch::kPending && std::hypot(px - t.x0, py - t.y0) >= kTouchSlop) {
      t.mode = Touch::kDrag;
    }
    if (t.mode == Touch::kDrag) {
      // From where the finger landed, rounded as a whole, so no error
      // builds up over the moves.
      double box[4];
      js_canvas_box(box);
      const int tx = trunc_to_int(float(std::round((px - t.x0) * box[2])));
      const int ty = trunc_to_int(float(std::round((py - t.y0) * box[3])));
      queue_.pan(tx - t.panned_x, ty - t.panned_y);
      t.panned_x = tx;
      t.panned_y = ty;
    }
    if (t.mode == Touch::kDrag || t.mode == Touch::kPoint) push_motion(x, y);
  }

  InputQueue queue_;
  std::vector<Finger> fingers_;
  Touch touch_;
  PinchZoom pinch_;
  Input::Pinch pinch_state_;
  // The screen's byte order: 0 not yet open, else the frame's own words or
  // R, G, B, 255 (js_open_screen).
  static constexpr int kRgba = 2;
  int screen_ = 0;
  std::vector<uint32_t> last_, rgba_;
  ShownFrame shown_;
  bool open_ = false;
  HeldButtons held_;
  double wheel_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_web_backend() {
  return std::make_unique<WebBackend>();
}

void set_web_input_hook(void (*hook)()) {
  g_input_hook = hook;
}

bool web_finger_pointing(double* page_x, double* page_y) {
  *page_x = g_pointing.x;
  *page_y = g_pointing.y;
  return g_pointing.on;
}

}  // namespace plat
