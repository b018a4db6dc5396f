#include "posterior/velocity_likelihood.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combined/combined_model.hpp"
#include "combined/velocity_curve.hpp"
#include "numeric/constants.hpp"
#include "platform/run_error.hpp"

VelocityLikelihood::VelocityLikelihood(const VelocityFile& velocities, Extended epochOrigin,
                                       Extended floor, bool doubleLined) {
  for (const VelocityMeasure& m : velocities.measures) {
    if (m.component == VelocityComponent::kSecondary && !doubleLined)
      StopRun(RunErrorCode::kDataError,
              velocities.path + " holds velocities of B, which a single-lined model cannot fit");
    points_.push_back({m.epoch - epochOrigin, m.velocity,
                       1 / WeighedVelocitySigma(velocities, m, floor), m.component});
  }
  // In epoch order, so that the velocities of A and B of one spectrum share
  // one solution of Kepler's equation.
  std::sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) {
    return a.epoch != b.epoch ? a.epoch < b.epoch : a.component < b.component;
  });
}

Extended VelocityLikelihood::LogLikelihood(const ModelPoint& point) const {
  const OrbitElements& r = point.record;
  // Epochs and T both from the epoch origin: the phase is that of
  // calendar years.
  const OrbitVelocityElements orbit{r.P, r.T, r.e, r.omega * 180 / kPi};
  Extended sum = 0;
  Extended g = 0;
  for (std::size_t k = 0; k < points_.size(); ++k) {
    const Point& p = points_[k];
    if (k == 0 || p.epoch != points_[k - 1].epoch) g = VelocityPhaseFactor(orbit, p.epoch);
    const Extended residual =
        (p.velocity - ComponentVelocity(p.component, g, point.K1, point.K2, point.V0)) *
        p.inverseSigma;
    sum += residual * residual;
  }
  return std::isfinite(sum) ? -0.5L * sum : -std::numeric_limits<Extended>::infinity();
}
