#include "platform/pinch.h"

#include <cmath>

namespace plat {

namespace {

// Fingers closer than this (page pixels, under a fingertip's width) are
// on one point: no ratio to step by, and a pinch from there counts from
// where they first part this far.
constexpr double kMinSpread = 20;

bool usable(double spread) {
  return std::isfinite(spread) && spread >= kMinSpread;
}

}  // namespace

void PinchZoom::start(double spread) {
  base_ = usable(spread) ? spread : 0;
  steps_ = 0;
}

int PinchZoom::move(double spread) {
  if (!usable(spread)) return steps_;  // the last real spread stands
  if (base_ <= 0) {
    base_ = spread;
    return steps_;
  }
  const double r = spread / base_;
  const double n = r >= 1 ? std::round(std::log(r) / std::log(kStepIn))
                          : -std::round(std::log(1 / r) / std::log(kStepOut));
  steps_ = int(std::fmax(-kMaxSteps, std::fmin(double(kMaxSteps), n)));
  return steps_;
}

}  // namespace plat
