#include "numeric/angle_reduction.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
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

// Bits of an extended real (its 80 bits; the padding of the type is left out).
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(ReduceAngleDifference, TheShortcutIsTheLoopToTheBit) {
  // The edges of the shortcut and of the half turns, their neighbours, the
  // zeros of both signs; then differences of two angles from [0, 360) as the
  // residuals make them, and a spread over [-400, 400] around the edges of
  // the shortcut.
  std::vector<Extended> values = {0.0L, -0.0L};
  for (Extended edge : {180.0L, 360.0L, 540.0L, 1e-30L, 90.0L, 270.0L}) {
    for (Extended sign : {1.0L, -1.0L}) {
      Extended x = sign * edge;
      values.push_back(x);
      values.push_back(std::nextafter(x, 1e39L));
      values.push_back(std::nextafter(x, -1e39L));
    }
  }
  std::uint32_t seed = 12345;
  const auto uniform = [&seed] {
    seed = seed * 134775813u + 1u;
    return static_cast<Extended>(seed) / 4294967296.0L;
  };
  for (int i = 0; i < 400000; ++i) {
    const Extended a = 360 * uniform();
    const Extended b = 360 * uniform();
    values.push_back(a - b);
    values.push_back(800 * uniform() - 400);
  }
  for (const Extended d : values) {
    const Extended want = ReduceAngleDifferenceByCandidates(d);
    const Extended got = ReduceAngleDifference(d);
    ASSERT_TRUE(SameBits(want, got)) << static_cast<double>(d);
  }
  EXPECT_FALSE(std::signbit(ReduceAngleDifference(-0.0L)));
}

TEST(WrapHalfTurn, Table) {
  // One correction only: -600 stays outside at -240.
  const Case cases[] = {
      {-200, 160}, {200, -160}, {180, 180}, {-180, -180}, {-600, -240},
      {540, 180},  {-540, -180}, {0.5L, 0.5L}, {359, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapHalfTurn(c.d), c.want) << c.d;
}

TEST(ReduceToFullTurn, Table) {
  // -1e-30 + 360 rounds to 360, which is the turn's start again.
  const Case cases[] = {
      {0, 0},    {359.5L, 359.5L}, {360, 0},     {720.25L, 0.25L},
      {-90, 270}, {-360, 0},       {-1e-30L, 0}, {-725, 355},
  };
  for (const Case& c : cases) EXPECT_EQ(ReduceToFullTurn(c.d), c.want) << c.d;
}

}  // namespace
