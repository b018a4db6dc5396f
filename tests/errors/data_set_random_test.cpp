#include "errors/data_set_random.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/extended_expect.hpp"

namespace {

// The first values of seed 0, data set 0, and one of seed 1, data set 2,
// as first made: every Monte Carlo result of a seed rests on them, so a
// change of the generator or of the formulas shows here.
TEST(DataSetRandom, PinnedFirstValues) {
  DataSetRandom r(0, 0);
  EXPECT_EXT_NEAR(0.532715625326173004969L, r.Uniform(), 1e-20L);
  EXPECT_EXT_NEAR(0.544009153542223293032L, r.Uniform(), 1e-20L);
  EXPECT_EXT_NEAR(0.484445316048143999972L, r.Uniform(), 1e-20L);
  DataSetRandom q(1, 2);
  EXPECT_EQ(q.Index(17), 0);
  EXPECT_EXT_NEAR(-0.3293318933561592858L, q.Normal(), 1e-18L);
}

TEST(DataSetRandom, EachSeedAndIndexHasItsOwnStream) {
  const Extended first = DataSetRandom(7, 0).Uniform();
  EXPECT_NE(first, DataSetRandom(7, 1).Uniform());
  EXPECT_NE(first, DataSetRandom(8, 0).Uniform());
  // The high halves of seed and index count too.
  EXPECT_NE(first, DataSetRandom(7 + (1ull << 32), 0).Uniform());
  EXPECT_NE(first, DataSetRandom(7, 1ull << 32).Uniform());
  EXPECT_EQ(first, DataSetRandom(7, 0).Uniform());
}

TEST(DataSetRandom, DistributionsOfTheDraws) {
  DataSetRandom r(3, 4);
  constexpr int kDraws = 200000;
  Extended sum = 0;
  Extended squares = 0;
  long counts[5] = {};
  for (int k = 0; k < kDraws; ++k) {
    const Extended z = r.Normal();
    sum += z;
    squares += z * z;
    const long i = r.Index(5);
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 5);
    ++counts[i];
    const Extended u = r.Uniform();
    ASSERT_GE(u, 0);
    ASSERT_LT(u, 1);
  }
  // Standard errors: 1/sqrt(N) = 0.0022 for the mean, 0.0032 for the
  // variance, 0.0009 for a share of 0.2.
  EXPECT_LT(std::fabs(sum / kDraws), 0.01L);
  EXPECT_LT(std::fabs(squares / kDraws - 1), 0.015L);
  for (long c : counts) EXPECT_LT(std::fabs(c / Extended(kDraws) - 0.2L), 0.005L);
}

}  // namespace
