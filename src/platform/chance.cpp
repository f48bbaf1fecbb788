/*
 * Steps a multiplicative generator, two steps for each ranged number.
 */
#include "platform/platform.h"

namespace plat {

namespace {
constexpr int64_t kModulus = 2147483647;
constexpr int64_t kMultiplier = 48271;
}  // namespace

void Chance::seed(int32_t seed) {
  int32_t s = int32_t(uint32_t(seed) & 0x7FFFFFFF);
  // Zero would stay zero for good, and the modulus itself reduces to zero.
  if (s == 0 || s == kModulus) s = 4660;
  state_ = s;
}

int32_t Chance::next() {
  state_ = int32_t(int64_t(state_) * kMultiplier % kModulus);
  return state_;
}

int Chance::range(int lo, int hi) {
  double a = double(next() & 0x1FFFFFFC);
  double b = double(next() & 0x1FFFFFF8) / double(1 << 27);
  // a is at most 2^29 - 4 and b is below 4, so fraction stays below 1.
  double fraction = (a + b) / double(1 << 29);
  // The span is computed wide so that extreme ranges cannot overflow.
  int64_t span = int64_t(hi) - int64_t(lo) + 1;
  return int(int64_t(lo) + int64_t(fraction * double(span)));
}

}  // namespace plat
