#include "numeric/guarded_trig.hpp"

#include <cmath>

#include "numeric/constants.hpp"

namespace {

// Distance from +-1 within which the arc cosine is taken as 0 or pi.
inline constexpr Extended kArcCosEndGuard = 1e-18L;

}  // namespace

Extended TanOf(Extended x) { return std::sin(x) / std::cos(x); }

Extended ArcSinGuarded(Extended x) {
  const Extended q = 1 - x * x;
  if (q > 0) return std::atan(x / std::sqrt(q));
  // |x| has reached 1: the end of the domain on the side of x's sign.
  return x < 0 ? -kHalfPi : kHalfPi;
}

Extended ArcCosGuarded(Extended x) {
  if (std::fabs(x - 1) < kArcCosEndGuard || std::fabs(x + 1) < kArcCosEndGuard)
    return std::fabs(x + 1) < kArcCosEndGuard ? kPi : 0;
  // Past the guard band the root below would be of a negative number.
  if (x > 1) return 0;
  if (x < -1) return kPi;
  if (std::isnan(x)) return kHalfPi;
  return kHalfPi - std::atan(x / std::sqrt((1 - x) * (1 + x)));
}
