#include "numeric/angle_reduction.hpp"

#include <cmath>

namespace {

inline constexpr Extended kFullTurn = 360.0L;
inline constexpr Extended kHalfTurn = 180.0L;
// Larger than the distance of any candidate worth taking.
inline constexpr Extended kFarAway = 1e39L;
inline constexpr long kMaxTurns = 10;

}  // namespace

Extended ReduceAngleDifference(Extended d) {
  Extended best = kFarAway;
  long bestTurns = 0;
  for (long k = -kMaxTurns; k <= kMaxTurns; ++k) {
    const Extended distance = std::fabs(d + kFullTurn * k);
    // Strict: of two equal distances the first (smaller) k is kept.
    if (distance < best) {
      best = distance;
      bestTurns = k;
    }
  }
  return d + kFullTurn * bestTurns;
}

Extended WrapHalfTurn(Extended d) {
  if (d < -kHalfTurn) d += kFullTurn;
  if (d > kHalfTurn) d -= kFullTurn;
  return d;
}
