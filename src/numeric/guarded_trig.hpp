#pragma once

#include "platform/extended.hpp"

// Tangent as the quotient of sine and cosine.
//   x  radians, finite
// Returns sin x / cos x.
// Notes: there is no guard at the poles, and none is needed: pi/2 is not an
// extended real, so no finite argument has a cosine of exactly 0 and the
// quotient stays finite (at the extended real nearest pi/2 it is about
// -3.99e19, whose arc tangent is -pi/2 to the last bit). A NaN or infinite x
// gives NaN.
Extended TanOf(Extended x);

// Arc sine, guarded at the ends of the domain.
//   x  the sine, nominally in [-1, 1]
// Returns the angle in radians, in [-pi/2, pi/2]: arctan(x / sqrt(1 - x x))
// while 1 - x x > 0.
// Notes: where 1 - x x <= 0 (|x| at 1 or beyond it by rounding) the result
// is pi/2 with the sign of x, so -1 gives -pi/2. A NaN gives pi/2, so the
// result is always finite.
Extended ArcSinGuarded(Extended x);

// Arc cosine, guarded at the ends of the domain.
//   x  the cosine, nominally in [-1, 1]
// Returns the angle in radians, in [0, pi]:
// pi/2 - arctan(x / sqrt((1 - x)(1 + x))).
// Notes:
//  1. Within 1e-18 of 1 the result is 0, within 1e-18 of -1 it is pi.
//  2. Beyond the ends by more than that (rounding of a caller's quotient)
//     x is taken as the nearer end: x > 1 gives 0 and x < -1 gives pi.
//  3. A NaN gives pi/2, so the result is always finite.
Extended ArcCosGuarded(Extended x);
