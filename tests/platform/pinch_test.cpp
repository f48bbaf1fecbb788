#include "platform/pinch.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PinchZoom, StepsFollowTheSpreadToTheNearestStepAndBack) {
  plat::PinchZoom p;
  p.start(100);
  EXPECT_EQ(p.move(105), 0);
  EXPECT_EQ(p.move(125), 1);
  EXPECT_EQ(p.move(144), 2);
  EXPECT_EQ(p.move(100), 0);  // back at the start, back at no step
  EXPECT_EQ(p.move(80), -1);  // out by the zoom's x0.8 step
  EXPECT_EQ(p.move(64), -2);
  EXPECT_EQ(p.move(100), 0);
}

TEST(PinchZoom, ZeroOrUnknownSpreadTakesNoStepAndStepsStayBounded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  plat::PinchZoom p;
  p.start(100);
  EXPECT_EQ(p.move(125), 1);
  // Fingers meeting on one point, and nonsense, leave the last real step.
  for (double d : {0.0, -5.0, 0.4, 12.0, nan, inf}) EXPECT_EQ(p.move(d), 1) << d;
  // However far apart, one pinch steps at most its limit either way.
  EXPECT_EQ(p.move(1e300), plat::PinchZoom::kMaxSteps);
  EXPECT_EQ(p.move(20), -7);

  // A pinch that starts on one point zooms once the fingers part.
  p.start(0);
  EXPECT_EQ(p.move(0), 0);
  EXPECT_EQ(p.move(10), 0);
  EXPECT_EQ(p.move(40), 0);
  EXPECT_EQ(p.move(50), 1);
}

}  // namespace
