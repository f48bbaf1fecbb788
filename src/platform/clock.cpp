// The clock and the sleep every real backend shares; a backend file holds
// only what differs between them.
#include <cerrno>
#include <ctime>

#include "platform/platform.h"

namespace plat {

namespace {

constexpr int64_t kNsPerMs = 1000000;

int64_t read_ns(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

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

// Sleeps until the monotonic clock reaches the start of millisecond `ms`.
void sleep_to(int64_t ms) {
  const int64_t until = ms * kNsPerMs;
  timespec target;
  target.tv_sec = time_t(until / 1000000000);
  target.tv_nsec = long(until % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

}  // namespace

// The system's uptime rather than a count from the program's start: the
// game seeds its chance from this clock at start-up, so every run draws
// different needs and bells.
uint32_t monotonic_ticks() {
  return uint32_t(uint64_t(now_ns()) / kNsPerMs);
}

// Wakes exactly as the tick count reaches its start plus `ms`: the pacer's
// slots are whole ticks, and an oversleep would shift every later frame.
// The ticks are this clock's own milliseconds, so the target is an absolute
// time to sleep until.
void sleep_ticks(uint32_t ms) {
  sleep_to(now_ns() / kNsPerMs + int64_t(ms));
}

// The tick is read against the clock's own count, so the wake-up is the
// tick's first nanosecond however late in a millisecond the call comes.
void sleep_until_tick(uint32_t tick) {
  const int64_t now = now_ns() / kNsPerMs;
  const int32_t ahead = int32_t(tick - uint32_t(uint64_t(now)));
  if (ahead > 0) sleep_to(now + ahead);
}

}  // namespace plat
