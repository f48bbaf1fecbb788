// The real window: SDL2 with an unaccelerated window surface. The surface
// path costs a few percent of a core under a software X server, where a
// renderer would pull in a software GL driver for the same picture.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

#include "draw/draw.h"
#include "platform/backend_common.h"
#include "platform/kept_run_file.h"
#include "platform/platform.h"
#include "platform/touch.h"

namespace plat {

namespace {

// The game being run, so that an end the loop never sees keeps the run.
Game* g_running = nullptr;

// Said when the display connection breaks. Xlib then ends the process with
// exit(), and what exit() runs could talk to the dead connection and spin
// for ever: the game ends here instead, keeping the run (files only) and
// touching nothing of the display.
char g_lost_display[256];

int on_lost_display(void* /*display*/) {
  if (Game* game = g_running) {
    g_running = nullptr;
    game->keep();
  }
  ssize_t n = write(2, g_lost_display, std::strlen(g_lost_display));
  (void)n;
  _exit(1);
}

void name_lost_display(const char* display) {
  std::snprintf(g_lost_display, sizeof g_lost_display, "crunchtime: lost the display %s\n",
                display ? display : "");
}

// SIGTERM and SIGINT end the loop through SDL's quit event, and the run is
// kept as the loop ends. A display server that takes our requests and never
// answers holds the loop inside a call to it: a timer armed by the signal
// then ends the game regardless, with the run as the last spent hour kept it.
constexpr long kSignalGraceMs = 500;
timer_t g_grace_timer;
bool g_grace_armed = false;
struct sigaction g_sdl_term {
}, g_sdl_int{};

void on_grace_over(int) {
  static const char kLine[] = "crunchtime: ended by a signal while the display did not answer\n";
  ssize_t n = write(2, kLine, sizeof kLine - 1);
  (void)n;
  _exit(1);
}

void on_end_signal(int sig) {
  const struct sigaction& sdl = sig == SIGTERM ? g_sdl_term : g_sdl_int;
  if (sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN) sdl.sa_handler(sig);
  if (g_grace_armed) {
    itimerspec at{};
    at.it_value.tv_sec = kSignalGraceMs / 1000;
    at.it_value.tv_nsec = kSignalGraceMs % 1000 * 1000000;
    timer_settime(g_grace_timer, 0, &at, nullptr);  // safe in a handler
  }
}

// After SDL's events start, which put its own handlers in: ours go first,
// then SDL's.
void watch_end_signals() {
  struct sigaction grace {};
  grace.sa_handler = on_grace_over;
  sigemptyset(&grace.sa_mask);
  sigaction(SIGALRM, &grace, nullptr);
  sigevent ev{};
  ev.sigev_notify = SIGEV_SIGNAL;
  ev.sigev_signo = SIGALRM;
  g_grace_armed = timer_create(CLOCK_MONOTONIC, &ev, &g_grace_timer) == 0;
  sigaction(SIGTERM, nullptr, &g_sdl_term);
  sigaction(SIGINT, nullptr, &g_sdl_int);
  struct sigaction end {};
  end.sa_handler = on_end_signal;
  sigemptyset(&end.sa_mask);
  sigaction(SIGTERM, &end, nullptr);
  sigaction(SIGINT, &end, nullptr);
}

// Whether SDL's quit came from a Wayland connection that broke: SDL says
// nothing else of it.
bool wayland_connection_broken(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
    return false;
  using GetError = int (*)(void*);
  auto get = reinterpret_cast<GetError>(dlsym(RTLD_DEFAULT, "wl_display_get_error"));
  return get && get(info.info.wl.display) != 0;
}

// On Wayland SDL 2 has no window surface of its own: it makes one through
// a GL renderer, which compiles shaders (under Mesa's software driver 36 MB
// more resident at start-up) and holds the frame over and over (SDL's
// copy, the texture, the swap chain: 85 MB more at full screen on a 2560 x
// 1600 screen). The frame goes to the compositor in one shared-memory
// buffer of the window's pixels instead, through the libwayland-client SDL
// loaded: the header's inline calls are not used, so nothing is linked for
// it.
class WaylandFrame {
 public:
  WaylandFrame() = default;
  WaylandFrame(const WaylandFrame&) = delete;
  WaylandFrame& operator=(const WaylandFrame&) = delete;
  ~WaylandFrame() {
    drop_buffer();
    if (shm_) destroy_(shm_);
    if (queue_) queue_destroy_(queue_);
  }

