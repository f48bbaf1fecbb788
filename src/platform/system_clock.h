// What each system's clock file gives the shared tick arithmetic in
// clock.cpp: clock_posix.cpp on Linux and in the browser, clock_win32.cpp
// on Windows.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace plat {

constexpr int64_t kNsPerMs = 1000000;

// A clock that never steps, in nanoseconds.
int64_t now_ns();

// Sleeps until now_ns() reaches the start of millisecond `ms`.
void sleep_to(int64_t ms);

}  // namespace plat
