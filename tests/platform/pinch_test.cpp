#include "platform/pinch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PinchZoom, StepsFollowTheSpreadWholeStepsOnly) {
  plat::PinchZoom p;
  p.start(100);
  EXPECT_EQ(p.move(119), 0);
  EXPECT_EQ(p.move(121), 1);
  EXPECT_EQ(p.move(150), 1);   // 144 was the next step
  EXPECT_EQ(p.move(100), -2);  // back to where it began
  EXPECT_EQ(p.move(100 / 1.2 / 1.2 / 1.2 - 0.1), -3);
}

TEST(PinchZoom, ZeroOrUnknownSpreadTakesNoStepAndStepsStayBounded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  plat::PinchZoom p;
  p.start(100);
  // Fingers meeting on one point, and nonsense, step nowhere.
  for (double d : {0.0, -5.0, 0.4, 12.0, nan, inf}) EXPECT_EQ(p.move(d), 0) << d;
  // However far apart, one gesture steps at most its limit either way.
  int in = 0;
  for (double d = 1; d < 1e12; d *= 10) in += p.move(d);
  EXPECT_EQ(in, plat::PinchZoom::kMaxSteps);
  EXPECT_LT(p.move(30), 0);  // and straight back out

  // A pinch that starts on one point zooms once the fingers part.
  p.start(0);
  EXPECT_EQ(p.move(0), 0);
  EXPECT_EQ(p.move(10), 0);
  EXPECT_EQ(p.move(40), 0);
  EXPECT_EQ(p.move(50), 1);
}

}  // namespace
