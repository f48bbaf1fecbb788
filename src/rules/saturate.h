// Rule arithmetic that cannot overflow: work in 64 bits, then pin to the
// 32-bit range. Only values that could in theory grow without end through
// repetition go through here; realistic play never reaches the limits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int saturate(int64_t v) {
  return int(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max()));
}

inline int add_sat(int a, int64_t b) {
  return saturate(int64_t(a) + b);
}
