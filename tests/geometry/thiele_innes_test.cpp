/*
 * Checks the conversion between orbital elements and four linear coefficients in both directions,
 * and the fit that finds those coefficients from observed positions when e, T and P are given. The
 * conversion tests start from known elements or coefficients and compare what comes back, allowing
 * for sets that more than one pair of angles can describe. The fit tests share a fixture that
 * fills an observation set from a known orbit. They edit rows of that set between fits, so the
 * order of edits and Fit calls decides what is measured.
 */
#include "geometry/thiele_innes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/ephemeris.hpp"
#include "geometry/orbit_plane_points.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"
#include "observations/work_areas.hpp"
#include "support/angles.hpp"
#include "support/extended_expect.hpp"

namespace {

TEST(ThieleInnesFromCampbell, AreTheUsualConstantsWithTheSupplementaryInclination) {
  // The usual constants (textbook i, x north, y east):
  //   A = a (cos w cos N - sin w sin N cos i)   F = a (-sin w cos N - cos w sin N cos i)
  //   B = a (cos w sin N + sin w cos N cos i)   G = a (-sin w sin N + cos w cos N cos i)
  // The system keeps i' = 180 deg - i and the order B, A, G, F.
  const Extended a = 0.8L, w = Radians(37), n = Radians(121), i = Radians(64);
  const Extended A = a * (std::cos(w) * std::cos(n) - std::sin(w) * std::sin(n) * std::cos(i));
  const Extended B = a * (std::cos(w) * std::sin(n) + std::sin(w) * std::cos(n) * std::cos(i));
  const Extended F = a * (-std::sin(w) * std::cos(n) - std::cos(w) * std::sin(n) * std::cos(i));
  const Extended G = a * (-std::sin(w) * std::sin(n) + std::cos(w) * std::cos(n) * std::cos(i));
  // The inclination of 64 degrees goes in as 116, whose cosine is -0.438 where the formulas above
  // use +0.438. Passing i itself would flip the sign of every cos(i) term and fail the
  // comparisons.
  const ThieleInnesConstants c = ThieleInnesFromCampbell(a, w, n, kPi - i);
  EXPECT_EXT_NEAR(B, c.sinCoefX, 1e-18L);
  EXPECT_EXT_NEAR(A, c.cosCoefX, 1e-18L);
  EXPECT_EXT_NEAR(G, c.sinCoefY, 1e-18L);
  EXPECT_EXT_NEAR(F, c.cosCoefY, 1e-18L);
}

// The inclinations stay clear of 0 and 180 degrees, where node and omega can't be separated, while
// 89 and 91 lie on either side of the edge-on case.
TEST(ThieleInnesToCampbell, ReturnsTheElementsOverAGrid) {
  int checked = 0;
  for (Extended a : {0.05L, 2.5L})
    for (Extended inclDeg : {10.0L, 60.0L, 89.0L, 91.0L, 120.0L, 170.0L})
      for (Extended nodeDeg : {5.0L, 100.0L, 200.0L, 300.0L})
        for (Extended omegaDeg : {0.5L, 45.0L, 190.0L, 330.0L}) {
          const Extended incl = Radians(inclDeg), node = Radians(nodeDeg),
                         omega = Radians(omegaDeg);
          const OrbitOrientation o =
              ThieleInnesToCampbell(ThieleInnesFromCampbell(a, omega, node, incl));
          SCOPED_TRACE(testing::Message() << "a " << static_cast<double>(a) << " i "
                                          << static_cast<double>(inclDeg) << " node "
                                          << static_cast<double>(nodeDeg) << " omega "
                                          << static_cast<double>(omegaDeg));
          EXPECT_EXT_REL_NEAR(a, o.a, 1e-17L);
          EXPECT_EXT_NEAR(incl, o.incl, 1e-15L);
          // Either (node, omega) or both half a turn on.
          const Extended dn = AngleDifference(o.node, node);
          // Every coefficient term is a product of one function of omega and one of node, so
          // adding 180 degrees to both leaves the set unchanged. Node 200 with omega 45 may
          // therefore return as 20 and 225: dn is half a turn, shift becomes kPi, and both angles
          // are expected half a turn on. Using one shift for both catches a result where only one
          // of them moved.
          const Extended shift = std::fabs(dn) < kHalfPi ? 0 : kPi;
          EXPECT_EXT_NEAR(0, AngleDifference(o.node, node + shift), 1e-15L);
          EXPECT_EXT_NEAR(0, AngleDifference(o.omega, omega + shift), 1e-15L);
          EXPECT_GE(o.node, 0);
          EXPECT_LE(o.node, kTwoPi);
          EXPECT_GE(o.omega, 0);
          EXPECT_LE(o.omega, kTwoPi);
          ++checked;
        }
  // 2 x 6 x 4 x 4 combinations; the count shows that no loop was skipped.
  EXPECT_EQ(checked, 192);
}

TEST(ThieleInnesToCampbell, DegenerateCoefficientsStayFinite) {
  struct Case {
    const char* what;
    ThieleInnesConstants c;
  };
  // In the c1 and c4 rows the first and last coefficients have a difference or a sum of exactly
  // zero.
  const Case cases[] = {
      // Face-on circle-like set: u = |w|, (u + w)(u - w) rounds to about 0.
      {"face-on", ThieleInnesFromCampbell(0.3L, 0.7L, 1.9L, kPi)},
      {"face-on retrograde", ThieleInnesFromCampbell(0.3L, 0.7L, 1.9L, 0)},
      {"c1 = c4", {0.2L, 0.5L, -0.1L, 0.2L}},
      {"c1 = -c4", {0.2L, 0.5L, -0.1L, -0.2L}},
      {"all zero", {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    const OrbitOrientation o = ThieleInnesToCampbell(k.c);
    EXPECT_TRUE(std::isfinite(o.a) && std::isfinite(o.incl) && std::isfinite(o.node) &&
                std::isfinite(o.omega))
        << k.what;
    // Only the all-zero row gets in here. It has no orientation to recover, so the expected result
    // is a zero axis with the inclination at 90 degrees.
    if (k.c.sinCoefX == 0 && k.c.cosCoefX == 0) {
      EXPECT_EQ(o.a, 0);
      EXPECT_EXT_NEAR(kHalfPi, o.incl, 0);
      continue;
    }
    // The elements found give back the coefficients they came from.
    const ThieleInnesConstants back = ThieleInnesFromCampbell(o.a, o.omega, o.node, o.incl);
    // Coefficients are compared instead of angles because a face-on set fixes only a combination
    // of omega and node: their sum, 2.6, in the first row and their difference, 1.2, in the
    // second.
    EXPECT_EXT_NEAR(k.c.sinCoefX, back.sinCoefX, 1e-9L) << k.what;
    EXPECT_EXT_NEAR(k.c.cosCoefX, back.cosCoefX, 1e-9L) << k.what;
    EXPECT_EXT_NEAR(k.c.sinCoefY, back.sinCoefY, 1e-9L) << k.what;
    EXPECT_EXT_NEAR(k.c.cosCoefY, back.cosCoefY, 1e-9L) << k.what;
  }
}

// Observations placed exactly on a known orbit.
class ThieleInnesFitTest : public ::testing::Test {
 protected:
  // The epochs run from -5.7 to 7.1 in steps of 0.8, a span of 12.8 that covers more than one
  // period of 11.92. Each test gets a fresh set, so its edits don't reach the others.
  void SetUp() override {
    set = std::make_unique<ObservationSet>();
    truth = ThieleInnesFromCampbell(0.19L, Radians(250), Radians(113), Radians(180 - 80.2L));
    for (int j = 1; j <= 17; ++j) AddObservation(-6.5L + 0.8L * j);
  }
  void AddObservation(Extended t) {
    // Incrementing first makes the rows 1-based, which is why the loops in the tests run from 1 to
    // obsCount inclusive.
    const long j = ++set->obsCount;
    const SkyPosition s = PositionFromThieleInnes(t, kE, kT, kP, truth);
    set->obsEpoch[j] = t;
    set->obsRho[j] = s.rho;
    set->obsTheta[j] = s.theta;
    set->obsRhoSinTheta[j] = s.rho * std::sin(s.theta * kPi / 180);
    set->obsRhoCosTheta[j] = s.rho * std::cos(s.theta * kPi / 180);
    set->obsWeight[j] = 1;
    set->obsExcluded[j] = 0;
  }
  // Uses the true e, T and P, so a misfit beyond rounding comes from edited rows and not from a
  // wrong trial orbit.
  ThieleInnesFit Fit() {
    return FitThieleInnes(*set, kE, kT, kP);
  }
  static constexpr Extended kE = 0.24L, kT = -5.4L, kP = 11.92L;
  std::unique_ptr<ObservationSet> set;
  ThieleInnesConstants truth;
};

TEST_F(ThieleInnesFitTest, NoiseFreePositionsGiveTheCoefficients) {
  const ThieleInnesFit fit = Fit();
  ASSERT_TRUE(fit.valid);
  // Single-precision rows hold 24 bits: agreement to a few parts in 1e7.
  EXPECT_EXT_NEAR(truth.sinCoefX, fit.coefficients.sinCoefX, 2e-7L);
  EXPECT_EXT_NEAR(truth.cosCoefX, fit.coefficients.cosCoefX, 2e-7L);
  EXPECT_EXT_NEAR(truth.sinCoefY, fit.coefficients.sinCoefY, 2e-7L);
  EXPECT_EXT_NEAR(truth.cosCoefY, fit.coefficients.cosCoefY, 2e-7L);
  EXPECT_LT(fit.fitError, 1e-7L);
}

TEST_F(ThieleInnesFitTest, AnExcludedWildObservationChangesNothing) {
  const ThieleInnesFit before = Fit();
  AddObservation(1.0L);
  const long j = set->obsCount;
  // The three values agree with each other, since (-3, 4) has length 5, but lie far outside an
  // orbit with a = 0.19.
  set->obsRho[j] = 5;
  set->obsRhoSinTheta[j] = -3;
  set->obsRhoCosTheta[j] = 4;
  set->obsExcluded[j] = 3;
  const ThieleInnesFit after = Fit();
  // Exact equality is intended: an excluded row must not enter the sums at all, not even with a
  // tiny effect.
  EXPECT_EQ(before.coefficients.sinCoefX, after.coefficients.sinCoefX);
  EXPECT_EQ(before.coefficients.cosCoefY, after.coefficients.cosCoefY);
  EXPECT_EQ(before.fitError, after.fitError);
  // In use, it spoils the fit.
  set->obsExcluded[j] = 0;
  EXPECT_GT(Fit().fitError, 0.1L);
}

TEST_F(ThieleInnesFitTest, WeightsScaleTheErrorOfAnObservation) {
  set->obsRhoSinTheta[3] += 0.01L;  // one observation off by 10 mas towards east
  // Taken before the weight is changed, because Fit reads the shared set as it stands.
  const Extended unweighted = Fit().fitError;
  set->obsWeight[3] = 0;
  const ThieleInnesFit ignored = Fit();
  EXPECT_LT(ignored.fitError, 1e-7L);
  EXPECT_GT(unweighted, 1e-3L);
}

TEST_F(ThieleInnesFitTest, TooFewObservationsInUseAreRejected) {
  // Leaves rows 1 and 2. Two positions supply four coordinates for four coefficients, so no
  // residual would be left to judge the fit by; a third row is enough for acceptance.
  for (long j = 3; j <= set->obsCount; ++j) set->obsExcluded[j] = 3;
  const ThieleInnesFit two = Fit();
  EXPECT_FALSE(two.valid);
  EXPECT_EQ(two.fitError, kRejectedFit);
  set->obsExcluded[3] = 0;
  EXPECT_TRUE(Fit().valid);
  for (long j = 1; j <= set->obsCount; ++j) set->obsExcluded[j] = 3;
  const ThieleInnesFit none = Fit();
  EXPECT_FALSE(none.valid);
  EXPECT_EQ(none.fitError, kRejectedFit);
  EXPECT_EQ(none.coefficients.sinCoefX, 0);
}

TEST_F(ThieleInnesFitTest, AFitToComputedPointsIsTheFitToTheTrialToTheBit) {
  set->obsRhoSinTheta[5] += 0.004L;  // some residual left, for the error
  set->obsWeight[2] = 0.7L;
  set->obsExcluded[9] = 3;
  struct Case {
    Extended e, T, P;
  };
  // The true orbit, a distant eccentric trial and a circular one, so the agreement doesn't depend
  // on a good fit.
  for (const Case& c : {Case{kE, kT, kP}, Case{0.7L, 1.3L, 4.1L}, Case{0, -2, 30}}) {
    auto points = std::make_unique<OrbitPlanePoints>();
    ComputeOrbitPlanePoints(*set, c.e, c.T, c.P, *points);
    // Points share the row index of the set: point 4 belongs to the epoch in row 4.
    EXPECT_EQ((*points)[4].Y, OrbitPlaneCoordinates(set->obsEpoch[4], c.e, c.T, c.P).Y);
    const ThieleInnesFit fromPoints =
        FitThieleInnes(*set, *points);
    const ThieleInnesFit direct =
        FitThieleInnes(*set, c.e, c.T, c.P);
    EXPECT_EQ(fromPoints.coefficients.sinCoefX, direct.coefficients.sinCoefX);
    EXPECT_EQ(fromPoints.coefficients.cosCoefX, direct.coefficients.cosCoefX);
    EXPECT_EQ(fromPoints.coefficients.sinCoefY, direct.coefficients.sinCoefY);
    EXPECT_EQ(fromPoints.coefficients.cosCoefY, direct.coefficients.cosCoefY);
    EXPECT_EQ(fromPoints.fitError, direct.fitError);
    // Without a positive error, the equality above could be met by two zeros.
    EXPECT_GT(direct.fitError, 0);
  }
}

}  // namespace
