#pragma once

#include <string>

#include "platform/extended.hpp"

// Numbers as the output modules show them, beyond the fixed-point fields of
// the platform's number formats.

// A position angle with `decimals` decimals, right-aligned in `width`
// characters (a longer text widens the field), always in [0, 360) as
// shown: an angle that rounds to 360 is shown as 0 (359.96 with one decimal
// reads "0.0").
std::string FormatPositionAngle(Extended theta, int width, int decimals);

// The value as the double nearest to it: what CSV and JSON carry.
// Notes: beyond the range of a double it is an infinity, which the callers
// never pass (every value they give is a position, an element or an error).
double AsDouble(Extended x);

// A position angle as a double, in [0, 360): an angle just below 360 whose
// nearest double is 360 gives 0.
double PositionAngleAsDouble(Extended theta);

// The shortest decimal text that reads back as the same double ("0.1",
// "2027", "11.967614209879263", "1e-05"), for CSV.
std::string ShortestText(double x);

// An epoch (years) with as many decimals as it needs, up to 4, and at least
// `fewestDecimals`: 2005 -> "2005" (0) or "2005.0" (1); 2027.25 -> "2027.25".
std::string FormatEpoch(Extended epoch, int fewestDecimals);
