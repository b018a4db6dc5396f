// The errors of predicted positions against the scatter of the predictions
// of Monte Carlo refits of a noisy synthetic pair.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ephemeris/ephemeris_table.hpp"
#include "errors/monte_carlo.hpp"
#include "pair/orbit_model.hpp"
#include "numeric/angle_reduction.hpp"
#include "support/extended_expect.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

TEST(PositionErrorsMonteCarlo, SigmaThetaAndRhoAgreeWithTheScatterOfRefittedPredictions) {
  // 24 measures over 1.5 periods with 3 mas of noise.
  const TextbookOrbit orbit{14, 2004, 0.42L, 0.36L, 58, 125, 75};
  const auto set = SetOfMeasures(NoisyMeasures(orbit, EvenEpochs(1996, 2016.5L, 24), 0.003L, 11));
  const ReportElements minimum = MinimumOfFit(*set, orbit);
  const ElementErrors errors = ElementErrorsAt(*set, minimum);

  EphemerisOrbit ephemerisOrbit;
  ephemerisOrbit.elements = minimum;
  ephemerisOrbit.model = MakeOrbitModel(minimum, set->epochOrigin);
  ephemerisOrbit.covariance = errors.covariance;
  // Within the measures, just after them, and a period and a half on.
  const std::vector<Extended> epochs = {2005.3L, 2018, 2037};
  const Ephemeris ephemeris = ComputeEphemeris(ephemerisOrbit, epochs, {});

  MonteCarloOptions options;
  options.dataSets = 400;
  options.seed = 3;
  options.noise = MonteCarloNoise::kGaussian;
  const MonteCarloResult mc =
      RunMonteCarlo(*set, ElementVectorOf(minimum), errors.unitWeightError, std::nullopt, options);
  ASSERT_LE(mc.failed, 4);
  for (std::size_t k = 0; k < epochs.size(); ++k) {
    const EphemerisRow& row = ephemeris.rows[k];
    Extended sumTheta = 0;
    Extended sumRho = 0;
    long n = 0;
    for (const MonteCarloRefit& refit : mc.refits) {
      if (!refit.converged) continue;
      const SkyPosition p = PositionAtEpoch(
          MakeOrbitModel(ReportElementsOf(refit.elements), set->epochOrigin), epochs[k]);
      const Extended dTheta = ReduceAngleDifference(p.theta - row.theta);
      sumTheta += dTheta * dTheta;
      sumRho += (p.rho - row.rho) * (p.rho - row.rho);
      ++n;
    }
    EXPECT_EXT_REL_NEAR(std::sqrt(sumTheta / n), *row.sigmaTheta, 0.2L) << epochs[k];
    EXPECT_EXT_REL_NEAR(std::sqrt(sumRho / n), *row.sigmaRho, 0.2L) << epochs[k];
  }
}

}  // namespace
