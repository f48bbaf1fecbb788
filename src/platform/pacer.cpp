#include "platform/platform.h"

namespace plat {

namespace {
constexpr uint32_t kSlots[3] = {16, 17, 17};
}

uint32_t Pacer::wait(Backend& b) {
  uint32_t now = b.ticks();
  if (!started_) {
    started_ = true;
    due_ = now;
    slot_ = 0;
  }
  // Signed views of unsigned differences: right across the wrap.
  uint32_t wake = due_;
  if (resting_ && int32_t(rest_end_ - wake) > 0) wake = rest_end_;
  resting_ = false;
  if (int32_t(wake - now) > 0) {
    b.sleep_until(wake);
    now = wake;
  }
  if (int32_t(now - due_) > 0) {
    due_ = now;  // late: restart the schedule from now
    slot_ = 0;
  }
  due_ += kSlots[slot_];
  slot_ = (slot_ + 1) % 3;
  return now;
}

void Pacer::skip_to(uint32_t now) {
  if (!started_ || int32_t(due_ - now) >= 0) return;
  // Whole 50 ms rounds of the schedule first, then single slots.
  const uint32_t round = kSlots[0] + kSlots[1] + kSlots[2];
  due_ += (now - due_) / round * round;
  while (int32_t(due_ - now) < 0) {
    due_ += kSlots[slot_];
    slot_ = (slot_ + 1) % 3;
  }
}

void Pacer::rest_until(uint32_t tick) {
  resting_ = true;
  rest_end_ = tick;
}

uint32_t Pacer::wake_for(uint32_t tick) const {
  Pacer then = *this;
  then.skip_to(tick);
  uint32_t wake = then.started_ ? then.due_ : tick;
  if (resting_ && int32_t(rest_end_ - wake) > 0) wake = rest_end_;
  return wake;
}

bool Pacer::due(uint32_t now, uint32_t early) const {
  return !started_ || int32_t(due_ - now) <= int32_t(early);
}

}  // namespace plat