  // False where the library or the compositor will not serve.
  bool open(wl_display* display, wl_surface* surface) {
    void* lib = dlopen("libwayland-client.so.0", RTLD_LAZY);
    if (!lib || !display || !surface) return false;
    const auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    if (!get(marshal_, "wl_proxy_marshal_flags") || !get(version_, "wl_proxy_get_version") ||
        !get(listen_, "wl_proxy_add_listener") || !get(destroy_, "wl_proxy_destroy") ||
        !get(wrap_, "wl_proxy_create_wrapper") || !get(unwrap_, "wl_proxy_wrapper_destroy") ||
        !get(set_queue_, "wl_proxy_set_queue") || !get(new_queue_, "wl_display_create_queue") ||
        !get(queue_destroy_, "wl_event_queue_destroy") ||
        !get(roundtrip_, "wl_display_roundtrip_queue") ||
        !get(dispatch_, "wl_display_dispatch_queue_pending") || !get(flush_, "wl_display_flush") ||
        !get(registry_if_, "wl_registry_interface") || !get(shm_if_, "wl_shm_interface") ||
        !get(pool_if_, "wl_shm_pool_interface") || !get(buffer_if_, "wl_buffer_interface"))
      return false;
    display_ = display;
    surface_ = reinterpret_cast<wl_proxy*>(surface);
    // A queue of our own, so that SDL's dispatching never meets our objects.
    queue_ = new_queue_(display);
    if (!queue_) return false;
    auto* wrapped = static_cast<wl_proxy*>(wrap_(display));
    if (!wrapped) return false;
    set_queue_(wrapped, queue_);
    wl_proxy* registry =
        marshal_(wrapped, WL_DISPLAY_GET_REGISTRY, registry_if_, version_(wrapped), 0, nullptr);
    unwrap_(wrapped);
    if (!registry) return false;
    static const wl_registry_listener kListener = {on_global, on_global_remove};
    listen_(registry,
            reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&kListener)), this);
    roundtrip_(display, queue_);
    destroy_(registry);
    return shm_ != nullptr;
  }

  // The buffer, w x h pixels, rows pitch() bytes apart; a new one, holding
  // nothing, when the size changed (`fresh`). Null if none could be made.
  uint32_t* pixels(int w, int h, bool* fresh) {
    dispatch_(display_, queue_);  // the buffer's releases, which nobody waits for
    *fresh = false;
    if (data_ && w == w_ && h == h_) return static_cast<uint32_t*>(data_);
    drop_buffer();
    *fresh = true;
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > size_t(INT32_MAX) / 4) return nullptr;
    const size_t size = size_t(w) * size_t(h) * 4;
    const int fd = memfd_create("crunchtime-frame", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    void* data = MAP_FAILED;
    if (ftruncate(fd, off_t(size)) == 0)
      data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    wl_proxy* pool = nullptr;
    if (data != MAP_FAILED)
      pool = marshal_(shm_, WL_SHM_CREATE_POOL, pool_if_, version_(shm_), 0, nullptr, fd,
                      int32_t(size));
    close(fd);  // the pool holds its own
    if (pool) {
      buffer_ = marshal_(pool, WL_SHM_POOL_CREATE_BUFFER, buffer_if_, version_(pool), 0, nullptr, 0,
                         w, h, w * 4, uint32_t(WL_SHM_FORMAT_XRGB8888));
      marshal_(pool, WL_SHM_POOL_DESTROY, nullptr, version_(pool), WL_MARSHAL_FLAG_DESTROY);
    }
    if (!buffer_) {
      if (data != MAP_FAILED) munmap(data, size);
      return nullptr;
    }
    data_ = data, size_ = size, w_ = w, h_ = h;
    return static_cast<uint32_t*>(data_);
  }

