// The floor for idling on Windows: a plain Win32 program with the game's
// 640 x 480 client area that, at every multiple of 500 ms of the system's
// clock, turns a square and shows it, sleeping in the system's own wait for
// messages in between. Nothing of the game is linked in. It takes the
// game's caption so the window tests' helpers find it; Escape ends it.
#include <windows.h>

namespace {

bool g_on = false;

void paint_square(HDC dc) {
  RECT square{570, 320, 630, 350};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 155));
  FillRect(dc, &square, green);
  DeleteObject(green);
  square = {g_on ? 570 : 600, 320, g_on ? 600 : 630, 350};
  FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH green = CreateSolidBrush(RGB(0, 255, 155));
      FillRect(dc, &ps.rcPaint, green);
      DeleteObject(green);
      paint_square(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  timeBeginPeriod(1);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"bare_win32";
  RegisterClassExW(&wc);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT r{0, 0, 640, 480};
  AdjustWindowRect(&r, style, FALSE);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Halvorin Application", style, CW_USEDEFAULT,
                              CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  for (;;) {
    const DWORD now = GetTickCount();
    const DWORD wait = 500 - now % 500;
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_TIMEOUT) {
      g_on = !g_on;
      HDC dc = GetDC(hwnd);
      paint_square(dc);
      ReleaseDC(hwnd, dc);
      continue;
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return 0;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}
