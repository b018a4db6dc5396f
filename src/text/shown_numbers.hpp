#pragma once

#include <string>

#include "platform/extended.hpp"

// Numbers as figures and pages show them: the system's number format
// (18 significant digits, rounded half up) without padding.

// Fixed point with `decimals` decimals ("0.1890", "-3", "12.5" for 12.5
// and 1); a value that rounds to zero is shown without its sign ("0.00",
// not "-0.00").
std::string FixedText(Extended value, int decimals);

// The decimals that show `digits` significant digits of a value (at least
// 0): 4 for 0.1890 and 4 digits, 0 for 12345 and 4 digits. Zero and
// non-finite values take digits - 1.
int DecimalsForDigits(Extended value, int digits);
