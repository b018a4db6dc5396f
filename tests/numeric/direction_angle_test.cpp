/*
 * Checks that an east and north pair gives an angle in radians, counted from north through east
 * and below a full turn, with 0 for the zero vector.
 */
#include "numeric/direction_angle.hpp"

#include <gtest/gtest.h>

#include "numeric/constants.hpp"
#include "support/extended_expect.hpp"

namespace {

TEST(DirectionAngle, QuadrantsAndAxes) {
  struct Case {
    Extended east, north, wantDegrees;
  };
  const Case cases[] = {
      {0, 1, 0},      {1, 1, 45},     {1, 0, 90},     {1, -1, 135}, {0, -1, 180},
      {-1, -1, 225},  {-1, 0, 270},   {-1, 1, 315},   {0, 0, 0},    {1, -0.0L, 90},
      {-1, -0.0L, 270},
  };
  for (const Case& c : cases)
    EXPECT_EXT_NEAR(c.wantDegrees, DirectionAngle(c.east, c.north) * 180 / kPi, 1e-15L)
        << c.east << " " << c.north;
}

TEST(DirectionAngle, JustWestOfNorthIsBelowAFullTurn) {
  // The arc tangent of 1e-10 differs from 1e-10 by about 3e-31, far below the tolerance.
  const Extended a = DirectionAngle(-1e-10L, 1);
  EXPECT_LT(a, kTwoPi);
  EXPECT_EXT_NEAR(kTwoPi - 1e-10L, a, 1e-18L);
}

}  // namespace
