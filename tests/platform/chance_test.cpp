#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Chance, SeedZeroBecomes4660) {
  plat::Chance a, b;
  a.seed(0);
  b.seed(4660);
  EXPECT_EQ(a.next(), b.next());
}
