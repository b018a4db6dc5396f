#include "numeric/sine_cosine.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "numeric/constants.hpp"

namespace {

using Quad = __float128;

// Largest absolute error of sine and cosine against the 113-bit library
// over points spread evenly over [-bound, bound] (every point is converted
// to __float128 exactly, so only the function's own error is measured).
struct GridError {
  Extended sine = 0;
  Extended cosine = 0;
  Extended worstX = 0;
};

GridError LargestError(Extended bound, long points) {
  GridError g;
  const Extended h = 2 * bound / static_cast<Extended>(points - 1);
  for (long k = 0; k < points; ++k) {
    const Extended x = k + 1 == points ? bound : -bound + h * static_cast<Extended>(k);
    const SineCosine sc = SineAndCosine(x);
    const Quad q = static_cast<Quad>(x);
    const Extended ds = static_cast<Extended>(fabsq(static_cast<Quad>(sc.sine) - sinq(q)));
    const Extended dc = static_cast<Extended>(fabsq(static_cast<Quad>(sc.cosine) - cosq(q)));
    if (ds > g.sine || dc > g.cosine) g.worstX = x;
    if (ds > g.sine) g.sine = ds;
    if (dc > g.cosine) g.cosine = dc;
  }
  return g;
}

void Print(const char* range, const GridError& g) {
  std::printf("largest absolute error on %s: sine %.3Le, cosine %.3Le (last worst at x = %.6Lf)\n",
              range, g.sine, g.cosine, g.worstX);
}

// An odd number of points, so that 0 is on the grid, and not a divisor of
// the multiples of pi/2, so that the points fall between them as well.
constexpr long kGridPoints = 1'000'003;

TEST(SineAndCosine, WithinFourPiTheErrorStaysBelowFiveTimesTenToTheMinusTwenty) {
  const GridError g = LargestError(4 * kPi, kGridPoints);
  Print("[-4 pi, 4 pi]", g);
  EXPECT_LE(g.sine, 5e-20L);
  EXPECT_LE(g.cosine, 5e-20L);
}

TEST(SineAndCosine, ToTwelvePiTheLibraryTakesOverWithoutLosingAccuracy) {
  const GridError g = LargestError(12 * kPi, kGridPoints);
  Print("[-12 pi, 12 pi]", g);
  EXPECT_LE(g.sine, 5e-20L);
  EXPECT_LE(g.cosine, 5e-20L);
}

// The extended reals nearest the multiples of pi/2 up to 4 pi, where the
// result is smallest and an error of the reduction shows in full; and both
// sides of the switch to the library.
TEST(SineAndCosine, MultiplesOfHalfPiAndTheSwitch) {
  for (int k = -8; k <= 8; ++k) {
    const Extended x = static_cast<Extended>(k * (acosq(-1) / 2));
    const SineCosine sc = SineAndCosine(x);
    const Quad q = static_cast<Quad>(x);
    EXPECT_LE(static_cast<Extended>(fabsq(static_cast<Quad>(sc.sine) - sinq(q))), 5e-20L) << k;
    EXPECT_LE(static_cast<Extended>(fabsq(static_cast<Quad>(sc.cosine) - cosq(q))), 5e-20L) << k;
  }
  const Extended limit = kHardwareSineCosineLimit;
  const Extended beyond = std::nextafter(limit, std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(SineAndCosine(beyond).sine, std::sin(beyond));
  EXPECT_EQ(SineAndCosine(beyond).cosine, std::cos(beyond));
  EXPECT_EQ(SineAndCosine(-beyond).sine, std::sin(-beyond));
  EXPECT_EQ(SineAndCosine(100).cosine, std::cos(100.0L));
}

TEST(SineAndCosine, NotANumberAndInfinitiesGiveNotANumber) {
  for (Extended x : {std::numeric_limits<Extended>::quiet_NaN(),
                     std::numeric_limits<Extended>::infinity(),
                     -std::numeric_limits<Extended>::infinity()}) {
    const SineCosine sc = SineAndCosine(x);
    EXPECT_TRUE(std::isnan(sc.sine)) << x;
    EXPECT_TRUE(std::isnan(sc.cosine)) << x;
  }
}

}  // namespace
