#include <gtest/gtest.h>

#include <climits>

#include "platform/platform.h"

// Expected values worked out from the generator's definition:
// state' = state * 48271 mod (2^31 - 1), and a draw in [lo, hi] is
// lo + trunc(((s1 & 0x1FFFFFFC) + (s2 & 0x1FFFFFF8) / 2^27) / 2^29 * span).

TEST(Chance, StepsOfTheMinimalStandardGenerator) {
  plat::Chance c;
  c.seed(1);
  EXPECT_EQ(c.next(), 48271);
  EXPECT_EQ(c.next(), 182605794);  // 48271^2 - (2^31 - 1)
  EXPECT_EQ(c.next(), 1291394886);
}

TEST(Chance, RangeUsesTwoStepsPerDraw) {
  struct Case {
    int32_t seed;
    int lo, hi;
    int expected[5];
  };
  const Case cases[] = {
      // seed 1: (48268 + 182605792 / 2^27) / 2^29 * (2^31 - 1) = 193077.44
      {1, 0, 2147483646, {193077, 870612248, 1872225227, 128641353, 110863119}},
      {42, 1, 6, {1, 1, 4, 4, 2}},
      {42, 0, 8, {0, 0, 5, 4, 1}},
      {123456789, -100, 100, {-57, 68, -13, 32, 96}},
      {4660, 0, 999, {418, 212, 694, 149, 570}},
  };
  for (const Case& k : cases) {
    plat::Chance c;
    c.seed(k.seed);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(c.range(k.lo, k.hi), k.expected[i]) << "seed " << k.seed << " draw " << i;
  }
}

TEST(Chance, SeedKeepsLow31BitsAndAvoidsFixedPoints) {
  auto first = [](int32_t seed) {
    plat::Chance c;
    c.seed(seed);
    return c.next();
  };
  const int32_t fixed = first(4660);
  EXPECT_EQ(first(0), fixed);
  EXPECT_EQ(first(2147483647), fixed);
  EXPECT_EQ(first(-1), fixed);         // low 31 bits all set
  EXPECT_EQ(first(INT32_MIN), fixed);  // low 31 bits clear
  EXPECT_EQ(first(int32_t(0x80000005u)), first(5));
  EXPECT_EQ(first(5), 5 * 48271);
}

TEST(Chance, ExtremeRangesStayInBounds) {
  plat::Chance c;
  c.seed(7);
  for (int i = 0; i < 10000; ++i) {
    int v = c.range(INT_MIN, INT_MAX);
    (void)v;  // any int is in bounds; UBSan watches the arithmetic
    int w = c.range(-3, -3);
    ASSERT_EQ(w, -3);
    int x = c.range(0, 8);
    ASSERT_GE(x, 0);
    ASSERT_LE(x, 8);
  }
}
