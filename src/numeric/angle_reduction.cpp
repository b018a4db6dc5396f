#include "numeric/angle_reduction.hpp"

#include <cmath>

namespace {

inline constexpr Extended kFullTurn = 360.0L;
inline constexpr Extended kHalfTurn = 180.0L;
// Larger than the distance of any candidate worth taking.
inline constexpr Extended kFarAway = 1e39L;
inline constexpr long kMaxTurns = 10;

}  // namespace

Extended ReduceAngleDifferenceByCandidates(Extended d) {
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

Extended ReduceAngleDifference(Extended d) {
  // Written so that a NaN fails the test and takes the general loop.
  if (d >= -kFullTurn && d <= kFullTurn) [[likely]] {
    // Every candidate with |k| >= 2 is at least 360 away (d + 720 k rounds
    // to no less than the exact 360 it cannot fall below), while the best of
    // k = -1, 0, 1 is at most 180 away: the loop's winner is the first
    // nearest of these three, taken in the loop's order. The sums are the
    // loop's own (d + 360 k with k = -1, 0, 1), so the result is its result
    // to the bit, the sign of a zero included (-0 + 0 is +0).
    const Extended below = d + kFullTurn * -1;
    const Extended same = d + kFullTurn * 0;
    const Extended above = d + kFullTurn * 1;
    Extended best = std::fabs(below);
    Extended result = below;
    if (std::fabs(same) < best) {
      best = std::fabs(same);
      result = same;
    }
    if (std::fabs(above) < best) result = above;
    return result;
  }
  return ReduceAngleDifferenceByCandidates(d);
}

Extended WrapHalfTurn(Extended d) {
  if (d < -kHalfTurn) d += kFullTurn;
  if (d > kHalfTurn) d -= kFullTurn;
  return d;
}

Extended ReduceToFullTurn(Extended degrees) {
  Extended r = std::fmod(degrees, Extended{360});
  if (r < 0) r += 360;
  return r >= 360 ? 0 : r;
}
