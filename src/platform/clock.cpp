// The tick clock and sleeps every real backend shares, over the system's
// own clock (platform/system_clock.h).
#include "platform/system_clock.h"

namespace plat {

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
