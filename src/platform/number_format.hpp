#pragma once

#include <string>

#include "platform/extended.hpp"

// Number formats of all text output (files and console).
//
// Every real is first turned into 18 significant decimal digits, rounded half
// up from its exact binary value; that digit string is then rounded half up
// at the last place shown, and places beyond the 18th significant digit are
// written as 0. A number longer than its field widens the field. The Append
// forms write into a caller's string and allocate nothing once its capacity
// suffices.

// x:w:d: fixed point with d decimals, right-aligned in w characters.
//   9.99999:8:3 -> "  10.000";  -2.5:6:1 -> "  -2.5".
std::string FormatFixed(Extended x, int width, int decimals);
void AppendFixed(std::string& out, Extended x, int width, int decimals);

// x with as many decimals as it needs: FormatFixed(x, 0, mostDecimals)
// without the zeros at its end beyond `fewestDecimals`, and without the
// point when no decimal is left: 2005 in (4, 0) -> "2005", in (4, 1) ->
// "2005.0"; 0.25 in (7, 0) -> "0.25". A text without a point (NaN, an
// infinity) stays as it is.
std::string FormatTrimmedFixed(Extended x, int mostDecimals, int fewestDecimals = 0);

// x:w with no decimal count: exponent notation filling w characters: a blank
// or minus sign, one digit, a point, w - 9 decimals (at least one), "E", the
// sign of the exponent and four exponent digits.
//   1e-5 in 15 -> " 1.000000E-0005".
std::string FormatExponent(Extended x, int width);
void AppendExponent(std::string& out, Extended x, int width);

// n:w: an integer right-aligned in w characters; width 0 takes just the
// characters the number needs.
std::string FormatInteger(long long n, int width = 0);
void AppendInteger(std::string& out, long long n, int width = 0);

// Not-a-number and infinities, should one reach a formatter, are written as
// "NaN", "+Inf" and "-Inf", right-aligned in the field.
