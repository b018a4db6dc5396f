// cos(nu + omega) + e cos omega against the textbook: Kepler's equation by
// bisection, the true anomaly by the half-angle formula.
#include "combined/velocity_curve.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expects 0 <= e < 1: the bracket below and both square roots depend on it.
long double TextbookFactor(const OrbitVelocityElements& o, long double epoch) {
  const long double pi = 3.14159265358979323846264338327950288L;
  // fmod keeps the sign of its dividend, so an epoch before T gives a negative M. For the first
  // orbit at 1890.05, -8.666 turns become -0.666, then 0.334 after the shift.
  long double M = std::fmod(2 * pi * (epoch - o.T) / o.P, 2 * pi);
  if (M < 0) M += 2 * pi;
  long double low = 0;
  long double high = 2 * pi;
  // E - e sin E rises from 0 to 2 pi over the bracket, so exactly one root lies inside; 200
  // halvings exhaust long double precision even at e = 0.93.
  for (int k = 0; k < 200; ++k) {
    const long double E = (low + high) / 2;
    (E - o.e * std::sin(E) < M ? low : high) = E;
  }
  const long double E = (low + high) / 2;
  // E / 2 runs to pi, where the cosine is negative; atan2 keeps the quadrant and needs no division
  // at E = pi.
  const long double nu = 2 * std::atan2(std::sqrt(1 + o.e) * std::sin(E / 2),
                                        std::sqrt(1 - o.e) * std::cos(E / 2));
  const long double w = o.omega * pi / 180;
  return std::cos(nu + w) + o.e * std::cos(w);
}

TEST(VelocityCurve, PhaseFactorAgreesWithTheTextbook) {
  const OrbitVelocityElements orbits[] = {
      {11.9L, 1993.18L, 0.24L, 250.4L}, {6.69L, 2008.85L, 0.4992L, 191.2L},
      {1.5L, 2000.0L, 0.0L, 0.0L},       {40, 1950.3L, 0.93L, 77}};
  for (const OrbitVelocityElements& o : orbits)
    for (long double epoch = 1890.05L; epoch < 2030; epoch += 3.37L)
      EXPECT_NEAR(static_cast<double>(VelocityPhaseFactor(o, epoch)),
                  static_cast<double>(TextbookFactor(o, epoch)), 1e-12)
          << "e " << static_cast<double>(o.e) << " epoch " << static_cast<double>(epoch);
  // At periastron nu = 0: (1 + e) cos omega.
  EXPECT_NEAR(static_cast<double>(VelocityPhaseFactor(orbits[0], 1993.18L)),
              static_cast<double>(1.24L * std::cos(250.4L * 3.14159265358979323846L / 180)),
              1e-15);
}

}  // namespace
