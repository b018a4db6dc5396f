#include "errors/mass_sum.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/extended_expect.hpp"

namespace {

// P = 29.889 yr, a = 0.3307", parallax 33 mas: a / parallax = 10.0212 AU,
// cubed 1006.38, over P^2 = 893.35: 1.12653 solar masses.
TEST(MassSum, KeplersThirdLaw) {
  EXPECT_EXT_NEAR(1.1265L, MassOf(0.3307L, 29.889L, 33), 5e-5L);
  const Extended exact = std::pow(0.3307L / 0.033L, 3) / (29.889L * 29.889L);
  EXPECT_EXT_REL_NEAR(exact, MassOf(0.3307L, 29.889L, 33), 1e-17L);
}

// The error from the full covariance: with sigma(a)/a = 0.01,
// sigma(P)/P = 0.02, corr(a, P) = 0.5 and sigma(parallax)/parallax = 0.03,
// (sigma_M / M)^2 = 9e-4 + 16e-4 - 12 (0.5 * 0.01 * 0.02) + 81e-4 = 0.0094.
TEST(MassSum, ErrorFromTheCovarianceAndTheParallax) {
  ElementVector values{};
  values[kElementP] = 29.889L;
  values[kElementA] = 0.3307L;
  ElementVector sigma{};
  sigma[kElementP] = 0.02L * values[kElementP];
  sigma[kElementA] = 0.01L * values[kElementA];
  ElementMatrix covariance{};
  covariance[kElementA][kElementP] = 0.5L * sigma[kElementA] * sigma[kElementP];
  covariance[kElementP][kElementA] = covariance[kElementA][kElementP];
  const MassSum m = MassSumOf(values, covariance, sigma, Parallax{33, 0.99L});
  EXPECT_EXT_REL_NEAR(MassOf(0.3307L, 29.889L, 33), m.value, 1e-18L);
  EXPECT_EXT_REL_NEAR(m.value * std::sqrt(0.0094L), m.error, 1e-15L);

  // Without the parallax error, and with P not determined.
  const MassSum noParallaxError = MassSumOf(values, covariance, sigma, Parallax{33, {}});
  EXPECT_EXT_REL_NEAR(m.value * std::sqrt(0.0013L), noParallaxError.error, 1e-15L);
  sigma[kElementP] = INFINITY;
  EXPECT_TRUE(std::isinf(MassSumOf(values, covariance, sigma, Parallax{33, {}}).error));
}

}  // namespace
