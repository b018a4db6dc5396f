#pragma once

#include <string>

#include "platform/extended.hpp"

// Values with their errors as orbit computers quote them: the error to two
// significant digits and the value to the same decimal place
// (P = 11.968 +- 0.020), or to more where the value's table fixes them.
// Numbers are rounded half up as every text of the system (FormatFixed).

struct QuotedValue {
  std::string value;
  std::string error;
  int decimals = 0;  // places after the point of the value; below 0 for tens, hundreds, ...
};

// No decimals fixed for the value: it follows its error alone.
inline constexpr int kNoLeastDecimals = -1000;

// The value and its error.
//   error          >= 0; +infinity: not determined
//   leastDecimals  the fewest decimals the value is shown with (the fixed
//                  digits of its table, kElementLeastDecimals for elements),
//                  or kNoLeastDecimals
// Returns for error > 0 the two-digit error and the value to its place, or
// to leastDecimals when that is finer (11.967614, 0.0198 -> "11.968",
// "0.020"; 2005.04, 123 -> "2010", "120"; 60.3456, 2376, least 2 ->
// "60.35", "2400"); for an infinite error the value to
// max(kUndeterminedDecimals, leastDecimals) and "not determined"; for an
// error of 0 the value to kExactDecimals and "0".
QuotedValue QuoteWithError(Extended value, Extended error, int leastDecimals = kNoLeastDecimals);

// The number of decimals that shows x to two significant digits (1 for
// 1.234, 3 for 0.0995, which rounds to 0.10 and shows as such: 2);
// x > 0 and finite.
int DecimalsForTwoDigits(Extended x);

// x rounded to `decimals` places as FixedText shows it; a negative count
// rounds to tens (-1), hundreds (-2), ...
std::string FixedAt(Extended x, int decimals);

inline constexpr int kUndeterminedDecimals = 6;
inline constexpr int kExactDecimals = 15;
