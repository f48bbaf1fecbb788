#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/platform.h"

namespace {

// Input that wakes the idle loop must reach the very next frame: SDL queues
// its end-of-poll marker ahead of what woke it, and a pump that stopped
// there showed a pointer move one slot late.
TEST(SdlBackend, TheFrameAfterAWakeReadsWhatWokeIt) {
  // Its own X server: tests/window/sdl_backend_test.sh gives it one.
  if (!std::getenv("CRUNCHTIME_PRIVATE_DISPLAY")) GTEST_SKIP() << "runs under its own Xvfb";
  std::unique_ptr<plat::Backend> backend = plat::make_sdl_backend();
  std::string error;
  ASSERT_TRUE(backend->open_window(&error)) << error;
  plat::Input in;
  backend->pump(in);  // whatever opening the window queued

  // Pushed while the loop waits, as a real event would come.
  std::thread mover([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 123;
    e.motion.y = 45;
    SDL_PushEvent(&e);
  });
  backend->wait_for_input(backend->ticks() + 60000);
  mover.join();
  backend->pump(in);
  EXPECT_EQ(in.mouse_x(), 123);
  EXPECT_EQ(in.mouse_y(), 45);
}

// A touch screen's fingers go through the gestures every backend with
// touch shares; the mouse events SDL makes up from them go nowhere.
TEST(SdlBackend, AFingersTapIsTheSharedGesturesClick) {
  if (!std::getenv("CRUNCHTIME_PRIVATE_DISPLAY")) GTEST_SKIP() << "runs under its own Xvfb";
  std::unique_ptr<plat::Backend> backend = plat::make_sdl_backend();
  std::string error;
  ASSERT_TRUE(backend->open_window(&error)) << error;
  plat::Input in;
  backend->pump(in);
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
  ASSERT_EQ(w, 640) << "a scaled desktop";
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
    SDL_Event made_up{};
    made_up.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    made_up.button.which = SDL_TOUCH_MOUSEID;
    made_up.button.button = SDL_BUTTON_LEFT;
    made_up.button.x = 10;
    made_up.button.y = 10;
    SDL_PushEvent(&made_up);
  }
  backend->pump(in);  // the finger's spot
  EXPECT_EQ(in.mouse_x(), 160);
  EXPECT_EQ(in.mouse_y(), 240);
  EXPECT_EQ(in.mouse_hits(plat::kMouseLeft), 0);
  backend->pump(in);  // the tap
  EXPECT_EQ(in.mouse_hits(plat::kMouseLeft), 1);
  EXPECT_EQ(in.mouse_x(), 160);
  backend->pump(in);
  backend->pump(in);
  EXPECT_FALSE(in.mouse_down(plat::kMouseLeft));
  EXPECT_LT(in.mouse_x(), 0) << "the pointer stays where the finger left";
}

}  // namespace
