#include "numeric/guarded_trig.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <limits>

#include "numeric/constants.hpp"
#include "support/extended_expect.hpp"

namespace {

using Quad = __float128;
const Quad kQuadPi = acosq(Quad(-1));

Extended Ext(Quad q) { return static_cast<Extended>(q); }

TEST(ArcSinGuarded, Table) {
  struct Case {
    Extended x;
    Quad want;
    Extended tolerance;
  };
  const Case cases[] = {
      {0.5L, kQuadPi / 6, 5e-19L},
      {-0.5L, -kQuadPi / 6, 5e-19L},
      {0, 0, 0},
      // Near 1 the rounding of x x (up to 2^-64) in q = 1 - x x = 2e-5 moves
      // arctan(x / sqrt q) by up to 2^-64 / (2 sqrt q) = 6e-18.
      {0.99999L, asinq(Quad(0.99999L)), 6e-18L},
      // 1 - x x <= 0: the end of the domain on the side of x.
      {1, kQuadPi / 2, 5e-19L},
      {-1, -kQuadPi / 2, 5e-19L},
      {1.0000001L, kQuadPi / 2, 5e-19L},
      {-1.0000001L, -kQuadPi / 2, 5e-19L},
  };
  for (const Case& c : cases)
    EXPECT_EXT_NEAR(Ext(c.want), ArcSinGuarded(c.x), c.tolerance) << c.x;
  EXPECT_EQ(ArcSinGuarded(std::numeric_limits<Extended>::quiet_NaN()), kHalfPi);
}

TEST(ArcCosGuarded, Table) {
  struct Case {
    Extended x;
    Quad want;
  };
  const Case cases[] = {
      {1, 0},
      {-1, kQuadPi},
      {0, kQuadPi / 2},
      {0.5L, kQuadPi / 3},
      {-0.5L, 2 * kQuadPi / 3},
      {0.999L, acosq(Quad(0.999L))},
      // Within the guard band of 1e-18 (the extended reals next to 1 are
      // 1e-19 and 5e-20 away).
      {1 + 0x1p-63L, 0},
      {1 - 0x1p-64L, 0},
      {-1 + 0x1p-64L, kQuadPi},
      // Beyond it: taken as the nearer end.
      {1.000001L, 0},
      {-1.000001L, kQuadPi},
  };
  for (const Case& c : cases) EXPECT_EXT_NEAR(Ext(c.want), ArcCosGuarded(c.x), 5e-19L) << c.x;
  EXPECT_EQ(ArcCosGuarded(std::numeric_limits<Extended>::quiet_NaN()), kHalfPi);
}

TEST(TanOf, QuotientStaysFiniteAtThePoles) {
  for (Extended x : {0.3L, -1.2L, 2.0L, 10.0L})
    EXPECT_EXT_REL_NEAR(Ext(tanq(Quad(x))), TanOf(x), 1e-18L) << x;
  // The extended reals nearest pi/2 and -pi/2 (E/2 for an anomaly E = +-pi)
  // and 3 pi/2: their cosines are about 2.5e-20 and 1.8e-19, never 0.
  for (Extended x : {kHalfPi, -kHalfPi, 3 * kHalfPi}) {
    const Extended t = TanOf(x);
    EXPECT_TRUE(std::isfinite(t)) << x;
    EXPECT_EXT_REL_NEAR(Ext(tanq(Quad(x))), t, 1e-15L) << x;
  }
  // Its arc tangent is the end of the principal range to the last bit.
  EXPECT_EQ(std::atan(TanOf(kHalfPi)), -kHalfPi);
  EXPECT_TRUE(std::isnan(TanOf(std::numeric_limits<Extended>::infinity())));
}

}  // namespace
