// How long a real pointer event takes to change a window's pixels. Each
// round waits a random part of a frame, sends a pointer move or a click
// through XTest and reads a 4 x 4 box of the window with XGetImage until it
// differs from before; the milliseconds from the event to the change are
// printed, one line a round, then the median.
//
//   input_latency WINDOW move X1 Y1 X2 Y2 BX BY ROUNDS
//       moves the pointer to (X1, Y1) and (X2, Y2) in turn
//   input_latency WINDOW click X Y BX BY ROUNDS
//       clicks the left button at (X, Y) every round
//
// Coordinates are in the window's client area; (BX, BY) is the top-left
// corner of the box. A round whose box does not change within a second is
// an error (exit status 1).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBox = 4;

// The box's pixels, row after row.
std::vector<unsigned long> grab(Display* d, Window w, int x, int y) {
  std::vector<unsigned long> px;
  XImage* img = XGetImage(d, w, x, y, kBox, kBox, AllPlanes, ZPixmap);
  if (!img) return px;
  for (int j = 0; j < kBox; ++j)
    for (int i = 0; i < kBox; ++i) px.push_back(XGetPixel(img, i, j));
  XDestroyImage(img);
  return px;
}

// Screen position of the window's client-area origin.
void origin(Display* d, Window w, int* x, int* y) {
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, x, y, &child);
}

int usage() {
  std::fprintf(stderr,
               "usage: input_latency WINDOW move X1 Y1 X2 Y2 BX BY ROUNDS\n"
               "       input_latency WINDOW click X Y BX BY ROUNDS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const bool click = std::strcmp(argv[2], "click") == 0;
  if (!click && std::strcmp(argv[2], "move") != 0) return usage();
  if (argc != (click ? 8 : 10)) return usage();
  std::vector<int> a;
  for (int i = 3; i < argc; ++i) a.push_back(std::atoi(argv[i]));
  const int rounds = a.back();
  const int bx = a[a.size() - 3], by = a[a.size() - 2];

  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "input_latency: cannot open the display\n");
    return 1;
  }
  int ev, er, major, minor;
  if (!XTestQueryExtension(d, &ev, &er, &major, &minor)) {
    std::fprintf(stderr, "input_latency: the X server has no XTest\n");
    return 1;
  }
  const Window w = Window(std::strtoul(argv[1], nullptr, 0));
  int ox, oy;
  origin(d, w, &ox, &oy);
  const int screen = DefaultScreen(d);

  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> phase_us(0, 16667);
  std::vector<double> ms;
  for (int r = 0; r < rounds; ++r) {
    // Settle, then start at a random point of the frame's cycle.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    std::this_thread::sleep_for(std::chrono::microseconds(phase_us(rng)));
    const std::vector<unsigned long> before = grab(d, w, bx, by);
    const Clock::time_point t0 = Clock::now();
    if (click) {
      XTestFakeMotionEvent(d, screen, ox + a[0], oy + a[1], CurrentTime);
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
    } else {
      const int k = r % 2 ? 2 : 0;
      XTestFakeMotionEvent(d, screen, ox + a[size_t(k)], oy + a[size_t(k) + 1], CurrentTime);
    }
    XFlush(d);
    for (;;) {
      const double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (grab(d, w, bx, by) != before) {
        ms.push_back(t);
        std::printf("%.2f\n", t);
        break;
      }
      if (t > 1000) {
        std::fprintf(stderr, "input_latency: round %d: the box at (%d, %d) did not change\n", r, bx,
                     by);
        XCloseDisplay(d);
        return 1;
      }
    }
  }
  XCloseDisplay(d);
  if (ms.empty()) return 0;
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  std::printf("%s: median %.1f ms (min %.1f, max %.1f) over %zu rounds\n", click ? "click" : "move",
              median, sorted.front(), sorted.back(), n);
  return 0;
}
