#include "numeric/real48.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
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

// The rounding as it was written first, with frexp and ldexp: the reference
// for the rounding from the bits.
Extended RoundByFrexp(Extended x) {
  if (x == 0 || std::isnan(x)) return x == 0 ? 0 : x;
  const Extended magnitude = std::fabs(x);
  int exponent = 0;
  const Extended fraction = std::frexp(magnitude, &exponent);
  const Extended kept = std::floor(std::ldexp(fraction, 40) + 0.5L);
  const Extended rounded = std::ldexp(kept, exponent - 40);
  if (rounded < kReal48Smallest) return 0;
  return x < 0 ? -rounded : rounded;
}

TEST(RoundToReal48, IsTheRoundingByFrexpToTheBit) {
  std::uint32_t seed = 77;
  const auto next = [&seed] {
    seed = seed * 134775813u + 1u;
    return seed;
  };
  for (int i = 0; i < 300000; ++i) {
    // A random significand with runs of ones and zeros at the rounding bit,
    // over the whole range of the 6-byte real and beyond its lower end.
    std::uint64_t significand = (std::uint64_t{next()} << 32 | next()) | (std::uint64_t{1} << 63);
    if (i % 3 == 1) significand |= (std::uint64_t{1} << 24) - 1;        // ...0111 1111
    if (i % 3 == 2) significand &= ~((std::uint64_t{1} << 23) - 1);     // a tie
    const int exponent = static_cast<int>(next() % 270) - 140;
    Extended x = std::ldexp(static_cast<Extended>(significand), exponent - 63);
    if (next() % 2) x = -x;
    if (std::fabs(RoundByFrexp(x)) > kReal48Largest) continue;
    const Extended want = RoundByFrexp(x);
    const Extended got = RoundToReal48(x);
    ASSERT_TRUE(std::memcmp(&want, &got, 10) == 0) << std::hexfloat << x;
  }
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
