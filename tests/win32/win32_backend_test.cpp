// The Windows window across a change of the monitor's scale: Windows sends
// WM_DPICHANGED with the window rectangle it suggests, and the client area
// must stay 640 x 480 desktop units with the pointer mapped to the game.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "draw/draw.h"
#include "platform/platform.h"

namespace {

BOOL CALLBACK first_window(HWND hwnd, LPARAM out) {
  *reinterpret_cast<HWND*>(out) = hwnd;
  return FALSE;
}

// The window's outer rectangle for a client area of w x h at its place.
RECT outer_for(HWND hwnd, int w, int h) {
  RECT r{0, 0, w, h};
  AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  OffsetRect(&r, 40 - r.left, 30 - r.top);
  return r;
}

TEST(Win32Backend, MonitorScaleChangeKeepsTheGameAndThePointer) {
  std::unique_ptr<plat::Backend> backend = plat::make_win32_backend();
  std::string error;
  if (!backend->open_window(&error)) {
    // Run without a display among the unit tests; window.wine_backend runs
    // it with one, where it must open.
    if (!std::getenv("CRUNCHTIME_NEED_WINDOW")) GTEST_SKIP() << "no window here: " << error;
    FAIL() << error;
  }
  HWND hwnd = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), first_window, LPARAM(&hwnd));
  ASSERT_NE(hwnd, nullptr);
  draw::Canvas frame;
  plat::Input in;
  for (int dpi : {192, 120, 96}) {
    SCOPED_TRACE(dpi);
    const int w = MulDiv(640, dpi, 96), h = MulDiv(480, dpi, 96);
    RECT suggested = outer_for(hwnd, w, h);
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right - client.left, w);
    EXPECT_EQ(client.bottom - client.top, h);
    backend->show(frame);  // at the new size, without fault
    // The chair's spot at the largest whole scale that fits, centred.
    const int s = dpi / 96, x0 = (w - 640 * s) / 2, y0 = (h - 480 * s) / 2;
    // The real pointer put there: the system's own move, whenever it comes.
    POINT at{x0 + 137 * s, y0 + 116 * s};
    ClientToScreen(hwnd, &at);
    SetCursorPos(at.x, at.y);
    const DWORD give_up = GetTickCount() + 20000;
    do {
      backend->pump(in);
      if (in.mouse_x() == 137 && in.mouse_y() == 116) break;
      Sleep(10);
    } while (int32_t(give_up - GetTickCount()) > 0);
    EXPECT_EQ(in.mouse_x(), 137);
    EXPECT_EQ(in.mouse_y(), 116);
  }
}

}  // namespace
