#pragma once

#include <cmath>

#include "platform/extended.hpp"

// Arc tangent of an extended real.
//   x  any value
// Returns atan x in radians, in [-pi/2, pi/2].
// Notes: on the x87 unit it is the fpatan instruction of atan(x / 1), which
// is what the C library's atanl does there (fld1; fpatan), to the bit, without
// the call: the positions of the search take one per observation and trial.
// Elsewhere the C library's atanl.
inline Extended ArcTangent(Extended x) {
#if defined(__x86_64__) || defined(__i386__)
  Extended r;
  // fpatan replaces st(1) by atan(st(1) / st(0)) and pops.
  __asm__("fpatan" : "=t"(r) : "0"(1.0L), "u"(x) : "st(1)");
  return r;
#else
  return std::atan(x);
#endif
}
