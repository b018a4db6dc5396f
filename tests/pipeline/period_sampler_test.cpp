#include "pipeline/period_sampler.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/extended_expect.hpp"

namespace {

TEST(TrialPeriodForVariate, QuantilesOfTheDistribution) {
  // The table of the period distribution (ln P and P for r = u / 500).
  struct Case {
    Extended r, lnP, tolerance;
  };
  const Case cases[] = {
      {0.1L, 3.4174L, 1e-4L},  {0.25L, 5.3112L, 1e-4L}, {0.5L, 6.2630L, 1e-4L},
      {0.75L, 7.1642L, 1e-4L}, {0.9L, 8.2317L, 1e-4L},  {0.99L, 12.1607L, 1e-4L},
  };
  for (const Case& c : cases)
    EXPECT_EXT_NEAR(c.lnP, std::log(TrialPeriodForVariate(c.r)), c.tolerance) << c.r;
  // r = 0 leaves the constant term alone: exactly e^c1.
  EXPECT_EQ(TrialPeriodForVariate(0), std::exp(periodLogPolynomial[0]));
  EXPECT_EXT_NEAR(0.1108L, TrialPeriodForVariate(0), 1e-4L);
  EXPECT_EXT_NEAR(524.8L, TrialPeriodForVariate(0.5L), 0.1L);
  // Just below 1: about 6.2e5 years.
  EXPECT_EXT_REL_NEAR(6.2e5L, TrialPeriodForVariate(1 - 1e-12L), 0.02L);
}

TEST(TrialPeriodForVariate, IncreasesAndStaysPositive) {
  Extended previous = 0;
  for (int k = 0; k < 5000; ++k) {
    const Extended p = TrialPeriodForVariate(k / 5000.0L);
    ASSERT_GT(p, previous) << k;
    previous = p;
  }
}

TEST(SampleTrialPeriod, DrawsExactlyOneVariate) {
  RandomGenerator random;
  RandomGenerator copy = random;
  const Extended p = SampleTrialPeriod(random);
  EXPECT_EQ(random.draws(), 1u);
  EXPECT_EQ(p, TrialPeriodForVariate(copy.Next()));
  // The first variate from seed 0 is just above 0.5.
  EXPECT_EXT_NEAR(524.8L, p, 0.1L);
}

}  // namespace