  size_t pitch() const { return size_t(w_) * 4; }

  // Shows the band of the buffer anew. The one buffer is written again
  // while the compositor may hold it: what it reads meanwhile is at worst a
  // frame with part of the next, and the damage makes it read the band again.
  void commit(const RowBand& band) {
    const uint32_t v = version_(surface_);
    marshal_(surface_, WL_SURFACE_ATTACH, nullptr, v, 0, buffer_, 0, 0);
    if (v >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
      marshal_(surface_, WL_SURFACE_DAMAGE_BUFFER, nullptr, v, 0, band.left, band.first,
               band.right - band.left, band.last - band.first);
    else  // in the surface's units, which only SDL knows: all of it
      marshal_(surface_, WL_SURFACE_DAMAGE, nullptr, v, 0, 0, 0, INT32_MAX, INT32_MAX);
    marshal_(surface_, WL_SURFACE_COMMIT, nullptr, v, 0);
    flush_(display_);
  }

 private:
  static void on_global(void* self, wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t) {
    auto* f = static_cast<WaylandFrame*>(self);
    if (f->shm_ || std::strcmp(interface, f->shm_if_->name) != 0) return;
    f->shm_ = f->marshal_(reinterpret_cast<wl_proxy*>(registry), WL_REGISTRY_BIND, f->shm_if_, 1u,
                          0, name, f->shm_if_->name, 1u, nullptr);
  }
  static void on_global_remove(void*, wl_registry*, uint32_t) {}

  void drop_buffer() {
    if (buffer_)
      marshal_(buffer_, WL_BUFFER_DESTROY, nullptr, version_(buffer_), WL_MARSHAL_FLAG_DESTROY);
    if (data_) munmap(data_, size_);
    buffer_ = nullptr, data_ = nullptr, size_ = 0, w_ = h_ = 0;
  }

  wl_proxy* (*marshal_)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t,
                        ...) = nullptr;
  uint32_t (*version_)(wl_proxy*) = nullptr;
  int (*listen_)(wl_proxy*, void (**)(void), void*) = nullptr;
  void (*destroy_)(wl_proxy*) = nullptr;
  void* (*wrap_)(void*) = nullptr;
  void (*unwrap_)(void*) = nullptr;
  void (*set_queue_)(wl_proxy*, wl_event_queue*) = nullptr;
  wl_event_queue* (*new_queue_)(wl_display*) = nullptr;
  void (*queue_destroy_)(wl_event_queue*) = nullptr;
  int (*roundtrip_)(wl_display*, wl_event_queue*) = nullptr;
  int (*dispatch_)(wl_display*, wl_event_queue*) = nullptr;
  int (*flush_)(wl_display*) = nullptr;
  const wl_interface* registry_if_ = nullptr;
  const wl_interface* shm_if_ = nullptr;
  const wl_interface* pool_if_ = nullptr;
  const wl_interface* buffer_if_ = nullptr;

  wl_display* display_ = nullptr;
  wl_proxy* surface_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_proxy* shm_ = nullptr;
  wl_proxy* buffer_ = nullptr;
  void* data_ = nullptr;
  size_t size_ = 0;
  int w_ = 0, h_ = 0;
};

// Installed before SDL opens the first connection, so a display lost at
// any moment of start-up is told the same way. Xlib is the library SDL
// loads for its x11 driver: loading it here first gives SDL the same copy,
// and no X header or link is needed.
void watch_display_connection(const char* display) {
  name_lost_display(display);
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  void* set = dlsym(RTLD_DEFAULT, "XSetIOErrorHandler");
  if (!set) {
    if (void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
      set = dlsym(xlib, "XSetIOErrorHandler");
  }
  if (set) reinterpret_cast<SetHandler>(set)(on_lost_display);
}

// ALSA's library tells stderr why a machine has no sound card, several
// lines of it; the game then just plays nothing, and says nothing. The
// library SDL loads for its alsa driver is loaded here first and told to
// keep quiet, so no ALSA header or link is needed.
void quiet_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

void keep_alsa_quiet() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!alsa) return;
  if (void* set = dlsym(alsa, "snd_lib_error_set_handler"))
    reinterpret_cast<SetHandler>(set)(quiet_alsa_errors);
}

