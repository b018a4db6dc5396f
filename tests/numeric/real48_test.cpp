#include "numeric/real48.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/run_error.hpp"

namespace {

TEST(RoundToReal48, Table) {
  struct Case {
    Extended x;
    Extended want;
  };
  const Case cases[] = {
      {1, 1},
      {-3.5L, -3.5L},
      {0, 0},
      {1 + 0x1p-39L, 1 + 0x1p-39L},  // the last stored bit
      {1 + 0x1p-41L, 1},             // first dropped bit 0: cut off
      {1 + 0x1p-40L, 1 + 0x1p-39L},  // a tie on the first dropped bit: up
      {-(1 + 0x1p-40L), -(1 + 0x1p-39L)},
      {1 + 0x1p-40L + 0x1p-63L, 1 + 0x1p-39L},
      {2 - 0x1p-41L, 2},             // the carry reaches the exponent
      // 0.1 = 0x1.999...p-4: 36 bits of 9s, then 1001 ... of which 100 is
      // kept and the dropped 1 rounds it up to 101.
      {0.1L, 0x1.999999999Ap-4L},
      // Smallest: 2^-128; values that round below it are 0.
      {0x1p-128L, 0x1p-128L},
      {0x1.ffffffffffp-129L, 0x1p-128L},  // rounds up to the smallest
      {0x1.fffffffffep-129L, 0},
      {0x1p-129L, 0},
      {-0x1p-129L, 0},
      {0x1p-16440L, 0},  // an extended subnormal
      // Largest: (2 - 2^-39) 2^126; the first dropped bit 0 keeps it.
      {0x1.fffffffffep126L, 0x1.fffffffffep126L},
      {0x1.fffffffffe8p126L, 0x1.fffffffffep126L},
      {-0x1.fffffffffep126L, -0x1.fffffffffep126L},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToReal48(c.x), c.want) << std::hexfloat << c.x;
  EXPECT_EQ(kReal48Smallest, 0x1p-128L);
  EXPECT_EQ(kReal48Largest, 0x1.fffffffffep126L);
  EXPECT_TRUE(std::isnan(RoundToReal48(std::numeric_limits<Extended>::quiet_NaN())));
}

TEST(RoundToReal48, AboveTheRangeStopsTheRunWith205) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  // (2 - 2^-40) 2^126 is the tie above the largest: it rounds to 2^127.
  for (Extended x : {0x1.ffffffffffp126L, 0x1p127L, -0x1p127L, 1e300L, inf, -inf}) {
    try {
      RoundToReal48(x);
      ADD_FAILURE() << std::hexfloat << x << " did not stop the run";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 205) << std::hexfloat << x;
      EXPECT_EQ(stop.message(), "Runtime error 205: floating point overflow: 6-byte real overflow");
    }
  }
}

}  // namespace
