// The clock and the sleep every real backend shares; a backend file holds
// only what differs between them.
#include <cerrno>
#include <ctime>

#include "platform/platform.h"

namespace plat {

namespace {

constexpr int64_t kNsPerMs = 1000000;

int64_t now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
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
  const int64_t until = (now_ns() / kNsPerMs + int64_t(ms)) * kNsPerMs;
  timespec target;
  target.tv_sec = time_t(until / 1000000000);
  target.tv_nsec = long(until % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

}  // namespace plat
