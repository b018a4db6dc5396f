#include "numeric/angle_reduction.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
  Extended d;
  Extended want;
};

TEST(ReduceAngleDifference, Table) {
  // Ties keep the smaller k, so half a turn becomes -180; the reach of
  // k = -10 ... 10 ends at 3780 (3800 - 3600 = 200).
  const Case cases[] = {
      {180, -180},   {-180, -180}, {190, -170},    {540, -180},  {-725, -5},
      {3800, 200},   {0, 0},       {359.5L, -0.5L}, {-359.5L, 0.5L}, {3779, 179},
      {3780, 180},   {-3780, -180}, {-3781, -181},  {1e40L, 1e40L},
  };
  for (const Case& c : cases) EXPECT_EQ(ReduceAngleDifference(c.d), c.want) << c.d;
  EXPECT_TRUE(std::isnan(ReduceAngleDifference(std::numeric_limits<Extended>::quiet_NaN())));
}

TEST(ReduceAngleDifference, DifferenceOfTwoAnglesLandsInTheHalfOpenTurn) {
  // Every difference of two angles from [0, 360) comes back in [-180, 180)
  // and differs from the raw difference by whole turns.
  for (int a = 0; a < 360; a += 7) {
    for (int b = 0; b < 360; b += 11) {
      const Extended d = (a + 0.25L) - b;
      const Extended r = ReduceAngleDifference(d);
      EXPECT_GE(r, -180);
      EXPECT_LT(r, 180);
      EXPECT_EQ(std::fmod(r - d, 360.0L), 0) << d;
    }
  }
}

TEST(WrapHalfTurn, Table) {
  // One correction only: -600 stays outside at -240.
  const Case cases[] = {
      {-200, 160}, {200, -160}, {180, 180}, {-180, -180}, {-600, -240},
      {540, 180},  {-540, -180}, {0.5L, 0.5L}, {359, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapHalfTurn(c.d), c.want) << c.d;
}

}  // namespace
