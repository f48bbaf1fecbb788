// The real window on Windows, straight on Win32: a fixed client area of
// 640 x 480 in the desktop's units that GDI fills from our canvas, at the
// whole number of device pixels a game pixel the monitor's scale allows
// (the program is per-monitor DPI aware: its manifest). No library beyond
// Windows' own.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "draw/draw.h"
#include "platform/backend_common.h"
#include "platform/kept_run_file.h"
#include "platform/platform.h"
#include "platform/touch.h"
#include "platform/win32_text.h"

namespace plat {

namespace {

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

constexpr wchar_t kClassName[] = L"crunchtime";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// A frame that cannot be shown for this many frames in a row (about a
// second) ends the game rather than leave a window that shows nothing.
constexpr int kShowFailuresAllowed = 60;

// Ends the game at once with a line on stderr and a box: what is left of
// the window cannot be trusted to take us through an orderly end.
[[noreturn]] void fatal(const std::string& what) {
  std::fprintf(stderr, "crunchtime: %s\n", what.c_str());
  std::fflush(stderr);
  MessageBoxW(nullptr, widen(what).c_str(), widen(kWindowTitle).c_str(), MB_OK | MB_ICONERROR);
  ExitProcess(1);
}

// Looked up at run time: Windows before 10 has none of them, and the
// window then stays at the system's scale.
template <class F>
F user32(const char* name) {
  return reinterpret_cast<F>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

class Win32Backend : public Backend {
 public:
  bool run(Game& game) override {
    running_ = &game;
    const bool done = Backend::run(game);
    running_ = nullptr;
    return done;
  }

  // The run in progress, beside the best score.
  bool keeps_runs() const override { return true; }
  bool kept_run(std::string* text) override { return read_kept_run(text); }
  void keep_run(const std::string* text) override { write_kept_run(text); }

  Win32Backend() : screen_(size_t(draw::kWindowWidth) * draw::kWindowHeight, 0) {}

  ~Win32Backend() override {
    close_audio();
    if (hwnd_) {
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      DestroyWindow(hwnd_);
    }
    if (fine_tick_) timeEndPeriod(1);
    if (icon_) DestroyIcon(icon_);
  }

  bool open_window(std::string* error) override {
    // Waits and the event wait's timeout land on the millisecond.
    fine_tick_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Win32Backend::window_proc;
    wc.hInstance = instance;
    // The program's own icon (its resource 1), else the system's.
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      if (error) *error = "cannot open the window: " + error_text(GetLastError());
      return false;
    }
    // Per-monitor aware, as the manifest says: here too for a manifest a
    // loader ignored (it fails, harmlessly, once the manifest took).
    using SetAwareness = BOOL(WINAPI*)(HANDLE);
    if (auto f = user32<SetAwareness>("SetProcessDpiAwarenessContext"))
      f(reinterpret_cast<HANDLE>(intptr_t(-4)));  // PER_MONITOR_AWARE_V2
    // The monitor's scale before the window exists: the system's.
    using GetDpiForSystem = UINT(WINAPI*)();
    if (auto f = user32<GetDpiForSystem>("GetDpiForSystem")) dpi_ = int(f());
    RECT r = window_rect(dpi_);
    const int w = r.right - r.left, h = r.bottom - r.top;
    RECT area;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
      area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int x = area.left + (area.right - area.left - w) / 2;
    const int y = area.top + (area.bottom - area.top - h) / 2;
    hwnd_ = CreateWindowExW(0, kClassName, widen(kWindowTitle).c_str(), kStyle, x > 0 ? x : 0,
                            y > 0 ? y : 0, w, h, nullptr, nullptr, instance, this);
    if (!hwnd_) {
      if (error) *error = "cannot open the window: " + error_text(GetLastError());
      return false;
    }
    // The monitor it opened on may have another scale.
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    if (auto f = user32<GetDpiForWindow>("GetDpiForWindow")) {
      const int dpi = int(f(hwnd_));
      if (dpi > 0 && dpi != dpi_) {
        dpi_ = dpi;
        RECT nr = window_rect(dpi_);
        SetWindowPos(hwnd_, nullptr, 0, 0, nr.right - nr.left, nr.bottom - nr.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    resized();
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    shown_.lose();
    return true;
  }

  void set_icon(const uint32_t* argb, int side) override {
    if (!hwnd_) return;
    // A top-down 32-bit colour bitmap with its alpha, and an all-clear mask.
    BITMAPV5HEADER bi{};
    bi.bV5Size = sizeof bi;
    bi.bV5Width = side;
    bi.bV5Height = -side;
    bi.bV5Planes = 1;
    bi.bV5BitCount = 32;
    bi.bV5Compression = BI_BITFIELDS;
    bi.bV5RedMask = 0x00FF0000;
    bi.bV5GreenMask = 0x0000FF00;
    bi.bV5BlueMask = 0x000000FF;
    bi.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, dc);
    if (!colour) return;
    std::copy(argb, argb + size_t(side) * side, static_cast<uint32_t*>(bits));
    HBITMAP mask = CreateBitmap(side, side, 1, 1, nullptr);
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmMask = mask;
    ii.hbmColor = colour;
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(mask);
    DeleteObject(colour);
    if (!icon) return;
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
  }

  // The window's messages put input into queue() whenever they come:
  // those dispatched here, and those Windows sends at other times.
  void poll(InputQueue& q) override {
    touch_.tick(ticks());
    if (audio_ && int32_t(ticks() - audio_close_) >= 0) close_audio();
    // A wait that ran out saw the queue empty (it wakes on input already
    // there too): asking again would be one more trip to Wine's server or
    // the system for nothing. What arrives meanwhile ends the next wait.
    if (std::exchange(quiet_, false)) return;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        q.close();
        continue;
      }
      DispatchMessageW(&msg);
    }
  }

  void show(const draw::Canvas& frame) override {
    if (!hwnd_) fatal("lost the window");
    if (shown_.unchanged(frame)) return;
    const size_t pitch = size_t(screen_w_) * sizeof(uint32_t);
    RowBand band;
    if (fit_.plain()) {
      band = shown_.copy(frame, screen_.data(), pitch, std::min(frame.width(), screen_w_),
                         std::min(frame.height(), screen_h_));
    } else {
      band = shown_.copy_scaled(frame, screen_.data(), pitch, screen_w_, screen_h_, fit_);
    }
    if (band.empty() || minimised_) return;  // a minimised window repaints when restored
    if (paint(band, nullptr)) {
      failures_ = 0;
      return;
    }
    shown_.lose();
    if (++failures_ >= kShowFailuresAllowed)
      fatal("cannot show the frame: " + error_text(GetLastError()));
  }

  bool holding() const override { return touch_.active(); }

  // Wakes on the first input without taking it; poll() takes it.
  void wait_for_input(uint32_t tick) override {
    // The audio device closes on time even while the game sleeps.
    if (audio_ && int32_t(tick - audio_close_) > 0) {
      const int32_t to_close = int32_t(audio_close_ - ticks());
      if (to_close > 0 && MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(to_close), QS_ALLINPUT,
                                                      MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT)
        return;
      close_audio();
    }
    const int32_t ahead = int32_t(tick - ticks());
    quiet_ = ahead > 0 && MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(ahead), QS_ALLINPUT,
                                                      MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT;
  }

  // The system's own audio, waveOut: the device is opened for a cue and
  // closed a while after the last one ends, so an idle game holds none.
  // One buffer plays at a time: a cue that comes while another plays is
  // mixed into what is left of it, which then starts again from there.
  // No device (Wine without one, say) is asked about once, then silence.
  void play_sound(int cue) override {
    const snd::Samples* s = sound(cue);
    if (!s || minimised_ || no_audio_) return;
    std::vector<int16_t> mix(s->begin(), s->end());
    if (audio_) {
      MMTIME at{};
      at.wType = TIME_SAMPLES;
      size_t played = playing_.size();
      if (!(header_.dwFlags & WHDR_DONE) && waveOutGetPosition(audio_, &at, sizeof at) == 0 &&
          at.wType == TIME_SAMPLES)
        played = std::min(size_t(at.u.sample), playing_.size());
      waveOutReset(audio_);
      waveOutUnprepareHeader(audio_, &header_, sizeof header_);
      if (playing_.size() - played > mix.size()) mix.resize(playing_.size() - played, 0);
      for (size_t i = played; i < playing_.size(); ++i)
        mix[i - played] = int16_t(std::clamp(int(mix[i - played]) + playing_[i], -32768, 32767));
    } else {
      WAVEFORMATEX f{};
      f.wFormatTag = WAVE_FORMAT_PCM;
      f.nChannels = 1;
      f.nSamplesPerSec = snd::kRate;
      f.wBitsPerSample = 16;
      f.nBlockAlign = 2;
      f.nAvgBytesPerSec = snd::kRate * 2;
      if (waveOutOpen(&audio_, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        audio_ = nullptr;
        no_audio_ = true;
        return;
      }
    }
    playing_ = std::move(mix);
    header_ = WAVEHDR{};
    header_.lpData = reinterpret_cast<LPSTR>(playing_.data());
    header_.dwBufferLength = DWORD(playing_.size() * 2);
    if (waveOutPrepareHeader(audio_, &header_, sizeof header_) != MMSYSERR_NOERROR ||
        waveOutWrite(audio_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
      close_audio();
      return;
    }
    audio_close_ = ticks() + uint32_t(playing_.size() * 1000 / snd::kRate) + kLingerMs;
  }

  void stop_sounds() override { close_audio(); }

  void close_audio() {
    if (!audio_) return;
    waveOutReset(audio_);
    waveOutUnprepareHeader(audio_, &header_, sizeof header_);
    waveOutClose(audio_);
    audio_ = nullptr;
    playing_.clear();
  }

  void error_box(const std::string& message) override {
    MessageBoxW(hwnd_, widen(message).c_str(), widen(kWindowTitle).c_str(), MB_OK | MB_ICONERROR);
  }

 private:
  Game* running_ = nullptr;  // while its frames run: what a session end keeps
  // Sends the band of what the screen holds; a null `dc` takes the
  // window's own.
  bool paint(const RowBand& band, HDC dc) {
    if (band.empty()) return true;
    const int first = band.first, last = band.last;
    HDC own = dc ? dc : GetDC(hwnd_);
    if (!own) return false;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = screen_w_;
    bmi.bmiHeader.biHeight = -(last - first);  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // The canvas's 0x00RRGGBB words are the bytes B, G, R, 0 GDI reads.
    // The DIB is the band's rows, whole: the source's x is the band's left.
    const int rows =
        SetDIBitsToDevice(own, band.left, first, DWORD(band.right - band.left), DWORD(last - first),
                          band.left, 0, 0, UINT(last - first),
                          screen_.data() + size_t(first) * size_t(screen_w_), &bmi, DIB_RGB_COLORS);
    if (!dc) ReleaseDC(hwnd_, own);
    return rows > 0;
  }

  // The window around a client area of 640 x 480 desktop units at `dpi`.
  static RECT window_rect(int dpi) {
    RECT r{0, 0, MulDiv(draw::kWindowWidth, dpi, 96), MulDiv(draw::kWindowHeight, dpi, 96)};
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    if (auto f = user32<AdjustForDpi>("AdjustWindowRectExForDpi"))
      f(&r, kStyle, FALSE, 0, UINT(dpi));
    else
      AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    return r;
  }

  // The client area's size changed (opened, a new scale, full screen):
  // where the game sits in it, and a screen of its size.
  void resized() {
    RECT c;
    if (!hwnd_ || !GetClientRect(hwnd_, &c)) return;
    const int w = std::max(1, int(c.right)), h = std::max(1, int(c.bottom));
    if (w == screen_w_ && h == screen_h_) return;
    screen_w_ = w;
    screen_h_ = h;
    screen_.assign(size_t(w) * size_t(h), 0);
    fit_ = Fit::of(w, h);
    shown_.lose();
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  // F11 and Alt+Enter: the whole monitor, no frame; and back.
  void toggle_full_screen() {
    if (!full_) {
      MONITORINFO mi{};
      mi.cbSize = sizeof mi;
      if (!GetWindowRect(hwnd_, &windowed_) ||
          !GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &mi))
        return;
      full_ = true;
      SetWindowLongPtrW(hwnd_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
      const RECT& m = mi.rcMonitor;
      SetWindowPos(hwnd_, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                   SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    } else {
      full_ = false;
      SetWindowLongPtrW(hwnd_, GWL_STYLE, kStyle | WS_VISIBLE);
      const RECT& r = windowed_;
      SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_FRAMECHANGED | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    resized();
  }

  static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
      LRESULT result = 0;
      if (self->handle(msg, wp, lp, &result)) return result;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  void motion(LPARAM lp) {
    pointer_x_ = fit_.game_x(GET_X_LPARAM(lp));
    pointer_y_ = fit_.game_y(GET_Y_LPARAM(lp));
    queue().motion(pointer_x_, pointer_y_);
  }

  void button(int b, bool down, LPARAM lp) {
    pointer_x_ = fit_.game_x(GET_X_LPARAM(lp));
    pointer_y_ = fit_.game_y(GET_Y_LPARAM(lp));
    held_.set(b, down);
    queue().button(b, down, pointer_x_, pointer_y_);
    // While a button is held the pointer reports outside the window too,
    // so a drag that leaves it goes on.
    if (held_.any() && GetCapture() != hwnd_) SetCapture(hwnd_);
    if (!held_.any() && GetCapture() == hwnd_) ReleaseCapture();
  }

  void key(WPARAM wp, LPARAM lp, bool down) {
    // By the physical key, as elsewhere: the scan code, 0xE0 keys as 0x100.
    int scan = int(lp >> 16 & 0xFF) | (lp & (1 << 24) ? 0x100 : 0);
    int code = key_from_pc_scan(scan);
    if (!code && scan == 0) {
      // A key sent without a scan code: its virtual-key code is the game's.
      for (const KeyName& k : kKeyNames)
        if (int(wp) == k.key) code = k.key;
    }
    // Any other key but a modifier alone, for "press any key".
    if (!code && wp != VK_SHIFT && wp != VK_CONTROL && wp != VK_MENU && wp != VK_LWIN &&
        wp != VK_RWIN && wp != VK_CAPITAL)
      code = kKeyOther;
    if (code == kKeyTab && !down) queue().key(kKeyBackTab, false, false);  // either may be down
    if (code == kKeyTab && down && GetKeyState(VK_SHIFT) < 0) code = kKeyBackTab;
    if (code) queue().key(code, down, down && (lp & (1 << 30)));
  }

  // A touch screen's fingers go through the gestures every backend with
  // touch shares, and Windows makes no mouse of them; a pen's or the
  // mouse's pointer goes on to Windows, which sends it as the mouse. True
  // when the message was a finger's.
  bool finger(UINT msg, WPARAM wp, LPARAM lp) {
    using GetPointerType = BOOL(WINAPI*)(UINT32, POINTER_INPUT_TYPE*);
    static const auto get_type = user32<GetPointerType>("GetPointerType");
    const UINT32 id = GET_POINTERID_WPARAM(wp);
    POINTER_INPUT_TYPE type = PT_POINTER;
    if (!get_type || !get_type(id, &type) || type != PT_TOUCH) return false;
    if (msg == WM_POINTERCAPTURECHANGED || IS_POINTER_CANCELED_WPARAM(wp)) {
      touch_.cancel(queue());
      return true;
    }
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ScreenToClient(hwnd_, &p);
    const ScreenBox box{double(fit_.x), double(fit_.y), 1.0 / fit_.scale, 1.0 / fit_.scale};
    const double x = p.x, y = p.y;
    if (msg == WM_POINTERDOWN)
      touch_.down(id, x, y, box, ticks(), queue());
    else if (msg == WM_POINTERUP)
      touch_.up(id, x, y, box, ticks(), queue());
    else
      touch_.moved(id, x, y, box, ticks(), queue());
    return true;
  }

  // F11 and Alt+Enter are the window's: true when `wp` was one of them.
  bool window_key(WPARAM wp, LPARAM lp, bool down, bool alt) {
    if (wp != VK_F11 && !(wp == VK_RETURN && alt)) return false;
    if (down && !(lp & (1 << 30))) toggle_full_screen();
    return true;
  }

  // True when the message was handled here, with its result.
  bool handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
      case WM_CLOSE:
        queue().close();
        return true;
      case WM_ENDSESSION:
        // The session ends (a logout, a shutdown): Windows ends us after
        // this returns, so the run is kept now.
        if (wp && running_) running_->keep();
        return true;
      case WM_DESTROY:
        hwnd_ = nullptr;
        return true;
      case WM_ERASEBKGND:
        *result = 1;
        return true;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        if (dc) paint({0, screen_h_, 0, screen_w_}, dc);
        EndPaint(hwnd_, &ps);
        return true;
      }
      case WM_MOUSEMOVE:
        motion(lp);
        return true;
      case WM_SIZE:
        minimised_ = wp == SIZE_MINIMIZED;
        if (minimised_) close_audio();  // nothing plays while nobody sees the game
        resized();
        return false;
      case WM_DPICHANGED: {
        // Moved to a monitor of another scale: the size Windows suggests
        // keeps the client area at 640 x 480 desktop units.
        dpi_ = HIWORD(wp);
        if (!full_) {
          const RECT* r = reinterpret_cast<const RECT*>(lp);
          SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
        resized();
        return true;
      }
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
        button(kMouseLeft, msg == WM_LBUTTONDOWN, lp);
        return true;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        button(kMouseRight, msg == WM_RBUTTONDOWN, lp);
        return true;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
        button(kMouseMiddle, msg == WM_MBUTTONDOWN, lp);
        return true;
      case WM_CAPTURECHANGED:
        // Taken from us with buttons down (a system dialog, say): they
        // will never be seen coming up, so they come up now.
        if (reinterpret_cast<HWND>(lp) != hwnd_ && held_.any()) {
          for (int b : {kMouseLeft, kMouseRight, kMouseMiddle})
            if (held_.held(b)) queue().button(b, false, pointer_x_, pointer_y_);
          held_.clear();
        }
        return true;
      case WM_POINTERDOWN:
      case WM_POINTERUPDATE:
      case WM_POINTERUP:
      case WM_POINTERCAPTURECHANGED:
        return finger(msg, wp, lp);
      case WM_MOUSEWHEEL: {
        // Fine-grained wheels send parts of a notch; whole notches count.
        wheel_ += GET_WHEEL_DELTA_WPARAM(wp);
        const int notches = wheel_ / WHEEL_DELTA;
        wheel_ -= notches * WHEEL_DELTA;
        if (notches) queue().wheel(notches, false);
        return true;
      }
      case WM_KEYDOWN:
      case WM_KEYUP:
        if (!window_key(wp, lp, msg == WM_KEYDOWN, false)) key(wp, lp, msg == WM_KEYDOWN);
        return true;
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
        if (window_key(wp, lp, msg == WM_SYSKEYDOWN, lp & (1 << 29))) return true;
        key(wp, lp, msg == WM_SYSKEYDOWN);
        return false;  // Alt+F4 and the window menu still work
      case WM_SYSCHAR:
        if (wp == VK_RETURN) return true;  // Alt+Enter: no beep
        return false;
      default:
        return false;
    }
  }

  HWND hwnd_ = nullptr;
  bool fine_tick_ = false;
  int wheel_ = 0;
  int pointer_x_ = 0, pointer_y_ = 0;  // where the game's pointer last went
  int failures_ = 0;
  bool quiet_ = false;      // the last wait for input ran out with none queued
  bool minimised_ = false;  // from WM_SIZE, without asking the system each frame
  HeldButtons held_;
  HICON icon_ = nullptr;
  int dpi_ = 96;  // the monitor's scale, 96 at 100 %
  bool full_ = false;
  RECT windowed_{};  // the window's place before full screen
  Fit fit_;          // where the game sits in the client area
  int screen_w_ = draw::kWindowWidth, screen_h_ = draw::kWindowHeight;
  std::vector<uint32_t> screen_;  // what the window shows, for WM_PAINT
  ShownFrame shown_;
  TouchGestures touch_;

  static constexpr uint32_t kLingerMs = 2000;  // open this long past the last cue
  HWAVEOUT audio_ = nullptr;
  bool no_audio_ = false;
  uint32_t audio_close_ = 0;
  WAVEHDR header_{};
  std::vector<int16_t> playing_;  // the buffer the device plays
};

}  // namespace

bool prepare_process() {
  // Its pictures and best score are beside the program, as its README
  // says, whatever folder it was started from.
  use_program_folder();
  return true;
}

std::unique_ptr<Backend> make_win32_backend() {
  return std::make_unique<Win32Backend>();
}

}  // namespace plat
