#include "numeric/arc_tangent.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/extended.hpp"

namespace {

// The instruction is the C library's arc tangent to the bit, over the
// quotients of east and north the positions make and the special values.
TEST(ArcTangent, IsTheLibrarysArcTangentToTheBit) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  std::vector<Extended> values = {0.0L, -0.0L, 1, -1, 1e-4000L, -1e-4000L, 1e4000L, -1e4000L,
                                  inf, -inf, std::numeric_limits<Extended>::denorm_min(),
                                  std::numeric_limits<Extended>::max()};
  std::uint32_t seed = 2024;
  const auto uniform = [&seed] {
    seed = seed * 134775813u + 1u;
    return static_cast<Extended>(seed) / 4294967296.0L;
  };
  for (int i = 0; i < 200000; ++i) {
    const Extended east = 2 * uniform() - 1;
    const Extended north = 2 * uniform() - 1;
    values.push_back(east / north);
    values.push_back(std::ldexp(2 * uniform() - 1, static_cast<int>(80 * uniform()) - 40));
  }
  for (const Extended x : values) ASSERT_TRUE(SameBits(ArcTangent(x), std::atan(x))) << static_cast<double>(x);
  EXPECT_TRUE(std::isnan(ArcTangent(std::numeric_limits<Extended>::quiet_NaN())));
}

}  // namespace
