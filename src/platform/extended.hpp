#pragma once

#include <limits>

// The one real type of the system: the 80-bit x87 extended real with a
// 64-bit significand. Every tolerance of the orbit computations (1e-16 in
// the Kepler solver, for one) presumes this precision.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit extended real (64-bit significand)");
