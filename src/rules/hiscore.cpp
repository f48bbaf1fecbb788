#include "rules/hiscore.h"

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Value of c as a digit of `base`, or -1.
int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') {
    v = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    v = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    v = c - 'A' + 10;
  }
  return v < base ? v : -1;
}

}  // namespace

int parse_score(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && is_space(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  int base = 10;
  if (i < line.size() && line[i] == '%') {
    base = 2;
    ++i;
  } else if (i < line.size() && line[i] == '$') {
    base = 16;
    ++i;
  }
  // The magnitude may reach 2^31 only with a minus sign in front.
  const int64_t limit = negative ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
  int64_t value = 0;
  for (; i < line.size(); ++i) {
    int d = digit_value(line[i], base);
    if (d < 0) break;
    value = value * base + d;
    if (value > limit) return 0;
  }
  return int(negative ? -value : value);
}

int read_hiscore() {
  std::string line;
  int best = plat::read_first_line(kHighscoreFile, &line) ? parse_score(line) : 0;
  // A win whose write a closed page never made: it counts now, and the
  // write is made again, taking its turn as any write does.
  std::string pending;
  if (plat::pending_line(kHighscoreFile, &pending)) {
    const int won = parse_score(pending);
    if (won > best) best = won;
    write_hiscore(won);
  }
  return best;
}

bool write_hiscore(int value, bool* busy) {
  // Another game may have kept a better score since this one started.
  return plat::write_line_file(
      kHighscoreFile, std::to_string(value),
      [value](const std::string* old) { return !old || value > parse_score(*old); }, busy);
}
