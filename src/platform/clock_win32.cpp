// The system clock on Windows: the performance counter (counting from the
// machine's start, like the monotonic clock elsewhere) and sleeps on a
// waitable timer, so a wake-up lands on its millisecond instead of the
// system tick's 15.6 ms.
#include <windows.h>

#include "platform/system_clock.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace plat {

int64_t now_ns() {
  static const int64_t freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return int64_t(f.QuadPart);
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  const int64_t n = c.QuadPart;
  return n / freq * 1000000000 + n % freq * 1000000000 / freq;
}

namespace {

// One timer per thread. The high-resolution kind needs Windows 10 1803;
// elsewhere a plain one, with the system tick raised to 1 ms for it.
HANDLE sleep_timer() {
  thread_local HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    if (!t) {
      static const bool fine_tick = timeBeginPeriod(1) == TIMERR_NOERROR;
      (void)fine_tick;
      t = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    return t;
  }();
  return timer;
}

}  // namespace

void sleep_to(int64_t ms) {
  const int64_t until = ms * kNsPerMs;
  for (;;) {
    const int64_t left = until - now_ns();
    if (left <= 0) return;
    HANDLE t = sleep_timer();
    LARGE_INTEGER due;
    due.QuadPart = -((left + 99) / 100);  // relative, in 100 ns units
    if (t && SetWaitableTimer(t, &due, 0, nullptr, nullptr, FALSE))
      WaitForSingleObject(t, INFINITE);
    else
      Sleep(DWORD((left + kNsPerMs - 1) / kNsPerMs));
  }
}

}  // namespace plat
