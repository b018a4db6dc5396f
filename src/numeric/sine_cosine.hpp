#pragma once

#include <cmath>

#include "numeric/constants.hpp"
#include "platform/extended.hpp"

// Sine and cosine of one angle, taken together.
struct SineCosine {
  Extended sine = 0;
  Extended cosine = 0;
};

// Largest |x| for which the x87 instruction is used. The instruction
// reduces its argument with a 66-bit pi, so its absolute error grows with
// the number of half turns taken off: about 4e-20 up to 4 pi, against about
// 3e-20 for the C library, and ten times that at 100 pi. The anomalies of
// the Kepler solver and of the positions lie within a few turns of zero.
inline constexpr Extended kHardwareSineCosineLimit = 4 * kPi;

// sin x and cos x by the C library (sinl, cosl): any x.
SineCosine LibrarySineCosine(Extended x);

// Sine and cosine of an angle.
//   x  radians, any value
// Returns sin x and cos x.
// Notes:
//  1. For |x| <= 4 pi both come from one x87 fsincos instruction, about five
//     times faster than the C library; absolute error below 5e-20 there.
//  2. Beyond 4 pi, and for a NaN or an infinity, the C library's sinl and
//     cosl give them (NaN for a NaN or infinite x).
//  3. On a processor without the x87 unit the C library gives them always.
inline SineCosine SineAndCosine(Extended x) {
#if defined(__x86_64__) || defined(__i386__)
  // Written so that a NaN fails the test and goes to the library.
  if (std::fabs(x) <= kHardwareSineCosineLimit) [[likely]] {
    SineCosine r;
    // fsincos replaces st(0) by its sine and pushes its cosine.
    __asm__("fsincos" : "=t"(r.cosine), "=u"(r.sine) : "0"(x));
    return r;
  }
#endif
  return LibrarySineCosine(x);
}
