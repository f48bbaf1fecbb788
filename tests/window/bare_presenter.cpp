// The real backend alone: opens the window and presents a frame 60 times a
// second until Escape or a close request. It is the yardstick for the idle
// cost of presentation, and the window test drives the backend through it.
//
// The frame changes every time (a moving bar) unless --still is given.
// --blink wakes only every 500 ms and shows one changed frame then (a
// square that turns, as the game's portrait does): the idle yardstick of a
// loop that sleeps. Each
// left click moves the background to the next colour of a small cycle, and
// every input the backend reports is logged on stdout, one line each:
//   motion X Y HELD    (HELD: bit 1 left, bit 2 right, bit 3 middle)
//   press BUTTON       wheel TOTAL       key CODE       close
#include <cstdio>
#include <cstring>
#include <string>

#include "draw/draw.h"
#include "platform/platform.h"

namespace {

constexpr int kBackgrounds[][3] = {{20, 40, 90}, {200, 60, 30}, {30, 160, 70}, {230, 210, 40}};
constexpr int kWatchedKeys[] = {plat::kKeyPageUp, plat::kKeyPageDown, plat::kKeyPadPlus,
                                plat::kKeyPadMinus};

}  // namespace

int main(int argc, char** argv) {
  const bool still = argc > 1 && std::strcmp(argv[1], "--still") == 0;
  const bool blink = argc > 1 && std::strcmp(argv[1], "--blink") == 0;
  uint32_t wake = 0;
  plat::init(plat::make_sdl_backend());
  std::string error;
  if (!plat::open_window(&error)) {
    std::fprintf(stderr, "bare_presenter: %s\n", error.c_str());
    plat::shutdown();
    return 1;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  plat::Input& in = plat::input();
  draw::Canvas& c = plat::canvas();
  int background = 0, frame = 0;
  int last_x = 0, last_y = 0, last_held = 0, last_wheel = 0;
  for (;;) {
    plat::wait_for_slot();
    plat::pump();
    if (in.key_hits(plat::kKeyEscape)) break;
    if (in.close_requested()) {
      std::printf("close\n");
      break;
    }
    for (int b = 1; b <= 3; ++b) {
      int n = in.mouse_hits(b);
      for (int i = 0; i < n; ++i) std::printf("press %d\n", b);
      if (b == plat::kMouseLeft) background = (background + n) % 4;
    }
    int held = 0;
    for (int b = 1; b <= 3; ++b) held |= in.mouse_down(b) ? 1 << b : 0;
    if (in.mouse_x() != last_x || in.mouse_y() != last_y || held != last_held) {
      last_x = in.mouse_x();
      last_y = in.mouse_y();
      last_held = held;
      std::printf("motion %d %d %d\n", last_x, last_y, held >> 1);
    }
    if (in.wheel() != last_wheel) {
      last_wheel = in.wheel();
      std::printf("wheel %d\n", last_wheel);
    }
    for (int k : kWatchedKeys)
      for (int n = in.key_hits(k); n > 0; --n) std::printf("key %d\n", k);

    const int* bg = kBackgrounds[background];
    c.set_clear_color(bg[0], bg[1], bg[2]);
    c.cls();
    // Fixed marks at the corners tell the test where the client area lies.
    c.set_color(255, 0, 255);
    c.rect(0, 0, 8, 8);
    c.set_color(0, 255, 255);
    c.rect(draw::kWindowWidth - 8, draw::kWindowHeight - 8, 8, 8);
    if (blink) {
      c.set_color(255, 255, 255);
      c.rect(frame % 2 ? 570 : 600, 320, 30, 30);
    } else if (!still) {
      c.set_color(255, 255, 255);
      c.rect(float(frame % (draw::kWindowWidth - 16)) + 8, 200, 16, 80);
    }
    plat::show();
    plat::delay(1);
    ++frame;
    if (blink) {
      if (!wake) wake = plat::backend().ticks();
      wake += 500;
      plat::backend().sleep_until(wake);
    }
  }
  plat::shutdown();
  return 0;
}
