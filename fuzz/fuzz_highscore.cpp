// The high-score line as the game reads it, from arbitrary file bytes,
// checked against an independent reading through std::from_chars.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "rules/hiscore.h"

namespace {

int64_t expected_score(std::string_view s) {
  size_t i = s.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && (s[i] == '%' || s[i] == '$')) base = s[i++] == '%' ? 2 : 16;
  // from_chars would take a second sign; the game takes none.
  if (i >= s.size() || s[i] == '-') return 0;
  int64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, base);
  if (ec == std::errc::invalid_argument) return 0;
  if (ec == std::errc::result_out_of_range) return 0;
  if (magnitude > (negative ? int64_t(1) << 31 : (int64_t(1) << 31) - 1)) return 0;
  (void)end;
  return negative ? -magnitude : magnitude;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line = plat::first_line(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parse_score(line) != expected_score(line)) __builtin_trap();
  return 0;
}
