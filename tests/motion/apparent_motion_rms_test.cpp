/*
 * Checks the RMS that an orbit leaves on a set of observations, given either as an element record
 * or as motion parameters, and the choice of radial velocity sign that goes with it. The fixture
 * makes observations with PositionFromElements, so an orbit set against its own positions leaves
 * nothing but rounding. MotionSetTest starts from motion parameters and turns them into elements
 * with OrbitFromApparentMotion before observing. An orbit out of bounds or a set with nothing in
 * use shows as kRejectedFit in place of an RMS.
 */
#include "motion/apparent_motion_rms.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/ephemeris.hpp"
#include "geometry/motion_from_orbit.hpp"
#include "geometry/orbit_from_motion.hpp"
#include "geometry/thiele_innes.hpp"
#include "numeric/constants.hpp"
#include "support/angles.hpp"
#include "support/extended_expect.hpp"

namespace {

class ApparentMotionRmsTest : public ::testing::Test {
 protected:
  void SetUp() override { set = std::make_unique<ObservationSet>(); }
  // Observations exactly on an element record.
  void ObserveOrbit(const OrbitElements& orbit, int n) {
    // Starting again from zero lets a test call this repeatedly, as the loop over the bounds does,
    // without piling up observations.
    set->obsCount = 0;
    for (int j = 1; j <= n; ++j) {
      // Spreads n epochs evenly over 0.8 of a period around t = 0: P = 10 and n = 6 give -4, -2.4,
      // -0.8, 0.8, 2.4 and 4. n must be at least 2, since n - 1 divides.
      const Extended t = -0.4L * orbit.P + 0.8L * orbit.P * (j - 1) / (n - 1);
      const SkyPosition s = PositionFromElements(orbit, t);
      Add(t, s.theta, s.rho);
    }
  }
  void Add(Extended t, Extended theta, Extended rho, Extended weight = 1) {
    const long j = ++set->obsCount;
    set->obsEpoch[j] = t;
    set->obsTheta[j] = theta;
    set->obsRho[j] = rho;
    set->obsWeight[j] = weight;
    set->obsExcluded[j] = 0;
  }
  std::unique_ptr<ObservationSet> set;
};

OrbitElements Record(Extended a, Extended e, Extended T, Extended P) {
  OrbitElements r;
  r.a = a;
  r.e = e;
  r.T = T;
  r.P = P;
  r.coefficients = ThieleInnesFromCampbell(1, Radians(30), Radians(70), Radians(120));
  return r;
}

TEST_F(ApparentMotionRmsTest, BoundsOfTheImpliedOrbit) {
  struct Case {
    Extended e, P;
    bool rejected;
  };
  const Case cases[] = {
      {1 + 5e-10L, 10, true},  {1 - 5e-10L, 10, true},  {1 + 2e-9L, 10, false},
      {10, 10, false},         {10.0001L, 10, true},    {0.3L, 1, false},
      {0.3L, 0.999L, true},
  };
  for (const Case& c : cases) {
    const OrbitElements r = Record(0.5L, c.e, 0.2L, c.P);
    ObserveOrbit(Record(0.5L, 0.3L, 0.2L, 10), 6);
    const Extended rms = ElementRecordRms(r, *set);
    EXPECT_EQ(rms == kRejectedFit, c.rejected) << "e " << static_cast<double>(c.e) << " P "
                                               << static_cast<double>(c.P);
    // The rejection value must itself be finite, so that it still compares like an ordinary RMS.
    EXPECT_TRUE(std::isfinite(rms));
  }
}

TEST_F(ApparentMotionRmsTest, ResidualsAlongTheObservedSeparation) {
  // One observation in use: sqrt((drho^2 + s^2) w^2 / 2).
  const OrbitElements r = Record(0.5L, 0.3L, 0.2L, 10);
  const SkyPosition at = PositionFromElements(r, 1.5L);
  Add(0.5L, 10, 10);
  set->obsExcluded[1] = 3;
  // Observed 1 degree short of the model, at twice the model separation.
  Add(1.5L, at.theta - 1, 2 * at.rho, 3);
  const Extended dRho = at.rho - 2 * at.rho;
  // Using the model separation here would halve the arc. With the weight of 3 squared to 9, the
  // expected RMS is about 2.1226 times the model separation.
  const Extended arc = 1 * kPi * (2 * at.rho) / 180;  // the observed separation
  EXPECT_EXT_REL_NEAR(std::sqrt((dRho * dRho + arc * arc) * 9 / 2), ElementRecordRms(r, *set),
                      1e-15L);
}

TEST_F(ApparentMotionRmsTest, AngleResidualsAcrossNorth) {
  // A circular orbit at periastron (t = T) stands at X = 1, Y = 0: its
  // position angle is that of (sinCoefX, cosCoefX), here 359.9 degrees.
  OrbitElements r = Record(0.5L, 0, 0.2L, 10);
  r.coefficients.sinCoefX = std::sin(Radians(359.9L));
  r.coefficients.cosCoefX = std::cos(Radians(359.9L));
  const SkyPosition model = PositionFromElements(r, 0.2L);
  ASSERT_EXT_NEAR(359.9L, model.theta, 1e-12L);
  // Observed at 0.1 degrees: a residual of -0.2, not 359.8.
  Add(0.2L, 0.1L, model.rho);
  // The separations agree, so the arc alone remains; an unreduced 359.8 degrees would make the
  // result 1799 times as large.
  const Extended arc = 0.2L * kPi * model.rho / 180;
  EXPECT_EXT_NEAR(arc / std::sqrt(2.0L), ElementRecordRms(r, *set), 1e-14L);
}

TEST_F(ApparentMotionRmsTest, NoObservationInUseIsRejected) {
  const OrbitElements r = Record(0.5L, 0.3L, 0.2L, 10);
  ObserveOrbit(r, 5);
  // ResidualsAlongTheObservedSeparation gets a real RMS from this same record, so the rejection
  // here comes from the set.
  for (long j = 1; j <= set->obsCount; ++j) set->obsExcluded[j] = 3;
  EXPECT_EQ(ElementRecordRms(r, *set), kRejectedFit);
}

// A set of motion parameters and observations on the orbit it implies.
class MotionSetTest : public ApparentMotionRmsTest {
 protected:
  void SetUp() override {
    ApparentMotionRmsTest::SetUp();
    // 30 arcsec and 3 years: a mass of exactly 27000 / 9 = 3000 for unit parallax.
    CampbellElements o{0.3L, -0.7L, 3, 30, Radians(130), Radians(40), Radians(200)};
    motion = ApparentMotionFromOrbit(o, 0, 1);
  }
  ApparentMotion motion;
};

TEST_F(MotionSetTest, LimitsOfCurvatureAndMassAreInclusive) {
  ASSERT_EQ(motion.mass, 3000);
  motion.curvatureRadius = 3000;
  // The elements are derived after the radius is changed, so that the observations match the
  // parameters under test. The two assertions keep the bounds on e and P from causing a rejection.
  const OrbitElements implied = OrbitFromApparentMotion(motion, 0);
  ASSERT_LT(implied.e, 10);
  ASSERT_GT(implied.P, 1);
  ObserveOrbit(implied, 8);
  EXPECT_LT(ApparentMotionRms(motion, *set), 1e-12L);  // accepted, and exact

  for (Extended bad : {3000.001L, -0.001L}) {
    ApparentMotion m = motion;
    m.curvatureRadius = bad;
    EXPECT_EQ(ApparentMotionRms(m, *set), kRejectedFit);
    m = motion;
    m.mass = bad;
    EXPECT_EQ(ApparentMotionRms(m, *set), kRejectedFit);
  }
}

TEST_F(MotionSetTest, RadialVelocitySignThatFitsTheObservationsWins) {
  ObserveOrbit(OrbitFromApparentMotion(motion, 0), 10);
  ASSERT_NE(motion.radialVelocity, 0);
  ApparentMotion wrong = motion;
  wrong.radialVelocity = -motion.radialVelocity;
  EXPECT_EQ(ChooseRadialVelocitySign(wrong, *set), motion.radialVelocity);
  EXPECT_EQ(ChooseRadialVelocitySign(motion, *set), motion.radialVelocity);

  ApparentMotion still = motion;
  still.radialVelocity = 0;
  EXPECT_EQ(ChooseRadialVelocitySign(still, *set), 0);
  // Both variants rejected: the given sign stays.
  ApparentMotion rejected = wrong;
  // A mass above 3000 is rejected whichever sign is tried, so there is no better fit to prefer.
  rejected.mass = 5000;
  EXPECT_EQ(ChooseRadialVelocitySign(rejected, *set), wrong.radialVelocity);
}

}  // namespace
