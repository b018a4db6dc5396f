// A single-lined pair with a parallax: both masses from the mass function
// and the visual orbit, on a synthetic pair whose velocities are made here
// from the textbook relations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combined/combined_solution.hpp"
#include "support/synthetic_pair.hpp"

namespace {

constexpr long double kPiSb1 = 3.14159265358979323846264338327950288L;

// V_A of the textbook: Kepler's equation by Newton, the true anomaly by
// the half-angle formula.
long double PrimaryVelocity(const TextbookOrbit& o, long double K1, long double V0,
                            long double epoch) {
  const long double M = 2 * kPiSb1 * (epoch - o.T) / o.P;
  long double E = M;
  for (int k = 0; k < 60; ++k) E -= (E - o.e * std::sin(E) - M) / (1 - o.e * std::cos(E));
  const long double nu = 2 * std::atan(std::sqrt((1 + o.e) / (1 - o.e)) * std::tan(E / 2));
  const long double w = o.omega * kPiSb1 / 180;
  return V0 + K1 * (std::cos(nu + w) + o.e * std::cos(w));
}

TEST(CombinedSingleLined, TwoMassesFromTheMassFunctionAndTheParallax) {
  const long double massA = 1.2L;
  const long double massB = 0.8L;
  const long double parallaxMas = 50;
  const long double P = 10;
  const long double au = std::cbrt((massA + massB) * P * P);
  const TextbookOrbit orbit{P, 2000.0L, 0.3L, au * parallaxMas / 1000, 60, 120, 40};
  const long double sinI = std::sin(orbit.i * kPiSb1 / 180);
  // 4.740470 km/s is 1 AU per year.
  const long double K1 = 2 * kPiSb1 * au * massB / (massA + massB) * sinI * 4.740470L /
                         (P * std::sqrt(1 - orbit.e * orbit.e));
  const long double V0 = 12.5L;

  auto set = std::make_unique<ObservationSet>();
  FillObservationSet(*set, NoisyMeasures(orbit, EvenEpochs(1995, 2012, 24), 0.0005L, 7));
  VelocityFile velocities;
  velocities.path = "rv.txt";
  for (int k = 0; k < 30; ++k) {
    VelocityMeasure m;
    m.line = k + 1;
    m.epoch = 1996 + 0.37L * k;
    // Errors of +-0.02 km/s in turn, so that chi^2 has a minimum above 0.
    m.velocity = PrimaryVelocity(orbit, K1, V0, m.epoch) + (k % 2 == 0 ? 0.02L : -0.02L);
    m.sigma = 0.1L;
    velocities.measures.push_back(m);
  }

  CombinedInputs in;
  in.positions = set.get();
  in.positionSigma.assign(static_cast<std::size_t>(set->obsCount), 0.002L);
  in.velocities = &velocities;
  in.start.elements = {10.1L, 2000.05L, 0.28L, orbit.a * 1.02L, 61, 121, 42};
  in.start.K1 = K1 * 0.9L;
  in.start.V0 = V0 + 0.3L;
  in.start.doubleLined = false;
  in.parallax = Parallax{parallaxMas, 1.0L};
  in.absoluteSigma = true;
  const CombinedSolution s = SolveCombined(in);

  ASSERT_EQ(s.fit.stop, FitStop::kConverged);
  EXPECT_EQ(s.fit.parameters.size(), 9u);  // no K2
  EXPECT_NEAR(static_cast<double>(FittedValue(s.fit, "K1")), static_cast<double>(K1), 0.01);
  ASSERT_TRUE(s.masses.has_value());
  EXPECT_FALSE(s.masses->orbitalParallax.has_value());
  EXPECT_NEAR(static_cast<double>(s.masses->massPrimary.value), 1.2, 0.01);
  EXPECT_NEAR(static_cast<double>(s.masses->massSecondary.value), 0.8, 0.005);
  EXPECT_NEAR(static_cast<double>(s.masses->massSum.value), 2.0, 0.01);
  // The parallax's 2 per cent dominate: the sum goes as its -3rd power
  // (0.12), B's mass as its -2nd (the share a1 / a grows with it: 0.032)
  // and A's as the difference (6 - 1.6 = 4.4 times 2 per cent: 0.088).
  EXPECT_NEAR(static_cast<double>(s.masses->massSum.sigma), 0.12, 0.004);
  EXPECT_NEAR(static_cast<double>(s.masses->massSecondary.sigma), 0.032, 0.002);
  EXPECT_NEAR(static_cast<double>(s.masses->massPrimary.sigma), 0.088, 0.003);
  // Without the parallax there are no masses.
  in.parallax.reset();
  EXPECT_FALSE(SolveCombined(in).masses.has_value());
}

}  // namespace
