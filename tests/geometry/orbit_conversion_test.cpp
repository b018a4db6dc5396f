// Orbit -> apparent motion -> orbit, and elements -> state vector -> elements.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kepler.hpp"
#include "geometry/motion_from_orbit.hpp"
#include "geometry/orbit_from_motion.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"
#include "support/angles.hpp"
#include "support/extended_expect.hpp"

namespace {

struct OrbitCase {
  const char* what;
  CampbellElements orbit;  // e, T, P, a, incl (system's), node, omega
};

// Orbits whose companion stands in front of the sky plane at the reference
// epoch (z >= 0), where the motion parameters determine the orbit uniquely.
const OrbitCase kOrbits[] = {
    {"near circular, position angle increasing", {0.02L, -1.3L, 11.9L, 0.19L, Radians(99.8L), Radians(113), Radians(70)}},
    {"moderate e, decreasing", {0.35L, 2.0L, 35.0L, 0.8L, Radians(40), Radians(60), Radians(150)}},
    {"high e, increasing", {0.85L, -3.0L, 120.0L, 1.6L, Radians(145), Radians(300), Radians(20)}},
    {"very high e, decreasing", {0.96L, 10.0L, 400.0L, 3.1L, Radians(20), Radians(170), Radians(280)}},
    {"short period, steep", {0.5L, 0.4L, 2.5L, 0.05L, Radians(92), Radians(15), Radians(120)}},
};

// Position angle increases for the system's inclination above 90 degrees.
TEST(OrbitFromApparentMotion, RoundTripReturnsTheOrbit) {
  for (const OrbitCase& c : kOrbits) {
    SCOPED_TRACE(c.what);
    const CampbellElements& o = c.orbit;
    // Precondition of a unique answer: z >= 0 at t = 0.
    const Extended anomaly = SolveKepler((0 - o.T) * 2 * kPi / o.P, o.e);
    const Extended nu =
        2 * std::atan(std::sqrt((1 + o.e) / (1 - o.e)) * std::tan(anomaly / 2));
    ASSERT_GT(SpacePosition(o.a, o.e, o.omega, kHalfPi - o.node, o.incl, nu).z, 0);

    const ApparentMotion m = ApparentMotionFromOrbit(o, 0, 1);
    EXPECT_EQ(m.parallax, 1);
    EXPECT_EXT_REL_NEAR(o.a * o.a * o.a / (o.P * o.P), m.mass, 1e-18L);
    if (o.incl > kHalfPi) {
      EXPECT_GT(m.thetaRate, 0);
    } else {
      EXPECT_LT(m.thetaRate, 0);
    }

    const OrbitElements r = OrbitFromApparentMotion(m, 0);
    EXPECT_EXT_REL_NEAR(o.a, r.a, 1e-8L);
    EXPECT_EXT_NEAR(o.e, r.e, 1e-8L);
    EXPECT_EXT_REL_NEAR(o.P, r.P, 1e-8L);
    EXPECT_EXT_NEAR(o.incl, r.incl, 1e-8L);
    EXPECT_EXT_NEAR(0, AngleDifference(r.node, o.node), 1e-8L);
    EXPECT_EXT_NEAR(0, AngleDifference(r.omega, o.omega), 1e-7L);
    // T is the last periastron at or before the reference epoch.
    EXPECT_GT(r.T, -r.P);
    EXPECT_LE(r.T, 0);
    const Extended periods = (o.T - r.T) / o.P;
    EXPECT_EXT_NEAR(std::round(periods), periods, 1e-8L);
    EXPECT_EQ(r.periastronCopy, r.T);
  }
}

// Velocity of a Keplerian orbit in the frame of SpacePosition:
// v = sqrt(GM / p) (-(sin u + e sin w) N + (cos u + e cos w) M), p = a (1 - e^2),
// N the node direction, M the direction 90 degrees on in the orbit plane.
struct StateVector {
  Extended x, y, z, vx, vy, vz;
};
StateVector StateAt(const CampbellElements& o, Extended nu, Extended k) {
  const SpacePoint p = SpacePosition(o.a, o.e, o.omega, kHalfPi - o.node, o.incl, nu);
  const Extended nodeFromX = kHalfPi - o.node;
  const Extended u = o.omega + nu;
  const Extended s = k / std::sqrt(o.a * (1 - o.e * o.e));
  const Extended alongNode = -(std::sin(u) + o.e * std::sin(o.omega)) * s;
  const Extended across = (std::cos(u) + o.e * std::cos(o.omega)) * s;
  return {p.x,
          p.y,
          p.z,
          alongNode * std::cos(nodeFromX) - across * std::sin(nodeFromX) * std::cos(o.incl),
          alongNode * std::sin(nodeFromX) + across * std::cos(nodeFromX) * std::cos(o.incl),
          across * std::sin(o.incl)};
}

TEST(ElementsFromStateVector, ReturnsTheElementsOfSpacePosition) {
  const Extended k = std::sqrt(kFourPiSquared * 2.3L);
  for (const OrbitCase& c : kOrbits) {
    SCOPED_TRACE(c.what);
    for (Extended nu : {0.3L, 2.0L, 4.4L}) {
      const StateVector v = StateAt(c.orbit, nu, k);
      const StateElements s = ElementsFromStateVector(v.x, v.y, v.z, v.vx, v.vy, v.vz, k);
      EXPECT_EXT_REL_NEAR(c.orbit.a, s.a, 1e-15L);
      EXPECT_EXT_NEAR(c.orbit.e, s.e, 1e-15L);
      EXPECT_EXT_NEAR(c.orbit.incl, s.incl, 1e-14L);
      EXPECT_EXT_NEAR(0, AngleDifference(s.node, c.orbit.node), 1e-14L);
      EXPECT_EXT_NEAR(0, AngleDifference(s.omega, c.orbit.omega), 1e-12L);
    }
  }
}

TEST(ElementsFromStateVector, OrbitInTheSkyPlaneHasNoOrientation) {
  // z = 0 and vz = 0: sin i = 0, so omega and i stay 0 and the node comes
  // out as 90 degrees, whichever way the companion moves.
  for (Extended sense : {1.0L, -1.0L}) {
    const StateElements s = ElementsFromStateVector(1, 0.5L, 0, -1.5L * sense, 4 * sense, 0,
                                                    kTwoPi);
    EXPECT_EQ(s.omega, 0);
    EXPECT_EQ(s.incl, 0);
    EXPECT_EXT_NEAR(kHalfPi, s.node, 0);
    EXPECT_TRUE(std::isfinite(s.T) && std::isfinite(s.a) && std::isfinite(s.e));
  }
}

TEST(OrbitFromApparentMotion, SetsWithoutAnOrbitAreRejected) {
  const ApparentMotion good = ApparentMotionFromOrbit(kOrbits[1].orbit, 0, 1);
  ASSERT_TRUE(std::isfinite(OrbitFromApparentMotion(good, 0).P));
  ApparentMotion still = good;
  still.rhoRate = 0;
  still.thetaRate = 0;
  ApparentMotion massless = good;
  massless.mass = 0;
  ApparentMotion negativeMass = good;
  negativeMass.mass = -1;
  for (const ApparentMotion& m : {still, massless, negativeMass}) {
    const OrbitElements r = OrbitFromApparentMotion(m, 0);
    EXPECT_EQ(r.e, 1);
    EXPECT_EQ(r.P, 0);
    EXPECT_EQ(r.a, 0);
  }
  // Parabolic speed in the sky plane: v^2 = 2 GM / r with z = 0 (R = v^2 / GM
  // makes r = rho0) leaves 2/r - v^2/k^2 at or next to 0. Whatever rounding
  // leaves, the record is finite and its e is within the parabola guard.
  ApparentMotion parabolic;
  parabolic.rho0 = 1;
  parabolic.theta0 = 90;
  parabolic.mass = 0.5L;
  parabolic.thetaRate = std::sqrt(2 * kFourPiSquared * parabolic.mass) * 180 / kPi;
  parabolic.curvatureRadius = 2;
  parabolic.parallax = 1;
  const OrbitElements p = OrbitFromApparentMotion(parabolic, 0);
  EXPECT_TRUE(std::isfinite(p.a) && std::isfinite(p.P) && std::isfinite(p.T));
  EXPECT_LT(std::fabs(p.e - 1), 1e-9L);
}

TEST(OrbitFromApparentMotion, NothingNonFiniteComesOut) {
  // A set with zero motion along the line of sight and zero separation.
  ApparentMotion origin;
  origin.rhoRate = 0.01L;
  origin.mass = 1;
  origin.curvatureRadius = 5;
  origin.parallax = 1;
  const OrbitElements r = OrbitFromApparentMotion(origin, 0);
  for (Extended v : {r.a, r.e, r.T, r.P, r.omega, r.node, r.incl})
    EXPECT_TRUE(std::isfinite(v));
}

TEST(ApparentMotionFromOrbit, UnsupportedOrbitsGiveTheNoMotionSet) {
  CampbellElements hyperbola = kOrbits[0].orbit;
  hyperbola.e = 1.2L;
  CampbellElements parabola = kOrbits[0].orbit;
  parabola.e = 1;
  CampbellElements noPeriod = kOrbits[0].orbit;
  noPeriod.P = 0;
  for (const CampbellElements& o : {hyperbola, parabola, noPeriod}) {
    const ApparentMotion m = ApparentMotionFromOrbit(o, 0, 1);
    EXPECT_EQ(m.rho0, 0);
    EXPECT_EQ(m.rhoRate, 0);
    EXPECT_EQ(m.thetaRate, 0);
    EXPECT_EQ(m.mass, 0);
    EXPECT_EQ(m.radialVelocity, 0);
    EXPECT_EQ(m.curvatureRadius, 10000);
    EXPECT_EQ(m.parallax, 1);
  }
}

TEST(ApparentMotionFromOrbit, RatesAgreeWithTheEphemerisOfTheOrbit) {
  // The separation at t0 +- 0.01 year from the same geometry, against the
  // rate times the step: a second-order check of the central difference.
  const CampbellElements& o = kOrbits[2].orbit;
  const ApparentMotion m = ApparentMotionFromOrbit(o, 0, 1);
  const ApparentMotion later = ApparentMotionFromOrbit(o, 0.01L, 1);
  const ApparentMotion earlier = ApparentMotionFromOrbit(o, -0.01L, 1);
  EXPECT_EXT_NEAR((later.rho0 - earlier.rho0) / 0.02L, m.rhoRate, 1e-4L * std::fabs(m.rhoRate) + 1e-9L);
  EXPECT_EXT_NEAR((later.theta0 - earlier.theta0) / 0.02L, m.thetaRate, 1e-3L * std::fabs(m.thetaRate));
}

}  // namespace
