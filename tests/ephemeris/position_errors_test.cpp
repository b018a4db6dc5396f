/*
 * Tests the errors of a predicted position in two stages. First the analytic derivatives of theta
 * and rho by the seven elements are compared with finite differences of the orbit model; then a
 * covariance carried through those derivatives is compared with the scatter of positions from
 * randomly drawn elements. Both stages reach the elements by index through Element and take their
 * reference positions from PositionOf.
 */
#include "ephemeris/position_errors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "pair/orbit_model.hpp"
#include "numeric/angle_reduction.hpp"
#include "support/extended_expect.hpp"

namespace {

// Orbits of every kind: nearly circular, eccentric, edge-on, retrograde.
const ReportElements kOrbits[] = {
    // a, e, T, P, omega, node, i
    {0.189L, 0.234L, 2005.04L, 11.97L, 68.9L, 112.9L, 80.1L},
    {1.2L, 0.02L, 1990.5L, 30.0L, 10.0L, 200.0L, 35.0L},
    {0.5L, 0.93L, 2001.2L, 8.3L, 250.0L, 40.0L, 130.0L},
    {3.6L, 0.88L, 2005.5L, 169.1L, 255.0L, 35.3L, 149.5L},
    {0.7L, 0.5L, 1989.2L, 26.05L, 280.1L, 12.2L, 90.0L},
};

// Gives the element at index k, in the order the derivative arrays and the covariance use. That
// order differs from the one in which kOrbits is initialised, so a change here alone would compare
// derivatives of different elements.
Extended& Element(ReportElements& el, int k) {
  Extended* members[] = {&el.P, &el.T, &el.e, &el.a, &el.i, &el.node, &el.omega};
  return *members[k];
}

// The position as the report evaluates it, with the elements as given.
SkyPosition PositionOf(const ReportElements& el, Extended t) {
  return PositionAtEpoch(MakeOrbitModel(el, 2000), t);
}

TEST(PositionErrors, TheDerivativesAreThoseOfTheModelsPositions) {
  // Central differences of the model's own positions, apart from the
  // textbook derivation: steps small against each element's scale.
  const Extended kSteps[kElementCount] = {1e-7L, 1e-7L, 1e-8L, 1e-8L, 1e-6L, 1e-6L, 1e-6L};
  for (const ReportElements& orbit : kOrbits) {
    // Periastron and a point 1% of a period later are where an eccentric orbit moves fastest; the
    // two fixed dates test extrapolation.
    for (Extended t : {orbit.T, orbit.T + 0.01L * orbit.P, 2027.3L, 2040.0L}) {
      const auto d = DerivativesAtEpoch(orbit, t);
      ASSERT_TRUE(d.has_value());
      for (int k = 0; k < kElementCount; ++k) {
        ReportElements up = orbit;
        ReportElements down = orbit;
        Element(up, k) += kSteps[k];
        Element(down, k) -= kSteps[k];
        const SkyPosition pu = PositionOf(up, t);
        const SkyPosition pd = PositionOf(down, t);
        // The two angles may lie on either side of north: 0.0000005 less 359.9999995 must count as
        // 0.000001, not as nearly a full turn, before the division by the double step.
        const Extended dTheta = ReduceAngleDifference(pu.theta - pd.theta) / (2 * kSteps[k]);
        const Extended dRho = (pu.rho - pd.rho) / (2 * kSteps[k]);
        // The added constants keep the tolerance above zero where a derivative vanishes, as rho's
        // does for the node.
        const Extended scaleTheta = std::fabs(dTheta) + 1e-3L;
        const Extended scaleRho = std::fabs(dRho) + 1e-6L;
        EXPECT_EXT_NEAR(dTheta, d->theta[k], 1e-6L * scaleTheta) << "element " << k << " t " << t;
        EXPECT_EXT_NEAR(dRho, d->rho[k], 1e-6L * scaleRho) << "element " << k << " t " << t;
      }
      // Turning the node turns the whole orbit on the sky.
      EXPECT_EXT_NEAR(1, d->theta[kElementNode], 1e-15L);
      EXPECT_EXT_NEAR(0, d->rho[kElementNode], 1e-15L);
    }
  }
}

TEST(PositionErrors, NoDerivativesWhereThePositionHasNone) {
  ReportElements parabola = kOrbits[0];
  parabola.e = 1;
  EXPECT_FALSE(DerivativesAtEpoch(parabola, 2027));
  ReportElements noPeriod = kOrbits[0];
  noPeriod.P = 0;
  EXPECT_FALSE(DerivativesAtEpoch(noPeriod, 2027));
  // With no separation the companion has no direction, so theta is undefined.
  ReportElements atThePrimary = kOrbits[0];
  atThePrimary.a = 0;
  EXPECT_FALSE(DerivativesAtEpoch(atThePrimary, 2027));
}

TEST(PositionErrors, ThePropagatedErrorsAreTheScatterOfPositionsOfElementsDrawnWithTheCovariance) {
  // A covariance C = L L^T with correlations between all elements, small
  // enough that the positions are linear in the elements over its spread.
  const ReportElements orbit = kOrbits[0];
  const Extended sigma[kElementCount] = {0.02L, 0.01L, 0.004L, 0.0008L, 0.3L, 0.2L, 0.5L};
  std::mt19937_64 random(20240611);
  std::normal_distribution<double> normal;
  ElementMatrix L{};
  for (int j = 0; j < kElementCount; ++j) {
    // L is lower triangular with sigma on its diagonal, so sigma is the full error only of element
    // 0 (variance 0.02 squared, 0.0004); the terms left of the diagonal add variance to later
    // elements as well as correlation.
    for (int k = 0; k <= j; ++k) L[j][k] = (j == k ? 1.0L : 0.5L * normal(random)) * sigma[j];
  }
  ElementMatrix C{};
  for (int j = 0; j < kElementCount; ++j)
    for (int k = 0; k < kElementCount; ++k)
      for (int m = 0; m < kElementCount; ++m) C[j][k] += L[j][m] * L[k][m];

  for (Extended t : {2009.0L, 2027.5L}) {
    const PositionErrors propagated = PropagateToPosition(*DerivativesAtEpoch(orbit, t), C);
    const SkyPosition centre = PositionOf(orbit, t);
    // The relative standard error of a scatter from N draws is about 1/sqrt(2N), here 1/200 or
    // 0.005, so the 3% tolerance below is about six of them.
    const int kDraws = 20000;
    Extended sumTheta = 0, sumRho = 0, sumThetaRho = 0;
    for (int n = 0; n < kDraws; ++n) {
      ElementVector z{};
      // Independent draws of unit variance: multiplied by L they get the covariance L L^T, which
      // is C.
      for (Extended& zk : z) zk = normal(random);
      ReportElements drawn = orbit;
      for (int j = 0; j < kElementCount; ++j)
        for (int k = 0; k <= j; ++k) Element(drawn, j) += L[j][k] * z[k];
      const SkyPosition p = PositionOf(drawn, t);
      const Extended dTheta = ReduceAngleDifference(p.theta - centre.theta);
      const Extended dRho = p.rho - centre.rho;
      sumTheta += dTheta * dTheta;
      sumRho += dRho * dRho;
      sumThetaRho += dTheta * dRho;
    }
    const Extended scatterTheta = std::sqrt(sumTheta / kDraws);
    const Extended scatterRho = std::sqrt(sumRho / kDraws);
    EXPECT_EXT_REL_NEAR(scatterTheta, propagated.sigmaTheta, 0.03L) << t;
    EXPECT_EXT_REL_NEAR(scatterRho, propagated.sigmaRho, 0.03L) << t;
    EXPECT_EXT_NEAR(sumThetaRho / kDraws / (scatterTheta * scatterRho), propagated.correlation,
                    0.03L)
        << t;
  }
}

TEST(PositionErrors, ANodeKnownToWithinADegreeGivesThetaADegree) {
  ElementMatrix C{};
  C[kElementNode][kElementNode] = 1;
  const PositionErrors e = PropagateToPosition(*DerivativesAtEpoch(kOrbits[1], 2027), C);
  EXPECT_EXT_NEAR(1, e.sigmaTheta, 1e-15L);
  EXPECT_EXT_NEAR(0, e.sigmaRho, 1e-15L);
  // Rho has no error here, so covariance over the product of the sigmas could be 0/0; the result
  // has to be 0, not NaN.
  EXPECT_EQ(e.correlation, 0);
}

}  // namespace
