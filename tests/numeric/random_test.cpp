#include "numeric/random.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RandomGenerator, FirstValuesFromSeedZero) {
  // From the recurrence seed <- seed * 134775813 + 1 (mod 2^32) in exact
  // integer arithmetic: seeds 1, 134775814, 3698175007, 870078620; the
  // third and fourth read as negative 32-bit integers.
  RandomGenerator random;
  EXPECT_EQ(random.Next(), 2147483649.0L / 4294967296.0L);  // 0.500000000232830643...
  EXPECT_EQ(random.Next(), 2282259462.0L / 4294967296.0L);
  EXPECT_EQ(random.Next(), 1550691359.0L / 4294967296.0L);
  EXPECT_EQ(random.Next(), 3017562268.0L / 4294967296.0L);
  EXPECT_EQ(random.seed(), 870078620u);
  EXPECT_EQ(random.draws(), 4u);
}

TEST(RandomGenerator, StaysInTheUnitInterval) {
  RandomGenerator random;
  for (int i = 0; i < 100000; ++i) {
    const Extended r = random.Next();
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 1);
  }
}

}  // namespace
