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
  net_ = 0;
}

int PinchZoom::move(double spread) {
  if (!usable(spread)) return 0;
  if (base_ <= 0) {
    base_ = spread;
    return 0;
  }
  // Whole steps only, by the logarithm rather than a loop that walks there.
  const double steps = std::floor(std::abs(std::log(spread / base_)) / std::log(kStep) + 1e-9);
  if (steps < 1) return 0;
  const int sign = spread > base_ ? 1 : -1;
  int n = sign * int(std::fmin(steps, double(2 * kMaxSteps)));
  base_ *= std::pow(kStep, double(n));
  if (net_ + n > kMaxSteps) n = kMaxSteps - net_;
  if (net_ + n < -kMaxSteps) n = -kMaxSteps - net_;
  net_ += n;
  return n;
}

}  // namespace plat