// A signal while a box waits ends the program with the error's status:
// SDL would turn it into a quit event that nobody reads meanwhile.
void end_on_signal(int) {
  _exit(1);
}

// SDL's box draws its text in the environment's locale, and Xlib stops at
// the first character that locale cannot show. Where it is not UTF-8 (the C
// locale, say) the box is drawn in C.UTF-8, or, without that, with every
// other character as '?'.
void box_text_shown_whole(std::string& text) {
  bool utf8 = false;
  if (locale_t env = newlocale(LC_CTYPE_MASK, "", nullptr)) {
    utf8 = std::strcmp(nl_langinfo_l(CODESET, env), "UTF-8") == 0;
    freelocale(env);
  }
  if (utf8) return;
  if (locale_t c_utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    freelocale(c_utf8);
    setenv("LC_ALL", "C.UTF-8", 1);
    return;
  }
  std::string ascii;
  for (unsigned char c : text) {
    if (c < 0x80)
      ascii.push_back(char(c));
    else if ((c & 0xC0) != 0x80)  // one '?' for each character, not each byte
      ascii.push_back('?');
  }
  text = std::move(ascii);
}

// Breaks the text into lines of at most `width` characters, after a space
// or a slash where there is one, so the box fits a small screen.
std::string wrap(const std::string& text, size_t width) {
  std::string out;
  size_t start = 0;
  while (text.size() - start > width) {
    size_t cut = start + width;
    size_t at = text.find_last_of(" /\\", cut - 1);
    if (at != std::string::npos && at > start) cut = at + 1;
    // Never inside a UTF-8 sequence.
    while (cut > start + 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    size_t end = cut;
    while (end > start && text[end - 1] == ' ') --end;
    out.append(text, start, end - start).push_back('\n');
    start = cut;
  }
  return out.append(text, start);
}

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override {
    close_audio();
    wayland_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool open_window(std::string* error) override {
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // Only a real windowing system will do: SDL would otherwise fall back
    // to its offscreen driver and run a game nobody can see. SDL_VIDEODRIVER
    // in the environment still wins over this.
    std::string drivers;
    if (const char* d = SDL_getenv("DISPLAY"); d && *d) drivers = "x11";
    if (const char* d = SDL_getenv("WAYLAND_DISPLAY"); d && *d)
      drivers += drivers.empty() ? "wayland" : ",wayland";
    const char* forced = SDL_getenv("SDL_VIDEODRIVER");
    if (drivers.empty() && !(forced && *forced)) {
      if (error) *error = "cannot open the window: no display (DISPLAY is not set)";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const bool x11_first = drivers.compare(0, 3, "x11") == 0;
    if (x11_first) {
      // X keeps the window surface's pixels itself. Wayland has no such
      // surface: there SDL must make one through a renderer, or none at all.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      // The game takes no text input, yet opening X's input method parses
      // the locale's whole compose table: about 11 ms of CPU out of some 85
      // to the first frame. A compose file the player chose is left alone.
      // (Wayland's keyboard library reads the variable too, and complains.)
      SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    }
    // Without a session bus, the first use of D-Bus (SDL asks it about the
    // screen saver and input methods) would launch a bus daemon for us:
    // a tenth of the start-up, for services the game does not use.
    SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (drivers.find("x11") != std::string::npos) watch_display_connection(SDL_getenv("DISPLAY"));
    // SDL's events first, which put its signal handlers in: ours go before
    // them, and before the display is reached, which may never answer.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) watch_end_signals();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      if (error) {
        const std::string why = SDL_GetError();
        const std::string where = forced && *forced ? "" : displays(drivers);
        *error = "cannot open the window: " +
                 (where.empty() ? why : "cannot reach the display " + where + " (" + why + ")");
      }
      return false;
    }
    video_ = true;
    // Hidden until it has the desktop's scale, which needs the window's
    // display connection. Wayland states its scale itself: the window is
    // then 640 x 480 in the desktop's units and its surface in pixels.
    window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               draw::kWindowWidth, draw::kWindowHeight,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
      return false;
    }
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
      percent_ = fitting_percent(desktop_scale_percent(SDL_getenv("GDK_SCALE"), x_resources()));
      if (percent_ > 100)
        SDL_SetWindowSize(window_, draw::kWindowWidth * percent_ / 100,
                          draw::kWindowHeight * percent_ / 100);
    }
    place_on_screen();
    refit();
    SDL_ShowWindow(window_);
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0) open_wayland_frame();
    // A screen whose pixels SDL cannot fill would leave the window blank.
    if (!wayland_ && !SDL_GetWindowSurface(window_)) {
      if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    shown_.lose();
    return true;
  }

  // Our own buffer for the frames; without it, SDL's surface.
  void open_wayland_frame() {
#if SDL_VERSION_ATLEAST(2, 26, 0)  // the window's size in pixels
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    wayland_ = std::make_unique<WaylandFrame>();
    if (!wayland_->open(info.info.wl.display, info.info.wl.surface)) wayland_.reset();
#endif
  }

  // The X server's resource string (where Xft.dpi is), or null: read
  // through the Xlib SDL loaded, from what the connection already holds.
  const char* x_resources() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    using Get = char* (*)(Display*);
    auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "XResourceManagerString"));
    return get ? get(info.info.x11.display) : nullptr;
  }

  // Centred, but never above or left of the screen: on a screen smaller
  // than the window its title and top-left corner stay reachable.
  void place_on_screen() {
    const int w = draw::kWindowWidth * percent_ / 100, h = draw::kWindowHeight * percent_ / 100;
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &area) != 0) {
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      return;
    }
    SDL_SetWindowPosition(window_, area.x + std::max(0, (area.w - w) / 2),
                          area.y + std::max(0, (area.h - h) / 2));
  }

  // The desktop's scale; where the window would not fit the screen, the
  // largest whole scale that does (at least one).
  int fitting_percent(int percent) {
    SDL_Rect area;
    if (percent <= 100 ||
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &area) != 0)
      return percent;
    const auto fits = [&](int p) {
      return draw::kWindowWidth * p / 100 <= area.w && draw::kWindowHeight * p / 100 <= area.h;
    };
    if (fits(percent)) return percent;
    percent = percent / 100 * 100;
    while (percent > 100 && !fits(percent)) percent -= 100;
    return percent;
  }

  // Where the game sits in the window's pixels, and how many of those a
  // unit of the window's size (and of the pointer's position) is.
  void refit() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
