/*
 * Tests the choice of round tick steps for an axis, and the empty result for ranges that can have
 * none. The wanted number is a target, not a promise: the ticks are the multiples of the step
 * inside the range, so 8 wanted over 1994.3 to 2008.6 gives 7.
 */
#include "figures/axis_ticks.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "support/extended_expect.hpp"

namespace {

TEST(AxisTicks, RoundStepsCoveringTheRange) {
  // The rough step is the range over the wanted number: 0.0162 / 4 = 0.00405 becomes 0.005, which
  // needs 3 decimals.
  const struct {
    Extended low, high;
    int wanted;
    Extended step;
    int decimals;
    std::vector<Extended> values;
  } kCases[] = {
      {0, 10, 5, 2, 0, {0, 2, 4, 6, 8, 10}},
      {-0.0147L, 0.0147L, 4, 0.01L, 2, {-0.01L, 0, 0.01L}},
      {-0.0081L, 0.0081L, 4, 0.005L, 3, {-0.005L, 0, 0.005L}},
      {1994.3L, 2008.6L, 8, 2, 0, {1996, 1998, 2000, 2002, 2004, 2006, 2008}},
      // The nearest round step by ratio: 0.065 gives 0.05, not 0.1.
      {-0.13L, 0.13L, 4, 0.05L, 2, {-0.1L, -0.05L, 0, 0.05L, 0.1L}},
      // Reversed bounds are taken in order.
      {0.5L, -0.5L, 2, 0.5L, 1, {-0.5L, 0, 0.5L}},
      // A range narrower than its one rough step still gets two ticks.
      {0.1L, 0.29L, 1, 0.1L, 1, {0.1L, 0.2L}},
      // Equal bounds are widened about the value.
      {3, 3, 4, 1, 0, {2, 3, 4}},
      {0, 0, 2, 0.5L, 1, {-0.5L, 0, 0.5L}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<double>(c.low));
    const AxisTicks ticks = NiceTicks(c.low, c.high, c.wanted);
    EXPECT_EXT_REL_NEAR(c.step, ticks.step, 1e-18L);
    EXPECT_EQ(ticks.decimals, c.decimals);
    // The loop below indexes both lists, so unequal lengths must end the test here.
    ASSERT_EQ(ticks.values.size(), c.values.size());
    for (std::size_t k = 0; k < c.values.size(); ++k)
      EXPECT_EXT_NEAR(c.values[k], ticks.values[k], 1e-15L);
  }
}

TEST(AxisTicks, NoTicksForWhatHasNone) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  // The last range is finite, but its width is only 1e-16 of its bounds.
  const std::pair<Extended, Extended> kRanges[] = {{-inf, 1}, {0, nan}, {1e30L, 1e30L + 1e14L}};
  for (const auto& [low, high] : kRanges) {
    const AxisTicks ticks = NiceTicks(low, high, 5);
    EXPECT_TRUE(ticks.values.empty());
    EXPECT_EQ(ticks.step, 0);
  }
}

}  // namespace
