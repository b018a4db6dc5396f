#include "errors/dynamical_parallax.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/extended_expect.hpp"
#include "support/run_stop.hpp"

namespace {

DynamicalParallaxInput AlphaCentauri() {
  DynamicalParallaxInput in;
  in.P = 78.8L;
  in.a = 17.6L;
  in.magnitudes = {0.3L, 1.7L};
  in.bolometricCorrections = {0.06L, 0.30L};
  in.relation = {0.58L, -0.112L, "log M = 0.58 - 0.112 M_bol"};
  return in;
}

// alpha Cen with log M = 0.58 - 0.112 M_bol: 760.2 mas and masses 1.148
// and 0.851, the closed form's parallax to 1e-6 mas, from (1, 1) and from
// (3, 0.3) alike.
TEST(DynamicalParallax, AlphaCentauriFromTwoStarts) {
  DynamicalParallaxInput in = AlphaCentauri();
  const Extended closed = ClosedFormDynamicalParallax(in);
  for (const std::array<Extended, 2> start : {std::array<Extended, 2>{1, 1}, {3, 0.3L}}) {
    in.startMasses = start;
    const DynamicalParallax d = ComputeDynamicalParallax(in);
    EXPECT_NEAR(static_cast<double>(d.parallax), 760.2, 0.05) << start[0];
    EXPECT_NEAR(static_cast<double>(d.masses[0]), 1.148, 0.0005);
    EXPECT_NEAR(static_cast<double>(d.masses[1]), 0.851, 0.0005);
    EXPECT_EXT_NEAR(d.parallax, closed, 1e-6L) << start[0];
    EXPECT_GT(d.stepsToReportedTolerance, 0);
    EXPECT_LE(d.stepsToReportedTolerance, d.steps);
    EXPECT_LT(d.steps, 40);
    // The masses are the relation's at the parallax, and Kepler's sum.
    const Extended modulus = 5 + 5 * std::log10(d.parallax / 1000);
    EXPECT_EXT_NEAR(d.bolometricMagnitudes[0], 0.3L + modulus - 0.06L, 1e-12L);
    EXPECT_EXT_REL_NEAR(d.masses[0] + d.masses[1],
                        std::pow(17.6L / (d.parallax / 1000), 3) / (78.8L * 78.8L), 1e-10L);
  }
}

// The error of the parallax follows the closed form's derivatives: only a
// varying gives sigma = parallax 3 sigma_a / a / (3 + 5 slope).
TEST(DynamicalParallax, ErrorFromTheCovarianceOfAAndP) {
  const DynamicalParallaxInput in = AlphaCentauri();
  const DynamicalParallax d = ComputeDynamicalParallax(in, 0.01L * 0.01L, 0, 0);
  ASSERT_TRUE(d.parallaxError);
  EXPECT_EXT_REL_NEAR(*d.parallaxError, d.parallax * 3 * 0.01L / 17.6L / (3 - 5 * 0.112L), 1e-12L);
  // Numerically: the closed form at a + 0.01.
  DynamicalParallaxInput moved = in;
  moved.a += 1e-4L;
  EXPECT_EXT_REL_NEAR(
      (ClosedFormDynamicalParallax(moved) - ClosedFormDynamicalParallax(in)) / 1e-4L,
      *d.parallaxError / 0.01L, 1e-4L);
}

// A relation too steep for the iteration, and bad inputs, stop with clear
// messages.
TEST(DynamicalParallax, FailsClearly) {
  const struct {
    Extended slope;
    Extended P;
    std::array<Extended, 2> start;
    const char* message;
  } kCases[] = {
      {-0.8L, 78.8L, {1, 1}, "the dynamical parallax does not converge: after "},
      {-0.62L, 78.8L, {1, 1}, "the dynamical parallax does not converge: after 100 steps"},
      {-0.112L, 0, {1, 1}, "the dynamical parallax needs P and a above 0"},
      {-0.112L, 78.8L, {0, 1}, "the dynamical parallax starts from masses above 0"},
  };
  for (const auto& c : kCases) {
    DynamicalParallaxInput in = AlphaCentauri();
    in.relation.slope = c.slope;
    in.P = c.P;
    in.startMasses = c.start;
    const RecordedStop stop = StopOf([&] { ComputeDynamicalParallax(in); });
    EXPECT_EQ(stop.status, 65);
    EXPECT_NE(stop.message.find(c.message), std::string::npos) << stop.message;
  }
}

}  // namespace
