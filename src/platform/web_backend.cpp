// The browser: html5 events in, the finished frame onto a 2D canvas
// (#canvas), the clock from the page. The browser owns the loop, so sleep()
// returns at once (see shell/web_main.cpp). The game's files live in the
// page's storage (files_web.cpp).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "draw/draw.h"
#include "platform/backend_common.h"
#include "platform/platform.h"

namespace plat {

namespace {

// clang-format off
EM_JS(void, js_put_rows, (const void* rgba, int w, int h, int first, int last), {
  var c = document.getElementById('canvas');
  if (!c) return;
  var cache = Module.frameImage;
  if (!cache || cache.buffer !== HEAPU8.buffer || cache.ptr !== rgba) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    cache = Module.frameImage = { buffer: HEAPU8.buffer, ptr: rgba, image: new ImageData(bytes, w, h),
                                  ctx: c.getContext('2d', { alpha: false }) };
  }
  cache.ctx.putImageData(cache.image, 0, 0, 0, first, w, last - first);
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
  }

  bool open_window(std::string* error) override {
    if (emscripten_set_canvas_element_size(kCanvas, kWindowWidth, kWindowHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
      if (error) *error = "cannot open the window: the page has no canvas";
      return false;
    }
    emscripten_set_window_title(kWindowTitle);
    js_prepare_canvas();
    // Down on the canvas; moves and releases anywhere, so a drag that
    // leaves the canvas goes on (as the desktop's mouse capture).
    emscripten_set_mousedown_callback(kCanvas, this, true, on_mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, on_mouse);
    emscripten_set_wheel_callback(kCanvas, this, true, on_wheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, on_key);
    open_ = true;
    return true;
  }

  void pump(Input& in) override {
    for (const Event& e : events_) {
      switch (e.kind) {
        case Event::kMotion:
          in.on_motion(e.a, e.b);
          break;
        case Event::kButton:
          in.on_button(e.a, e.b != 0);
          break;
        case Event::kWheel:
          in.on_wheel(e.a);
          break;
        case Event::kKey:
          in.on_key(e.a, e.b != 0, e.c != 0);
          break;
      }
    }
    events_.clear();
  }

  // Only a frame that changed goes to the page, and of it only the band of
  // rows that differ from the last one sent.
  void show(const Canvas& frame) override {
    if (shown_.unchanged(frame)) return;
    const int w = frame.width(), h = frame.height();
    rgba_.resize(size_t(w) * h);
    const RowBand band = shown_.copy_rgba(frame, rgba_.data(), size_t(w) * 4, w, h);
    if (!band.empty()) js_put_rows(rgba_.data(), w, h, band.first, band.last);
  }

  // The page owns the loop, so nothing here sleeps.
  void sleep(uint32_t) override {}
  void sleep_until(uint32_t) override {}

  void error_box(const std::string& message) override { js_show_error(message.c_str()); }

 private:
  struct Event {
    enum Kind { kMotion, kButton, kWheel, kKey } kind;
    int a, b, c;
  };

  void motion(const EmscriptenMouseEvent& e, int* x, int* y) {
    double box[4];
    js_canvas_box(box);
    const double fx = (double(e.clientX) - box[0]) * box[2];
    const double fy = (double(e.clientY) - box[1]) * box[3];
    *x = trunc_to_int(float(std::floor(fx)));
    *y = trunc_to_int(float(std::floor(fy)));
  }

  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self_ptr) {
    auto* self = static_cast<WebBackend*>(self_ptr);
    int x, y;
    self->motion(*e, &x, &y);
    const bool inside = x >= 0 && y >= 0 && x < kWindowWidth && y < kWindowHeight;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      // Outside the canvas only while a button is held there.
      if (inside || self->held_.any()) self->events_.push_back({Event::kMotion, x, y, 0});
      return false;
    }
    const int b = button_from_dom(e->button);
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (!down && !self->held_.held(b)) return false;  // pressed elsewhere on the page
    self->events_.push_back({Event::kMotion, x, y, 0});
    if (b) {
      self->held_.set(b, down);
      self->events_.push_back({Event::kButton, b, down, 0});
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
      self->events_.push_back({Event::kWheel, self->wheel_ > 0 ? 1 : -1, 0, 0});
      self->wheel_ = 0;
    }
    return true;  // the page does not scroll
  }

  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self_ptr) {
    auto* self = static_cast<WebBackend*>(self_ptr);
    const int code = key_from_dom(e->code);
    if (!code) return false;
    self->events_.push_back({Event::kKey, code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat});
    return true;  // Page Up / Page Down do not scroll the page
  }

  std::vector<Event> events_;
  std::vector<uint32_t> rgba_;
  ShownFrame shown_;
  bool open_ = false;
  HeldButtons held_;
  double wheel_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_web_backend() {
  return std::make_unique<WebBackend>();
}

}  // namespace plat
