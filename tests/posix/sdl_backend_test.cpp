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

}  // namespace
