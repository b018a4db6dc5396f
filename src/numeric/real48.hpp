#pragma once

#include "platform/extended.hpp"

// The 6-byte real that the pivoted least-squares solver passes its pivots,
// swapped rows and elimination factors through: a sign, a 40-bit
// significand (a hidden leading 1 and 39 stored bits) and an 8-bit
// exponent with bias 129, an exponent byte of 0 meaning zero. Its
// magnitudes run from 2^-128 (about 2.94e-39) to (2 - 2^-39) 2^126 (about
// 1.70e38).
inline constexpr Extended kReal48Smallest = 0x1p-128L;
inline constexpr Extended kReal48Largest = 0x1.fffffffffep126L;

// An extended real rounded to the 6-byte real, and widened back.
//   x  any extended real
// Returns x with its significand rounded to 40 bits.
// Notes:
//  1. Rounding is to nearest on the first dropped bit: a tie rounds away
//     from zero (1 + 2^-40 gives 1 + 2^-39).
//  2. A magnitude that rounds below 2^-128 becomes 0 (2^-129 does; 2^-128
//     (1 - 2^-41), which rounds up to 2^-128, does not).
//  3. One that rounds above the largest, from (2 - 2^-40) 2^126 up and an
//     infinity, stops the run with the floating-point overflow error (205).
//  4. A NaN, which the format cannot hold, is returned as it is, so that
//     the caller's test for a usable pivot sees it.
Extended RoundToReal48(Extended x);
