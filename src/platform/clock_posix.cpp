// The system clock and sleep on Linux and in the browser.
#include <cerrno>
#include <ctime>

#include "platform/system_clock.h"

namespace plat {

namespace {

int64_t read_ns(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// A page's monotonic clock starts at 0 with the page. Counted from the wall
// clock's reading at that moment instead, it still never steps, and the seed
// the game takes from it differs at every load.
int64_t now_ns() {
  static const int64_t origin = read_ns(CLOCK_REALTIME) - read_ns(CLOCK_MONOTONIC);
  return origin + read_ns(CLOCK_MONOTONIC);
}
#else
int64_t now_ns() {
  return read_ns(CLOCK_MONOTONIC);
}
#endif

void sleep_to(int64_t ms) {
  const int64_t until = ms * kNsPerMs;
  timespec target;
  target.tv_sec = time_t(until / 1000000000);
  target.tv_nsec = long(until % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

}  // namespace plat