#endif
    pixels_per_unit_ = w > 0 && pw > w ? pw / w : 1;
    fit_ = Fit::of(w * pixels_per_unit_, h * pixels_per_unit_);
  }

  void toggle_full_screen() {
    full_ = !full_;
    SDL_SetWindowFullscreen(window_, full_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    shown_.lose();
  }

  // The keys the window keeps for itself: F11 and Alt+Enter.
  bool window_key(const SDL_KeyboardEvent& k) {
    const SDL_Scancode sc = k.keysym.scancode;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    if (sc != SDL_SCANCODE_F11 && !(enter && (k.keysym.mod & KMOD_ALT))) return false;
    if (k.type == SDL_KEYDOWN && !k.repeat) toggle_full_screen();
    return true;
  }

  // The displays the drivers looked for, which the drivers' own error
  // does not name.
  static std::string displays(const std::string& drivers) {
    std::string names;
    if (drivers.find("x11") != std::string::npos) names = SDL_getenv("DISPLAY");
    if (drivers.find("wayland") != std::string::npos)
      names += (names.empty() ? "" : " or ") + std::string(SDL_getenv("WAYLAND_DISPLAY"));
    return names;
  }

  void poll(InputQueue& q) override {
    touch_.tick(ticks());
    if (audio_ && int32_t(ticks() - audio_end_) >= 0) close_audio();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          if (wayland_connection_broken(window_)) {
            name_lost_display(SDL_getenv("WAYLAND_DISPLAY"));
            on_lost_display(nullptr);
          }
          q.close();
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
              q.close();
              break;
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              refit();
              shown_.lose();
              break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
              close_audio();  // nothing plays while nobody sees the game
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
              shown_.lose();
              break;
            default:
              break;
          }
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the fingers' own go below
          q.motion(game_x(e.motion.x), game_y(e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          const bool down = e.type == SDL_MOUSEBUTTONDOWN;
          const int x = game_x(e.button.x), y = game_y(e.button.y);
          // SDL counts buttons as X does, from 1.
          if (int b = button_from_dom(e.button.button - 1)) {
            held_.set(b, down);
            q.button(b, down, x, y);
          } else {
            q.motion(x, y);
          }
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
          finger(e.tfinger, q);
          break;
        case SDL_MOUSEWHEEL: {
          if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
          int notches = e.wheel.y;
          if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
          if (notches) q.wheel(notches, false);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (window_key(e.key)) break;
          // SDL's scancodes are the USB usages; modifiers alone are no key.
          if (int code = key_from_usb(e.key.keysym.scancode)) {
            const bool down = e.type == SDL_KEYDOWN;
            if (code == kKeyTab && !down) q.key(kKeyBackTab, false, false);  // either may be down
            if (code == kKeyTab && down && (e.key.keysym.mod & KMOD_SHIFT)) code = kKeyBackTab;
            q.key(code, down, e.key.repeat != 0);
          } else if (e.key.keysym.scancode < SDL_SCANCODE_LCTRL) {
            q.key(kKeyOther, e.type == SDL_KEYDOWN, e.key.repeat != 0);
          }
          break;
        default:
          break;
      }
    }
    // Keep the pointer reporting outside the window while a button is held,
    // so a drag that leaves the window goes on panning.
    bool capture = held_.any();
    if (window_ && capture != captured_) {
      SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
      captured_ = capture;
    }
  }

  // A touch screen's fingers, in the window's pixels (its size's units
  // times pixels_per_unit_), where the game sits as it does for the pointer.
  void finger(const SDL_TouchFingerEvent& f, InputQueue& q) {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const double x = double(f.x) * w * pixels_per_unit_, y = double(f.y) * h * pixels_per_unit_;
    const ScreenBox box{double(fit_.x), double(fit_.y), 1.0 / fit_.scale, 1.0 / fit_.scale};
    const long id = long(f.fingerId);
    if (f.type == SDL_FINGERDOWN)
      touch_.down(id, x, y, box, ticks(), q);
    else if (f.type == SDL_FINGERUP)
      touch_.up(id, x, y, box, ticks(), q);
    else
      touch_.moved(id, x, y, box, ticks(), q);
  }

  bool holding() const override {
    return touch_.active();
  }

  void show(const draw::Canvas& frame) override {
    if (!window_) return;
    if (wayland_) {
      show_wayland(frame);
      return;
    }
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return;
    if (s != surface_) shown_.lose();  // a new surface holds nothing of ours
    surface_ = s;
    if (shown_.unchanged(frame)) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    const int w = std::min(frame.width(), s->w);
    const int h = std::min(frame.height(), s->h);
    const Uint32 fmt = s->format->format;
    const bool same = fmt == SDL_PIXELFORMAT_RGB888 || fmt == SDL_PIXELFORMAT_ARGB8888;
    const Fit fit = Fit::of(s->w, s->h);
    RowBand band{0, h, 0, w};
    if (same && !fit.plain()) {
      band = shown_.copy_scaled(frame, s->pixels, size_t(s->pitch), s->w, s->h, fit);
      if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
      if (band.empty()) return;
      const SDL_Rect rect{band.left, band.first, band.right - band.left, band.last - band.first};
      SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
      return;
    }
    if (same) {
      // The surface holds what we sent as it is, and the X server keeps it:
      // only rows that differ are sent.
      band = shown_.copy(frame, s->pixels, size_t(s->pitch), w, h);
    } else {
      // Converted pixels cannot be held against ours: every frame goes out.
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, frame.pixels(),
                        frame.width() * int(sizeof(uint32_t)), fmt, s->pixels, s->pitch);
      shown_.sent(frame);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (band.empty()) return;
    const SDL_Rect rect{band.left, band.first, band.right - band.left, band.last - band.first};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }

  void show_wayland(const draw::Canvas& frame) {
    int w = 0, h = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window_, &w, &h);
#endif
    bool fresh = false;
    uint32_t* pixels = wayland_->pixels(w, h, &fresh);
    if (!pixels) return;
    if (fresh) shown_.lose();
    if (shown_.unchanged(frame)) return;
    const Fit fit = Fit::of(w, h);
    const RowBand band = fit.plain()
                             ? shown_.copy(frame, pixels, wayland_->pitch(),
                                           std::min(frame.width(), w), std::min(frame.height(), h))
                             : shown_.copy_scaled(frame, pixels, wayland_->pitch(), w, h, fit);
    if (!band.empty()) wayland_->commit(band);
  }

  // SDL wakes on the first event without taking it; poll() takes it.
  // Waking, SDL queues its end-of-poll marker ahead of the new events, and
  // SDL_PollEvent stops at that marker: left there, the frame after a wake
  // would read nothing and the input would wait a whole slot more.
  void wait_for_input(uint32_t tick) override {
    // The audio device closes on time even while the game sleeps.
    if (audio_ && int32_t(tick - audio_end_) > 0) {
      const int32_t to_close = int32_t(audio_end_ - ticks());
      if (to_close > 0 && SDL_WaitEventTimeout(nullptr, to_close)) {
        SDL_FlushEvent(SDL_POLLSENTINEL);
        return;
      }
      close_audio();
    }
    const int32_t ahead = int32_t(tick - ticks());
    if (ahead > 0 && SDL_WaitEventTimeout(nullptr, ahead)) SDL_FlushEvent(SDL_POLLSENTINEL);
  }

  // The audio device is opened for a cue and closed a while after the last
  // one ends: SDL's audio thread runs while a device is open, paused or
  // not, and an idle game must not be woken by it. A system without a
  // device is asked once; the game is then silent.
  void play_sound(int cue) override {
    const snd::Samples* s = sound(cue);
    if (!s || !window_) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return;
    if (!audio_ && !open_audio()) return;
    SDL_LockAudioDevice(audio_);
    // The oldest gives way when every voice is busy.
    Voice* v = &voices_[0];
    for (Voice& w : voices_) {
      if (!w.data) {
        v = &w;
        break;
      }
      if (w.at > v->at) v = &w;
    }
    *v = Voice{s->data(), s->size(), 0};
    SDL_UnlockAudioDevice(audio_);
    const uint32_t end = ticks() + uint32_t(s->size() * 1000 / snd::kRate) + kLingerMs;
    if (int32_t(end - audio_end_) > 0) audio_end_ = end;
  }

  void stop_sounds() override {
    close_audio();
  }

  bool open_audio() {
    if (no_audio_) return false;
    keep_alsa_quiet();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      no_audio_ = true;
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = snd::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = mix;
    want.userdata = this;
    // SDL converts to whatever the device takes.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) {
      no_audio_ = true;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    for (Voice& v : voices_) v = {};
    audio_end_ = ticks();
    SDL_PauseAudioDevice(audio_, 0);
    return true;
  }

  void close_audio() {
    if (!audio_) return;
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // SDL's audio thread, with the device locked: the voices summed.
  static void mix(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlBackend*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t n = size_t(len) / 2;
    for (size_t i = 0; i < n; ++i) {
      int sum = 0;
      for (Voice& v : b->voices_) {
        if (!v.data) continue;
        sum += v.data[v.at];
        if (++v.at == v.size) v = {};
      }
      out[i] = int16_t(std::clamp(sum, -32768, 32767));
    }
  }

  void set_icon(const uint32_t* argb, int side) override {
    if (!window_) return;
    // SDL keeps a copy of its own.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), side, side,
                                                           32, side * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  bool run(Game& game) override {
    g_running = &game;
    const bool done = Backend::run(game);
    g_running = nullptr;
    return done;
  }

  // The run in progress, beside the best score.
  bool keeps_runs() const override {
    return true;
  }
  bool kept_run(std::string* text) override {
    return read_kept_run(text);
  }
  void keep_run(const std::string* text) override {
    write_kept_run(text);
  }

  void error_box(const std::string& message) override {
    if (!video_ || SDL_GetNumVideoDisplays() < 1) return;
    struct sigaction end {};
    end.sa_handler = end_on_signal;
    sigemptyset(&end.sa_mask);
    sigaction(SIGTERM, &end, nullptr);
    sigaction(SIGINT, &end, nullptr);
    // One that came before is waiting in SDL's queue as a quit event.
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) return;
    // Centred on the screen rather than on the window, which may be larger
    // than the screen, in lines short enough for the screen's width (X's
    // usual box font is 6 pixels a character; 8 leaves room for a wider
    // one, 80 for the box's frame).
    std::string text = message;
    box_text_shown_whole(text);
    SDL_Rect area;
    size_t width = 72;
    if (SDL_GetDisplayUsableBounds(0, &area) == 0)
      width = size_t(std::clamp((area.w - 80) / 8, 16, 72));
    text = wrap(text, width);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kWindowTitle, text.c_str(), nullptr);
  }

 private:
  SDL_Window* window_ = nullptr;
  bool video_ = false;

  struct Voice {
    const int16_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
  };
  static constexpr uint32_t kLingerMs = 2000;  // open this long past the last cue
  SDL_AudioDeviceID audio_ = 0;
  bool no_audio_ = false;
  uint32_t audio_end_ = 0;  // when the device closes
  Voice voices_[6];
  bool captured_ = false;
  HeldButtons held_;
  int game_x(int x) const {
    return fit_.game_x(x * pixels_per_unit_);
  }
  int game_y(int y) const {
    return fit_.game_y(y * pixels_per_unit_);
  }

  int percent_ = 100;                      // the desktop's scale, for the window
  int pixels_per_unit_ = 1;                // the window's pixels a unit of its size (Wayland)
  bool full_ = false;                      // full screen
  Fit fit_;                                // where the game sits in the window, for the pointer
  SDL_Surface* surface_ = nullptr;         // the one the last frame went to
  std::unique_ptr<WaylandFrame> wayland_;  // where frames go on Wayland
  ShownFrame shown_;
  TouchGestures touch_;
};

