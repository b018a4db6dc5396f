#include "geometry/ephemeris.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/thiele_innes.hpp"
#include "numeric/constants.hpp"
#include "support/extended_expect.hpp"

namespace {

// At t = T the companion is at periastron: E = 0, so X = 1 - e and Y = 0, and
// with e = 0 the sky position is (sinCoefX, cosCoefX) itself.
TEST(PositionFromThieleInnes, PositionAnglesAllRound) {
  struct Case {
    Extended east, north, theta;
  };
  const Case cases[] = {
      {0, 2, 0},    {1, 1, 45},    {2, 0, 90},     {1, -1, 135},
      {0, -2, 180}, {-1, -1, 225}, {-2, 0, 270},   {-1, 1, 315},
  };
  for (const Case& c : cases) {
    ThieleInnesConstants k;
    k.sinCoefX = c.east;
    k.cosCoefX = c.north;
    k.sinCoefY = 0.3L;
    k.cosCoefY = -0.7L;
    const SkyPosition s = PositionFromThieleInnes(1.5L, 0, 1.5L, 10, k);
    EXPECT_EXT_NEAR(std::sqrt(c.east * c.east + c.north * c.north), s.rho, 1e-18L);
    EXPECT_EXT_NEAR(c.theta, s.theta, 1e-15L) << c.east << " " << c.north;
  }
}

TEST(OrbitPlaneCoordinates, PeriastronApastronAndCircle) {
  const OrbitPlanePoint peri = OrbitPlaneCoordinates(2.0L, 0.6L, 2.0L, 7);
  EXPECT_EXT_NEAR(0.4L, peri.X, 1e-18L);
  EXPECT_EXT_NEAR(0, peri.Y, 1e-18L);
  const OrbitPlanePoint apo = OrbitPlaneCoordinates(2.0L + 3.5L, 0.6L, 2.0L, 7);
  EXPECT_EXT_NEAR(-1.6L, apo.X, 1e-17L);
  EXPECT_EXT_NEAR(0, apo.Y, 1e-17L);
  for (Extended t : {-3.0L, 0.1L, 0.77L, 12.0L}) {
    const OrbitPlanePoint p = OrbitPlaneCoordinates(t, 0, 0.25L, 3);
    EXPECT_EXT_NEAR(1, p.X * p.X + p.Y * p.Y, 1e-17L) << t;
  }
  // A quarter period after periastron a circular orbit is at E = 90 degrees.
  const OrbitPlanePoint quarter = OrbitPlaneCoordinates(0.25L + 0.75L, 0, 0.25L, 3);
  EXPECT_EXT_NEAR(0, quarter.X, 1e-18L);
  EXPECT_EXT_NEAR(1, quarter.Y, 1e-18L);
}

TEST(OrbitPlaneCoordinates, HyperbolaAtPeriastron) {
  const OrbitPlanePoint p = OrbitPlaneCoordinates(1, 1.5L, 1, 4);
  EXPECT_EXT_NEAR(0.5L, p.X, 1e-18L);  // e - cosh 0
  EXPECT_EXT_NEAR(0, p.Y, 1e-18L);
}

TEST(PositionFromElements, FaceOnCircleHasTheRadiusEverywhere) {
  // Face-on (the system's inclination 180 degrees): rho = a at every epoch.
  OrbitElements r;
  r.a = 0.75L;
  r.e = 0;
  r.T = 0.3L;
  r.P = 11;
  r.coefficients = ThieleInnesFromCampbell(1, 0.4L, 1.3L, kPi);
  for (Extended t : {-5.0L, 0.0L, 2.2L, 9.9L})
    EXPECT_EXT_NEAR(0.75L, PositionFromElements(r, t).rho, 1e-17L) << t;
}

TEST(PositionFromElements, UsesTheMagnitudeOfA) {
  OrbitElements r;
  r.a = 0.2L;
  r.e = 0.35L;
  r.T = -1.25L;
  r.P = 8.5L;
  r.coefficients = ThieleInnesFromCampbell(1, 1.1L, 2.0L, 2.4L);
  const SkyPosition plus = PositionFromElements(r, 0.9L);
  r.a = -0.2L;
  const SkyPosition minus = PositionFromElements(r, 0.9L);
  EXPECT_EQ(plus.rho, minus.rho);
  EXPECT_EQ(plus.theta, minus.theta);
  EXPECT_GT(plus.rho, 0);

  // A search record (a = 0, fitted coefficients) read as an element record
  // has no size at all; read as a search record it has.
  OrbitElements search;
  search.e = 0.35L;
  search.T = -1.25L;
  search.P = 8.5L;
  search.coefficients = ThieleInnesFromCampbell(0.2L, 1.1L, 2.0L, 2.4L);
  EXPECT_EQ(PositionFromElements(search, 0.9L).rho, 0);
  const SkyPosition s = PositionFromSearchRecord(search, 0.9L);
  EXPECT_EXT_NEAR(plus.rho, s.rho, 1e-18L);
  EXPECT_EXT_NEAR(plus.theta, s.theta, 1e-14L);
}

}  // namespace
