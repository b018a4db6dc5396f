/*
 * Scores a set of apparent motion parameters by the weighted residuals that its orbit leaves at
 * the observations in use. The parameters are bounded first, then turned into an element record,
 * which is bounded in turn before positions are computed from it. A rejection comes back as the
 * value kRejectedFit, so results can be compared directly, as the choice of the velocity sign
 * does.
 */
#include "motion/apparent_motion_rms.hpp"

#include <cmath>

#include "geometry/ephemeris.hpp"
#include "geometry/orbit_from_motion.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"

namespace {

constexpr Extended kParabolaGuard = 1e-9L;
constexpr Extended kLargestEccentricity = 10;
constexpr Extended kShortestPeriod = 1;  // year

}  // namespace

Extended ApparentMotionRms(const ApparentMotion& motion, const ObservationSet& set) {
  if (motion.curvatureRadius < 0 || motion.curvatureRadius > kLargestCurvatureRadius)
    return kRejectedFit;
  if (motion.mass < 0 || motion.mass > kLargestMass) return kRejectedFit;
  return ElementRecordRms(OrbitFromApparentMotion(motion, 0), set);
}

Extended ElementRecordRms(const OrbitElements& orbit, const ObservationSet& set) {
  if (std::fabs(orbit.e - 1) < kParabolaGuard) return kRejectedFit;
  if (orbit.e > kLargestEccentricity) return kRejectedFit;
  if (orbit.P < kShortestPeriod) return kRejectedFit;

  Extended sum = 0;
  long n = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    ++n;
    const SkyPosition c = PositionFromElements(orbit, set.obsEpoch[i]);
    Extended dRho = c.rho - set.obsRho[i];
    // Without the reduction, 359 against 1 degree would count as 358 instead of -2.
    const Extended dTheta = ReduceAngleDifference(c.theta - set.obsTheta[i]);
    // The angle residual as an arc at the observed (not the model) separation.
    Extended arc = dTheta * kPi * set.obsRho[i] / 180;
    dRho = dRho * set.obsWeight[i];
    arc = arc * set.obsWeight[i];
    sum = sum + dRho * dRho + arc * arc;
  }
  if (n == 0) return kRejectedFit;
  // Each observation adds two squares, hence the half: n = 2 with a sum of 4 gives 1.
  const Extended rms = std::sqrt(sum * 0.5L / n);
  // Comparisons with NaN are false, so the guards at the top let one through; a sum it has spoiled
  // is rejected here.
  return std::isfinite(rms) ? rms : kRejectedFit;
}

Extended ChooseRadialVelocitySign(const ApparentMotion& motion, const ObservationSet& set) {
  const Extended withGivenSign = ApparentMotionRms(motion, set);
  ApparentMotion flipped = motion;
  flipped.radialVelocity = -motion.radialVelocity;
  const Extended withOtherSign = ApparentMotionRms(flipped, set);
  return withGivenSign > withOtherSign ? -motion.radialVelocity : motion.radialVelocity;
}