// What start-up allocates next (the frame, the pictures and the bytes they
// load from, some 3.5 MB) goes on 2 MB pages where the system gives them to
// whoever asks: as 4 KB pages it took some 700 page faults, over a tenth of
// the CPU time to the first frame. The heap is grown past the next 2 MB
// boundary plus that room and marked; what lies below the boundary stays
// taken, so the next allocations start at it. Memory never touched costs
// nothing, and a system without such pages ignores the mark.
void heap_on_large_pages() {
  constexpr uintptr_t kLarge = uintptr_t(2) << 20, kRoom = uintptr_t(4) << 20;
  char* block = static_cast<char*>(std::malloc(kLarge + kRoom));
  if (!block) return;
  const uintptr_t from = (uintptr_t(block) + kLarge - 1) & ~(kLarge - 1);
  madvise(reinterpret_cast<void*>(from), kRoom, MADV_HUGEPAGE);
  // Shrunk in place; the rest goes back to the top of the heap. Kept for
  // good in a store the compiler may not drop, so a leak checker sees it
  // held.
  const size_t below = from - uintptr_t(block);
  [[maybe_unused]] static void* volatile kept = nullptr;
  kept = std::realloc(block, below > 64 ? below - 64 : 1);
}

}  // namespace

bool prepare_process() {
  // A descriptor 0 to 2 the caller closed would go to the next file opened,
  // the display connection say, and an error message would land in it.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) return false;
  }
  // Nothing of start-up is mapped on its own or given back to the system:
  // it all stays on the heap, on the pages below.
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
  heap_on_large_pages();
  return true;
}

std::unique_ptr<Backend> make_sdl_backend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace plat
