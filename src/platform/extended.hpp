#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

// The one real type of the system: the 80-bit x87 extended real with a
// 64-bit significand. Every tolerance of the orbit computations (1e-16 in
// the Kepler solver, for one) presumes this precision.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit extended real (64-bit significand)");

// True when two extended reals have the same 80 bits: -0 and +0 differ, and
// a NaN equals itself. The test of "the same trial" and "the same argument"
// where results must agree to the bit.
inline bool SameBits(Extended a, Extended b) {
  std::uint64_t significandA, significandB;
  std::uint16_t exponentA, exponentB;
  std::memcpy(&significandA, &a, 8);
  std::memcpy(&significandB, &b, 8);
  std::memcpy(&exponentA, reinterpret_cast<const char*>(&a) + 8, 2);
  std::memcpy(&exponentB, reinterpret_cast<const char*>(&b) + 8, 2);
  return significandA == significandB && exponentA == exponentB;
}
