#include "combined/velocity_curve.hpp"

#include <cmath>

#include "geometry/ephemeris.hpp"
#include "numeric/constants.hpp"

namespace {

// The orbit-plane point (unit semi-major axis, X towards periastron).
OrbitPlanePoint PlanePoint(const OrbitVelocityElements& orbit, Extended epoch) {
  // Both epochs relative to T: the mean anomaly is the same, and no
  // precision is lost to the size of a calendar year.
  return OrbitPlaneCoordinates(epoch - orbit.T, orbit.e, 0, orbit.P);
}

}  // namespace

Extended VelocityPhaseFactor(const OrbitVelocityElements& orbit, Extended epoch) {
  const OrbitPlanePoint p = PlanePoint(orbit, epoch);
  // r = 1 - e cos E > 0 for e < 1: cos nu = X / r, sin nu = Y / r.
  const Extended r = std::hypot(p.X, p.Y);
  const Extended omega = orbit.omega * kPi / 180;
  const Extended cosOmega = std::cos(omega);
  if (!(r > 0)) return 1 + orbit.e * cosOmega;
  return (p.X * cosOmega - p.Y * std::sin(omega)) / r + orbit.e * cosOmega;
}
