// The real window on Windows, straight on Win32: a fixed 640 x 480 client
// area that GDI fills from our canvas. No library beyond Windows' own.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "draw/draw.h"
#include "platform/win32_text.h"
#include "platform/backend_common.h"
#include "platform/platform.h"

namespace plat {

namespace {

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

class Win32Backend : public Backend {
 public:
  Win32Backend() : screen_(size_t(kWindowWidth) * kWindowHeight, 0) {}

  ~Win32Backend() override {
    if (hwnd_) {
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      DestroyWindow(hwnd_);
    }
    if (fine_tick_) timeEndPeriod(1);
  }

  bool open_window(std::string* error) override {
    // Waits and the event wait's timeout land on the millisecond.
    fine_tick_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Win32Backend::window_proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      if (error) *error = "cannot open the window: " + error_text(GetLastError());
      return false;
    }
    RECT r{0, 0, kWindowWidth, kWindowHeight};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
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
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    shown_.lose();
    return true;
  }

  void pump(Input& in) override {
    in_ = &in;
    if (close_pending_) {
      in.on_close();
      close_pending_ = false;
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        in.on_close();
        continue;
      }
      DispatchMessageW(&msg);
    }
    in_ = nullptr;
  }

  void show(const Canvas& frame) override {
    if (!hwnd_) fatal("lost the window");
    if (shown_.unchanged(frame)) return;
    const int w = std::min(frame.width(), kWindowWidth);
    const int h = std::min(frame.height(), kWindowHeight);
    const size_t pitch = size_t(kWindowWidth) * sizeof(uint32_t);
    const RowBand band = shown_.copy(frame, screen_.data(), pitch, w, h);
    if (band.empty() || IsIconic(hwnd_)) return;  // a minimised window repaints when restored
    if (paint(band.first, band.last, nullptr)) {
      failures_ = 0;
      return;
    }
    shown_.lose();
    if (++failures_ >= kShowFailuresAllowed)
      fatal("cannot show the frame: " + error_text(GetLastError()));
  }

  // Wakes on the first input without taking it; pump() takes it.
  void wait_for_input(uint32_t tick) override {
    const int32_t ahead = int32_t(tick - ticks());
    if (ahead > 0)
      MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(ahead), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }

  void error_box(const std::string& message) override {
    MessageBoxW(hwnd_, widen(message).c_str(), widen(kWindowTitle).c_str(), MB_OK | MB_ICONERROR);
  }

 private:
  // Sends rows [first, last) of what the screen holds; a null `dc` takes
  // the window's own.
  bool paint(int first, int last, HDC dc) {
    if (last <= first) return true;
    HDC own = dc ? dc : GetDC(hwnd_);
    if (!own) return false;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = kWindowWidth;
    bmi.bmiHeader.biHeight = -(last - first);  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // The canvas's 0x00RRGGBB words are the bytes B, G, R, 0 GDI reads.
    const int rows = SetDIBitsToDevice(
        own, 0, first, kWindowWidth, DWORD(last - first), 0, 0, 0, UINT(last - first),
        screen_.data() + size_t(first) * kWindowWidth, &bmi, DIB_RGB_COLORS);
    if (!dc) ReleaseDC(hwnd_, own);
    return rows > 0;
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

  void button(int b, bool down, LPARAM lp) {
    if (!in_) return;
    in_->on_motion(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    held_.set(b, down);
    in_->on_button(b, down);
    // While a button is held the pointer reports outside the window too,
    // so a drag that leaves it goes on.
    if (held_.any() && GetCapture() != hwnd_) SetCapture(hwnd_);
    if (!held_.any() && GetCapture() == hwnd_) ReleaseCapture();
  }

  void key(WPARAM wp, LPARAM lp, bool down) {
    if (!in_) return;
    // By the physical key, as elsewhere: the scan code, 0xE0 keys as 0x100.
    int scan = int(lp >> 16 & 0xFF) | (lp & (1 << 24) ? 0x100 : 0);
    int code = key_from_pc_scan(scan);
    if (!code && scan == 0) {
      // A key sent without a scan code: its virtual-key code is the game's.
      for (const KeyName& k : kKeyNames)
        if (int(wp) == k.key) code = k.key;
    }
    if (code) in_->on_key(code, down, down && (lp & (1 << 30)));
  }

  // True when the message was handled here, with its result.
  bool handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
      case WM_CLOSE:
        if (in_)
          in_->on_close();
        else
          close_pending_ = true;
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
        if (dc) paint(0, kWindowHeight, dc);
        EndPaint(hwnd_, &ps);
        return true;
      }
      case WM_MOUSEMOVE:
        if (in_) in_->on_motion(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return true;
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
            if (held_.held(b) && in_) in_->on_button(b, false);
          held_.clear();
        }
        return true;
      case WM_MOUSEWHEEL: {
        // Fine-grained wheels send parts of a notch; whole notches count.
        wheel_ += GET_WHEEL_DELTA_WPARAM(wp);
        const int notches = wheel_ / WHEEL_DELTA;
        wheel_ -= notches * WHEEL_DELTA;
        if (notches && in_) in_->on_wheel(notches);
        return true;
      }
      case WM_KEYDOWN:
      case WM_KEYUP:
        key(wp, lp, msg == WM_KEYDOWN);
        return true;
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
        key(wp, lp, msg == WM_SYSKEYDOWN);
        return false;  // Alt+F4 and the window menu still work
      default:
        return false;
    }
  }

  HWND hwnd_ = nullptr;
  bool fine_tick_ = false;
  Input* in_ = nullptr;  // the one pump() feeds, while it runs
  bool close_pending_ = false;
  int wheel_ = 0;
  int failures_ = 0;
  HeldButtons held_;
  std::vector<uint32_t> screen_;  // what the window shows, for WM_PAINT
  ShownFrame shown_;
};

}  // namespace

std::unique_ptr<Backend> make_win32_backend() {
  // Its pictures and best score are beside the program, as its README
  // says, whatever folder it was started from.
  use_program_folder();
  return std::make_unique<Win32Backend>();
}

}  // namespace plat
